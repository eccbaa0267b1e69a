// devsim's feeds: the line format (comments, delays, the empty delay that sends a "#"
// line, a TAB inside the text), the line ends, and raw chunks.
#include <gtest/gtest.h>

#include "devfeed.h"

using namespace devsim;

// A delay of -1 marks a line without a delay of its own. A first field that is no valid delay, as
// in "-1" or "1.2.3", stays in the text with its TAB.
TEST(DevsimFeed, LinesCarryTheirDelayAndTheDeviceLineEnd) {
  struct Case {
    const char* line;
    bool item;
    double delay;
    const char* bytes;
  } cases[] = {
      {"*80A9600000120", true, -1, "*80A9600000120\r\n"},
      {"2.5\t  10", true, 2.5, "  10\r\n"},
      {"0\tfast\r", true, 0, "fast\r\n"},
      {"\t# not a comment", true, -1, "# not a comment\r\n"},
      {"\t", true, -1, "\r\n"},
      {"a\tb", true, -1, "a\tb\r\n"},
      {"-1\tx", true, -1, "-1\tx\r\n"},
      {"1.2.3\tx", true, -1, "1.2.3\tx\r\n"},
      {"# a comment", false, 0, ""},
      {"#5\tstill a comment", false, 0, ""},
      {"", false, 0, ""},
      {"\r", false, 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    auto item = ParseFeedLine(c.line, Eol::CrLf);
    ASSERT_EQ(item.has_value(), c.item);
    if (!item) continue;
    EXPECT_EQ(item->delay, c.delay);
    EXPECT_EQ(item->bytes, c.bytes);
  }
  // The comment and the empty line drop out, and "C" counts although no newline ends it, so five
  // lines give three items.
  auto items = ParseFeed("# feed\nA\n\n0.5\tB\nC", Eol::Cr);
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].bytes, "A\r");
  // "A" carries -1 and takes the default of 2 passed in; "B" keeps its own 0.5.
  EXPECT_EQ(DelayOf(items[0], 2), 2);
  EXPECT_EQ(DelayOf(items[1], 2), 0.5);
  EXPECT_EQ(items[2].bytes, "C\r");
  EXPECT_EQ(ParseFeed("x\n", Eol::None)[0].bytes, "x");
  EXPECT_EQ(ParseFeed("x\n", Eol::Lf)[0].bytes, "x\n");
  EXPECT_FALSE(ParseEol("CRLF").has_value());
}

TEST(DevsimFeed, RawBytesComeInChunks) {
  // The explicit length 12 keeps the zero byte, which would otherwise end the string. Chunks of 5
  // then give 5, 5 and 2 bytes, with no line end added.
  auto items = RawChunks(std::string("ABCDEFGH\r\n\0#", 12), 5);
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].bytes, "ABCDE");
  EXPECT_EQ(items[1].bytes, "FGH\r\n");
  EXPECT_EQ(items[2].bytes, std::string("\0#", 2));
  EXPECT_EQ(items[2].delay, -1);
  EXPECT_EQ(RawChunks("AB", 0).size(), 2u) << "a chunk is at least one byte";
}
