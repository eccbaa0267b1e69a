// The station's own transmissions through tncsim: the position report and the beacon with
// its command-mode sequence, exactly as the TNC receives them.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <regex>
#include <sstream>

#include "e2e/process.h"

namespace zova::e2e {
namespace {

std::vector<std::string> LogLines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

// How long the first beacon may take: a few seconds after start, or, when the start-up
// crosses midnight (which re-bases every due time to its interval), up to the beacon's
// first interval of 120 s after midnight.
constexpr double kFirstBeaconSeconds = 150;

TEST(OwnTransmissions, PositionAndBeaconReachTheTnc) {
  TempDir tmp;
  LiveStation s(tmp);
  ClockStart();  // settled before the programs start and the time since is counted
  const auto launched = std::chrono::steady_clock::now();
  ASSERT_EQ(s.Start(), "");
  auto log = [&] { return s.LogText(); };
  // The beacon goes out after the first position report.
  ASSERT_TRUE(WaitUntil([&] { return log().find("radio here is tncsim") != std::string::npos; }, kFirstBeaconSeconds))
      << log();

  auto lines = LogLines(log());
  const std::regex position(
      "conv\tN0DEMO>ZOVA,RELAY:@([0-3][0-9][0-2][0-9][0-5][0-9])z3848\\.00N/09730\\.00W-ZOVA demo station near Salina");
  size_t p = 0;
  std::smatch stamp;
  while (p < lines.size() && !std::regex_match(lines[p], stamp, position)) ++p;
  ASSERT_LT(p, lines.size()) << "own position report\n" << log();
  // Stamped by the station's clock, which runs from the clock start.
  const double ran = std::chrono::duration<double>(std::chrono::steady_clock::now() - launched).count();
  EXPECT_TRUE(StampWithin(stamp[1].str(), ran)) << stamp[1] << " after " << ran << " s from " << Ddhhmm(0);
  // Then the beacon: to command mode, the callsign, disconnect, the changed position as the
  // TNC's own beacon text, the path, back to converse mode, and the beacon line itself.
  size_t b = p + 1;
  while (b < lines.size() && lines[b] != "ctl\t^C") ++b;
  ASSERT_LT(b, lines.size()) << log();
  std::vector<std::string> rest(lines.begin() + static_cast<long>(b), lines.end());
  auto at = std::find(rest.begin(), rest.end(), "cmd\tMYCALL N0DEMO");
  ASSERT_LE(at + 6, rest.end()) << log();
  EXPECT_EQ(*(at + 1), "cmd\tD") << log();
  EXPECT_EQ((at + 2)->rfind("cmd\tBT /", 0), 0u) << log();
  EXPECT_EQ(*(at + 3), "cmd\tUN ZOVA VIA RELAY") << log();
  EXPECT_EQ(*(at + 4), "cmd\tconv") << log();
  EXPECT_EQ(*(at + 5), "conv\tN0DEMO>ZOVA,RELAY:@010000/ZOVA demo: the radio here is tncsim") << log();

  // An object added at the map cursor (INPUTS, AddOBJ) goes out at once; a new path (U)
  // is loaded in command mode and used from then on; a query (OPERATIONS, Query) follows.
  s.zova().Send("key I\nkey A\ntype\ntype\ntype FIRE1\nkey ENTER\ntype\ntype\ntype brush fire\ntype\nkey Y\n");
  ASSERT_TRUE(WaitUntil([&] { return log().find("FIRE1") != std::string::npos; }, 20)) << log();
  s.zova().Send("wait 1\nkey U\ntype WIDE2-2\nwait 1\nkey O\nkey Q\ntype\n");
  ASSERT_TRUE(WaitUntil([&] { return log().find("?ZOVA?") != std::string::npos; }, 30)) << log();
  lines = LogLines(log());
  const std::regex object("conv\tN0DEMO>ZOVA,RELAY:FIRE1    \\*[0-9]{6}z3830   N/09730   W/object  brush fire");
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return std::regex_match(l, object); }))
      << log();
  auto unproto = std::find(lines.begin(), lines.end(), "cmd\tUN ZOVA VIA WIDE2-2");
  ASSERT_NE(unproto, lines.end()) << log();
  auto query = std::find(unproto, lines.end(), "conv\tN0DEMO>ZOVA,WIDE2-2:?ZOVA? 38.5,-97.5  , 64");
  EXPECT_NE(query, lines.end()) << "the query goes out on the new path\n" << log();
  for (auto l = unproto; l != lines.end(); ++l)
    EXPECT_EQ(l->find("ZOVA,RELAY:"), std::string::npos) << "nothing on the old path after the change\n" << log();

  // The object is killed from the POSITS page (Find puts the selection on its row, Enter
  // opens its commands, K kills it) and goes out as killed from the next tick.
  s.zova().Send("key P\nkey O\nkey F\ntype FIRE1\nkey ENTER\nkey K\n");
  const std::regex killed("conv\tN0DEMO>ZOVA,WIDE2-2:FIRE1    _[0-9]{6}z3830   N/09730   W/object  brush fire");
  EXPECT_TRUE(WaitUntil(
      [&] {
        auto l = LogLines(log());
        return std::any_of(l.begin(), l.end(), [&](const std::string& x) { return std::regex_match(x, killed); });
      },
      30))
      << log();

  EXPECT_EQ(s.End(), 0) << s.zova().Output();
}

TEST(OwnTransmissions, AmtorPositionAndBeaconAreTeleprinterText) {
  TempDir tmp;
  LiveStation s(tmp);
  // The TNC is left in AMTOR; the station's configuration has AMTOR mode on.
  ASSERT_EQ(s.Start({"--amtor"}, {{24, "-1,0,0"}}), "");
  auto log = [&] { return s.LogText(); };
  ASSERT_TRUE(WaitUntil([&] { return log().find("radio here is tncsim") != std::string::npos; }, kFirstBeaconSeconds))
      << log();
  auto lines = LogLines(log());
  // Hemispheres as punctuation: N "'" and W "("; each transmission ended by ^C T ^C E.
  const std::regex position("amtor\t\\^MZOVA DE N0DEMO /[0-9]{6}/3848\\.00'09730\\.00\\(-ZOVA demo station near Salina");
  const std::regex beacon("amtor\t\\^MZOVA DE N0DEMO /[0-9]{6} ZOVA demo: the radio here is tncsim\\^M");
  auto p = std::find_if(lines.begin(), lines.end(), [&](const std::string& l) { return std::regex_match(l, position); });
  ASSERT_NE(p, lines.end()) << log();
  EXPECT_EQ(std::vector<std::string>(p - 4, p), (std::vector<std::string>{"ctl\t^C", "ctl\tT", "ctl\t^C", "ctl\tE"}))
      << log();
  auto b = std::find_if(p, lines.end(), [&](const std::string& l) { return std::regex_match(l, beacon); });
  EXPECT_NE(b, lines.end()) << log();
  for (const auto& l : lines) EXPECT_NE(l.rfind("conv\t", 0), 0u) << "no packet in AMTOR mode: " << l;
  EXPECT_EQ(s.End(), 0) << s.zova().Output();
}

}  // namespace
}  // namespace zova::e2e
