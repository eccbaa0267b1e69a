// tncsim as the station meets it: two stations and a digipeater on one simulated channel
// (the station's initialisation, the path query, a converse line heard direct and
// digipeated, the log), and the feed of monitored lines from a file and from a pipe, with
// the port closed and opened again.
#include <gtest/gtest.h>

#include <ctime>
#include <regex>

#include "e2e/process.h"

namespace zova::e2e {
namespace {

const std::string kTncSim = ZOVA_BUILD_DIR "/tncsim";

int Sockets(const std::filesystem::path& dir) {
  int n = 0;
  std::error_code ec;
  for (auto& e : std::filesystem::directory_iterator(dir, ec))
    if (e.path().extension() == ".sock") ++n;
  return n;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

// The command file lines the station sends (comments left out).
std::vector<std::string> InitLines() {
  std::vector<std::string> lines;
  for (auto l : Lines(ReadFile(std::string(ZOVA_SOURCE_DIR) + "/data/SYSTEM/initTAPR.tnc"))) {
    if (!l.empty() && l.back() == '\r') l.pop_back();
    if (l.empty() || l[0] != '*') lines.push_back(l);
  }
  return lines;
}

int Stop(Process& p) {
  kill(p.pid(), SIGTERM);
  return p.Wait(5);
}

TEST(TncSim, StationsHearEachOtherDirectAndThroughTheDigipeater) {
  TempDir tmp;
  auto chan = tmp / "chan";
  Process digi(kTncSim, WithClockStart({"--channel", chan.string(), "--digi", "DIGI1"}), tmp / "digi.out");
  Process a(kTncSim,
            WithClockStart({"--pty", (tmp / "A").string(), "--channel", chan.string(), "--log", (tmp / "a.log").string()}),
            tmp / "a.out");
  Process b(kTncSim, WithClockStart({"--pty", (tmp / "B").string(), "--channel", chan.string(), "--mycall", "KB2XYZ"}),
            tmp / "b.out");
  ASSERT_TRUE(WaitUntil(
      [&] { return std::filesystem::exists(tmp / "A") && std::filesystem::exists(tmp / "B") && Sockets(chan) == 3; },
      10))
      << a.Output() << b.Output() << digi.Output();

  Terminal ta(tmp / "A"), tb(tmp / "B");
  ASSERT_TRUE(ta.ok() && tb.ok());
  // The station's initialisation, then the path read back and a position in converse mode.
  std::vector<std::string> sent = InitLines();
  for (const char* l : {"UN ZOVA VIA RELAY", "MYCALL KB1ABC-9", "|a", "MYA RELAY", "UN "}) sent.push_back(l);
  ta.Write("\x03\x03\x03");
  for (auto& l : sent) ta.Write(l + "\r");
  EXPECT_TRUE(ta.ReadUntil("\rUNPROTO ZOVA VIA RELAY\rcmd:", 5)) << ta.seen();
  EXPECT_EQ(ta.seen().find('?'), std::string::npos) << "a command was refused: " << ta.seen();
  ta.Write("conv\r!4203.50N/07101.75W-Test\r");

  const std::string info = ":!4203.50N/07101.75W-Test";
  // The other station hears it direct and repeated (its TNC still ends lines in CR LF);
  // the sender hears only the repeat, with the digipeater marked.
  EXPECT_TRUE(tb.ReadUntil("KB1ABC-9>ZOVA,DIGI1*" + info + "\r\n", 5)) << tb.seen();
  EXPECT_NE(tb.seen().find("KB1ABC-9>ZOVA,RELAY" + info + "\r\n"), std::string::npos) << tb.seen();
  EXPECT_TRUE(ta.ReadUntil("KB1ABC-9>ZOVA,DIGI1*" + info + "\r", 5)) << ta.seen();
  EXPECT_EQ(ta.seen().find("KB1ABC-9>ZOVA,RELAY"), std::string::npos) << ta.seen();

  std::vector<std::string> expected = {"ctl\t^C", "ctl\t^C", "ctl\t^C"};
  for (auto& l : sent) expected.push_back("cmd\t" + l);
  expected.push_back("cmd\tconv");
  expected.push_back("conv\tKB1ABC-9>ZOVA,RELAY" + info);
  EXPECT_TRUE(WaitUntil([&] { return Lines(ReadFile(tmp / "a.log")).size() >= expected.size(); }, 5));
  EXPECT_EQ(Lines(ReadFile(tmp / "a.log")), expected);

  // A clean stop removes the links and the channel sockets.
  ta.Close();
  tb.Close();
  EXPECT_EQ(Stop(a), 0);
  EXPECT_EQ(Stop(b), 0);
  EXPECT_EQ(Stop(digi), 0);
  EXPECT_FALSE(std::filesystem::exists(tmp / "A"));
  EXPECT_FALSE(std::filesystem::exists(tmp / "B"));
  EXPECT_EQ(Sockets(chan), 0);
}

TEST(TncSim, FeedPlaysLinesAfterTheirDelayWithTheTimeFilledIn) {
  TempDir tmp;
  WriteFile(tmp / "feed.txt",
            "# a comment line\n"
            "0.6\tKB1ABC>ZOVA:@{ddhhmm}z4203.50N/07101.75W-\n"
            "KB1ABC>ZOVA:>{hhmmss}\n");
  // A stale link from an earlier run is replaced.
  std::filesystem::create_symlink("/nonexistent", tmp / "F");
  const std::time_t start = ClockStart().utc;
  const auto launched = std::chrono::steady_clock::now();
  Process file(kTncSim, WithClockStart({"--pty", (tmp / "F").string(), "--feed", (tmp / "feed.txt").string()}),
               tmp / "f.out");
  ASSERT_TRUE(WaitUntil([&] { return std::filesystem::read_symlink(tmp / "F") != "/nonexistent"; }, 10))
      << file.Output();
  auto opened = std::chrono::steady_clock::now();
  Terminal t(tmp / "F");
  ASSERT_TRUE(t.ReadUntil("KB1ABC>ZOVA:@", 5)) << file.Output();
  double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - opened).count();
  EXPECT_GE(waited, 0.55);  // the delay counts from the station opening the port
  const std::regex played("^KB1ABC>ZOVA:@(\\d{6})z4203.50N/07101.75W-\r\nKB1ABC>ZOVA:>(\\d{6})\r\n$");
  std::smatch m;
  ASSERT_TRUE(t.ReadUntil([&](const std::string& seen) { return std::regex_match(seen, m, played); }, 5)) << t.seen();
  // The stamps are of tncsim's clock, which started at the clock start when it was launched.
  const double ran = std::chrono::duration<double>(std::chrono::steady_clock::now() - launched).count();
  EXPECT_TRUE(StampWithin(m[1].str(), ran)) << m[1] << " is no minute from " << Ddhhmm(0) << " to " << Ddhhmm(ran + 1);
  const std::string hhmmss = m[2].str();
  const long ofDay = std::stol(hhmmss.substr(0, 2)) * 3600 + std::stol(hhmmss.substr(2, 2)) * 60 +
                     std::stol(hhmmss.substr(4, 2));
  const long after = ((ofDay - start % 86400) % 86400 + 86400) % 86400;  // seconds after the start
  EXPECT_LE(after, ran + 1) << hhmmss << " is not from the " << ran << " s after " << ClockText(0, "%H%M%S");

  // From a pipe, line by line; a line given while the port is closed waits for the next
  // station, and the simulator idles meanwhile.
  Process pipe(kTncSim, WithClockStart({"--pty", (tmp / "P").string(), "--feed", "-"}), tmp / "p.out");
  ASSERT_TRUE(WaitUntil([&] { return std::filesystem::exists(tmp / "P"); }, 10));
  {
    Terminal p(tmp / "P");
    pipe.Send("KB2XYZ>ZOVA:>one\n");
    EXPECT_TRUE(p.ReadUntil("KB2XYZ>ZOVA:>one\r\n", 5));
    auto sent = std::chrono::steady_clock::now();
    pipe.Send("0.5\tKB2XYZ>ZOVA:>two\n");
    EXPECT_TRUE(p.ReadUntil("KB2XYZ>ZOVA:>two\r\n", 5));
    EXPECT_GE(std::chrono::duration<double>(std::chrono::steady_clock::now() - sent).count(), 0.45);
  }
  pipe.Send("KB2XYZ>ZOVA:>three\n");
  const double share = CpuShare(pipe, 1);
  EXPECT_LT(share, 0.05) << "CPU share while no station listens";
  Terminal again(tmp / "P");
  EXPECT_TRUE(again.ReadUntil("KB2XYZ>ZOVA:>three\r\n", 5)) << again.seen();
  EXPECT_EQ(again.seen().find("two"), std::string::npos);
  EXPECT_EQ(Stop(file), 0);
  EXPECT_EQ(Stop(pipe), 0);

  // A clock start without its zone is refused with the reason.
  Process bad(kTncSim, {"--pty", (tmp / "X").string(), "--clock-start", "2027-02-28T10:00:00"}, tmp / "x.out");
  EXPECT_EQ(bad.Wait(10), 2);
  EXPECT_NE(bad.Output().find("tncsim: --clock-start \"2027-02-28T10:00:00\": the time zone is missing"),
            std::string::npos)
      << bad.Output();
  EXPECT_FALSE(std::filesystem::exists(tmp / "X"));
}

// A feed far faster than the station reads (here ten times what tncsim once held before it
// dropped the rest): every line arrives, in order, and while the station reads nothing the
// feed waits without spinning.
TEST(TncSim, AFeedAheadOfTheStationWaitsForIt) {
  TempDir tmp;
  std::string feed, want;
  for (int i = 0; i < 300000; ++i) {
    char line[64];
    std::snprintf(line, sizeof line, "N0SEQ>ZOVA:line %06d of the feed", i);
    feed += std::string(line) + "\n";
    want += std::string(line) + "\r\n";
  }
  ASSERT_GT(want.size(), 10u << 20);
  WriteFile(tmp / "feed.txt", feed);
  Process sim(kTncSim, WithClockStart({"--pty", (tmp / "F").string(), "--feed", (tmp / "feed.txt").string()}),
              tmp / "f.out");
  ASSERT_TRUE(WaitUntil([&] { return std::filesystem::exists(tmp / "F"); }, 10)) << sim.Output();
  Terminal t(tmp / "F");
  ASSERT_TRUE(t.ReadUntil("line 000000", 5)) << sim.Output();
  EXPECT_LT(CpuShare(sim, 1), 0.05) << "CPU share while the station reads nothing";
  ASSERT_TRUE(t.ReadUntil([&](const std::string& seen) { return seen.size() >= want.size(); }, 120))
      << t.seen().size() << " of " << want.size() << " bytes";
  EXPECT_TRUE(t.seen() == want) << "lines lost or out of order";
  EXPECT_EQ(sim.Output().find("dropped"), std::string::npos) << sim.Output();
  EXPECT_EQ(Stop(sim), 0);
}

}  // namespace
}  // namespace zova::e2e
