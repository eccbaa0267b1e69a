// The split of a monitored line into its header fields: the source and its callsign field,
// the destination (after an AEA TNC's chained digipeaters too), the path, the colon and the
// information field, and the digipeated mark.
#include "decode/packet.h"

#include <gtest/gtest.h>

#include <string>

namespace zova {

using namespace zova::decode;

namespace {

TEST(SplitPacket, FieldsOfAMonitoredLine) {
  struct Case {
    std::string line;
    bool aea;
    int s, c;
    const char* call10;
    bool digipeated;
    const char* dest;
    const char* destPath;
    const char* info;
  };
  const Case cases[] = {
      {"N0CALL>ZOVA:Hello", false, 6, 12, "N0CALL    ", false, "ZOVA", "ZOVA", "Hello"},
      {"N0CALL>ZOVA,RELAY*,WIDE2-1:hi there", false, 6, 27, "N0CALL    ", true, "ZOVA", "ZOVA,RELAY*,WIDE2-1",
       "hi there"},
      // A "*" in the information field (an object's kind) is no digipeat mark.
      {"N0CALL>ZOVA:*object", false, 6, 12, "N0CALL    ", false, "ZOVA", "ZOVA", "*object"},
      {"N0CALL>ZOVA,RELAY:FIRE     *092345z", false, 6, 18, "N0CALL    ", false, "ZOVA", "ZOVA,RELAY",
       "FIRE     *092345z"},
      // The source's own "*" is dropped from the callsign field; the path's mark counts.
      {"KB1ABC-9*>ZOVA,RELAY*:x1", false, 9, 22, "KB1ABC-9  ", true, "ZOVA", "ZOVA,RELAY*", "x1"},
      {"KB1ABC-9*>ZOVA:x1", false, 9, 15, "KB1ABC-9  ", false, "ZOVA", "ZOVA", "x1"},
      // Chained headers: the last ">" before the colon (each looked for 5 columns on) leads the
      // destination when the TNC is an AEA unit.
      {"N0CALL>RELAY>WIDE>ZOVA:x", true, 6, 23, "N0CALL    ", false, "ZOVA", "RELAY>WIDE>ZOVA", "x"},
      {"N0CALL>RELAY>WIDE>ZOVA:x", false, 6, 23, "N0CALL    ", false, "RELAY>WIDE>ZOVA", "RELAY>WIDE>ZOVA", "x"},
      // The colon is looked for from column 7, the ">" from column 4.
      {"N0A>B:x1234", false, 3, 0, "N0A       ", false, "", "", ""},
      {"AB>ZOVA:too short a source", false, 0, 8, "          ", false, "", "", "too short a source"},
      {"no header here at all", false, 0, 0, "          ", false, "", "", ""},
      {"", false, 0, 0, "          ", false, "", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const Packet p = SplitPacket(c.line, c.aea);
    EXPECT_EQ(p.line, c.line);
    EXPECT_EQ(p.s, c.s);
    EXPECT_EQ(p.c, c.c);
    EXPECT_EQ(p.call10, c.call10);
    EXPECT_EQ(p.digipeated, c.digipeated);
    if (c.c == 0 || c.s == 0) continue;  // no header to take apart
    EXPECT_EQ(p.source(), c.line.substr(0, static_cast<size_t>(c.s)));
    EXPECT_EQ(p.dest(), c.dest);
    EXPECT_EQ(p.destPath(), c.destPath);
    EXPECT_EQ(p.header(), c.line.substr(0, static_cast<size_t>(c.c)));
    EXPECT_EQ(p.info(), c.info);
  }
}

TEST(SplitPacket, InformationColumnsAndNothingBeyondTheLine) {
  const Packet p = SplitPacket("N0CALL>ZOVA:@0923", false);
  EXPECT_EQ(p.Info(1), '@');
  EXPECT_EQ(p.Info(5), '3');
  EXPECT_EQ(p.Info(6), '\0');
  EXPECT_EQ(p.Info(-12), '\0');
  EXPECT_EQ(p.Info(1000), '\0');
}

TEST(Rewritten, KeepsTheHeader) {
  const Packet p = SplitPacket("N0CALL>Q5PS6U:x1234567", false);
  const Packet q = Rewritten(p, "N0CALL>Q5PS6U:@151200/ not digipeated *");
  EXPECT_EQ(q.c, p.c);
  EXPECT_EQ(q.s, p.s);
  EXPECT_EQ(q.call10, p.call10);
  EXPECT_EQ(q.info(), "@151200/ not digipeated *");
  EXPECT_FALSE(q.digipeated) << "a \"*\" in the information field is no mark";
}

TEST(MadePacket, FindsTheSourceFieldAsInAReceivedLine) {
  const Packet q = MadePacket("FIRE      >ZOVA,RELAY*:*092345z", 23, "FIRE      ");
  EXPECT_EQ(q.s, 10);
  EXPECT_EQ(q.c, 23);
  EXPECT_EQ(q.call10, "FIRE      ");
  EXPECT_EQ(q.dest(), "ZOVA");
  EXPECT_EQ(q.destPath(), "ZOVA,RELAY*");
  EXPECT_EQ(q.info(), "*092345z");
  EXPECT_TRUE(q.digipeated);
}

}  // namespace
}  // namespace zova
