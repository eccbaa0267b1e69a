// tncsim's own parts: the feed line format and its time placeholders, and the KISS engine
// (what it logs of the station's frames, the frames it gives the station, raw feed lines).
#include <gtest/gtest.h>

#include "engine.h"
#include "feed.h"
#include "link/ax25.h"
#include "link/kiss.h"

namespace tncsim {
namespace {

namespace lk = zova::link;

constexpr std::time_t kT0 = 1718454896;  // 2024-06-15 12:34:56 UTC

// A TAB ends the delay only if the text before it reads as a number, and just the first TAB
// counts: "3\tA>B:x\ty" gives delay 3 and text "A>B:x\ty". A trailing carriage return is dropped,
// and a delay with no text after it yields no line.
TEST(TncSimFeed, LinesCarryAnOptionalDelayAndTimePlaceholders) {
  struct Case {
    const char* line;
    bool played;
    double delay;
    const char* text;
  } cases[] = {
      {"2.5\tKB1ABC>ZOVA:!4203.50N/07101.75W-Home", true, 2.5, "KB1ABC>ZOVA:!4203.50N/07101.75W-Home"},
      {"KB1ABC>ZOVA:>no delay\r", true, 0, "KB1ABC>ZOVA:>no delay"},
      {"3\tA>B:x\ty", true, 3, "A>B:x\ty"},
      {"A>B:x\ty", true, 0, "A>B:x\ty"},  // not a number before the TAB: all text
      {"# a comment", false, 0, ""},
      {"", false, 0, ""},
      {"1\t", false, 0, ""},
  };
  for (auto& c : cases) {
    auto f = tncsim::ParseFeedLine(c.line);
    ASSERT_EQ(f.has_value(), c.played) << c.line;
    if (!f) continue;
    EXPECT_DOUBLE_EQ(f->delay, c.delay) << c.line;
    EXPECT_EQ(f->text, c.text);
  }
  // kT0 falls on the 15th at 12:34:56, so {ddhhmm} becomes 151234 and {hhmmss} 123456; an unknown
  // name in braces stays as typed.
  EXPECT_EQ(tncsim::ExpandPlaceholders("A>B:@{ddhhmm}z/{hhmmss}h {x}", kT0), "A>B:@151234z/123456h {x}");
}

TEST(TncSimKiss, TheStationsFramesAreTransmittedAndLoggedAndHeardOnesGoBackAsKiss) {
  auto kiss = MakeKissEngine();
  const lk::Frame f{"KB1ABC-9", "ZOVA", {{"RELAY", false}}, "hello"};
  // Four frames arrive in one input. The last has a single byte after its command byte, too short
  // for an AX.25 frame; its length is given as 4 because the zero byte would otherwise end the
  // string.
  std::string in = lk::KissParameter(0, lk::KissCommand::TxDelay, 30) +
                   lk::KissFrame(0, lk::KissCommand::Data, lk::EncodeUi(f)) +
                   lk::KissFrame(2, lk::KissCommand::Data, lk::EncodeUi(f)) + std::string("\xC0\x00\x01\xC0", 4);
  lk::Output out = kiss->Input(in, kT0);
  std::vector<std::string> log;
  for (auto& e : out.events) log.push_back(lk::LogLine(e));
  EXPECT_EQ(log, (std::vector<std::string>{"kiss\tTXDELAY 30", "conv\tKB1ABC-9>ZOVA,RELAY:hello", "kiss\tport 2",
                                           "kiss\tbad frame"}));
  // Port 2 carries the same frame as port 0 but is just logged, so one transmission is expected,
  // not two.
  ASSERT_EQ(out.transmit.size(), 1u);
  EXPECT_EQ(out.transmit[0], f);
  EXPECT_EQ(out.toStation, "") << "a KISS TNC answers nothing";

  lk::Frame heard{"N0CALL", "APRS", {{"DIGI1", true}}, "!pos"};
  EXPECT_EQ(kiss->Heard(heard, kT0).toStation, lk::KissFrame(0, lk::KissCommand::Data, lk::EncodeUi(heard)));
  EXPECT_EQ(kiss->Print("N0CALL>APRS,DIGI1*:!pos").toStation, kiss->Heard(heard, kT0).toStation);
  // The hex bytes reach the station unescaped: DB, the KISS escape, is followed by C0, which is no
  // valid pair, so a feed can play broken frames.
  EXPECT_EQ(kiss->Print("kiss:C0 00 DB C0").toStation, std::string("\xC0\x00\xDB\xC0", 4));
  EXPECT_EQ(kiss->Print("not a monitored line").toStation, "");
  EXPECT_FALSE(RawKissLine("kiss:C0 0"));
  EXPECT_FALSE(RawKissLine("kiss:zz"));
}

}  // namespace
}  // namespace tncsim
