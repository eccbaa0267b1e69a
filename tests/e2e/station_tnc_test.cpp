// The station on a simulated TNC: the initialisation the TNC receives, and monitored lines
// through to the LATEST, HEARD LOG and VIEW pages.
#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <sstream>

#include "e2e/process.h"

namespace zova::e2e {
namespace {

const std::string kTncsim = std::string(ZOVA_BUILD_DIR) + "/tncsim";

// A station directory with the demo's configuration (callsign N0DEMO, TNC on COM1).
void MakeStation(const TempDir& tmp, const std::filesystem::path& dir) {
  WriteFile(tmp / "fill.txt", "quit\n");
  ASSERT_EQ(RunZova({"--headless", "--dir", dir.string(), "--script", (tmp / "fill.txt").string()}, tmp), 0);
  std::filesystem::copy_file(std::string(ZOVA_SOURCE_DIR) + "/demo/CFIG71.ZOV", dir / "CFIG71.ZOV",
                             std::filesystem::copy_options::overwrite_existing);
}

// The row of a text dump that starts with text, or "".
std::string RowStarting(const std::string& dump, const std::string& text) {
  auto at = dump.find("\n" + text);
  if (at == std::string::npos) return "";
  return dump.substr(at + 1, 80);
}

std::string Trim(const std::string& s) {
  auto a = s.find_first_not_of(' ');
  return a == std::string::npos ? "" : s.substr(a, s.find_last_not_of(' ') - a + 1);
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) {
    if (!l.empty() && l.back() == '\r') l.pop_back();
    out.push_back(l);
  }
  return out;
}

TEST(StationOnTnc, InitialisesTheTncAndListsWhatItHears) {
  TempDir tmp;
  auto dir = tmp / "station";
  MakeStation(tmp, dir);
  auto link = tmp / "tnc";
  Process tnc(kTncsim, WithClockStart({"--pty", link.string(), "--log", (tmp / "tnc.log").string(), "--feed", "-"}),
              tmp / "tnc.out");
  ASSERT_TRUE(WaitUntil([&] { return std::filesystem::exists(link); }, 10)) << tnc.Output();
  const auto launched = std::chrono::steady_clock::now();
  auto ran = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - launched).count(); };
  Process zova(ZOVA_BIN, WithClockStart({"--headless", "--dir", dir.string(), "--com1", link.string(), "--script", "-"}),
               tmp / "zova.out");

  // The whole initialisation, in order.
  auto log = [&] { return ReadFile(tmp / "tnc.log"); };
  ASSERT_TRUE(WaitUntil([&] { return log().find("cmd\tconv") != std::string::npos; }, 20)) << log();
  std::vector<std::string> expected = {"ctl\t^C", "ctl\t^C", "ctl\t^C"};
  for (const auto& l : Lines(ReadFile(dir / "SYSTEM" / "initTAPR.tnc")))
    if (l.empty() || l[0] != '*') expected.push_back("cmd\t" + l);
  for (const char* l : {"cmd\tUN ZOVA VIA RELAY", "cmd\tMYCALL N0DEMO", "cmd\tMYA RELAY", "cmd\tconv"})
    expected.push_back(l);
  EXPECT_EQ(Lines(log()), expected) << log();

  // Once the station has started (and flushed what the TNC said during start-up), twenty
  // monitored lines from three stations; then the pages.
  zova.Send("text " + (tmp / "ready.txt").string() + "\n");
  ASSERT_TRUE(WaitUntil([&] { return std::filesystem::exists(tmp / "ready.txt"); }, 20)) << zova.Output();
  const double sentAt = ran();
  for (int i = 1; i <= 20; ++i) {
    const char* call = i % 3 == 0 ? "W0ABC" : i % 3 == 1 ? "K0XYZ-9" : "N0QRS";
    tnc.Send(std::string(call) + ">ZOVA,RELAY*:Beacon number " + std::to_string(i) + "\n");
  }
  zova.Send("wait 3\nkey L\ntext " + (tmp / "latest.txt").string() + "\nkey H\ntext " +
            (tmp / "heard.txt").string() + "\nkey V\ntext " + (tmp / "view.txt").string() + "\n");
  ASSERT_TRUE(WaitUntil([&] { return std::filesystem::exists(tmp / "view.txt"); }, 30)) << zova.Output();
  const double shownAt = ran();

  std::string latest = ReadFile(tmp / "latest.txt");
  EXPECT_NE(latest.find("LATEST BCNS"), std::string::npos) << latest;
  for (const char* row : {"K0XYZ-9   ", "N0QRS     ", "W0ABC     "}) {
    auto at = latest.find(std::string("\n") + row);
    ASSERT_NE(at, std::string::npos) << row << "\n" << latest;
  }
  // Each station's row holds its latest beacon.
  EXPECT_NE(latest.find("Beacon number 19"), std::string::npos) << latest;
  EXPECT_NE(latest.find("Beacon number 20"), std::string::npos) << latest;
  EXPECT_NE(latest.find("Beacon number 18"), std::string::npos) << latest;
  EXPECT_EQ(latest.find("Beacon number 17"), std::string::npos) << latest;

  // The HEARD LOG counts the packets in the column of the hour they came in: 7, 7 and 6.
  // That is the hour of the station's (zulu) clock when they were sent, or the one before
  // when the hour had just changed: its column opens at the next tick, up to 4.5 s later.
  std::set<std::string> hours;
  for (double t = sentAt - 6; t <= shownAt + 1; t += 1) hours.insert(std::to_string(std::stoi(ClockText(t, "%H"))));
  const std::string heard = ReadFile(tmp / "heard.txt");
  const std::string header = RowStarting(heard, "Time(Hrs)");
  ASSERT_FALSE(header.empty()) << heard;
  // "hour:count" for every hour column of the station's row that holds a count.
  auto counts = [&](const std::string& call) {
    const std::string row = RowStarting(heard, call + " ");
    std::vector<std::string> found;
    for (size_t c = 10; c + 3 <= row.size() && c + 3 <= header.size(); c += 3)
      if (Trim(row.substr(c, 3)) != "." && !Trim(row.substr(c, 3)).empty())
        found.push_back(Trim(header.substr(c, 3)) + ":" + Trim(row.substr(c, 3)));
    return found;
  };
  for (const auto& [call, n] : {std::pair{"K0XYZ-9", "7"}, {"N0QRS", "7"}, {"W0ABC", "6"}}) {
    const auto found = counts(call);
    ASSERT_EQ(found.size(), 1u) << call << "\n" << heard;
    const std::string hour = found[0].substr(0, found[0].find(':'));
    EXPECT_EQ(found[0].substr(hour.size() + 1), n) << call << "\n" << heard;
    EXPECT_EQ(hours.count(hour), 1u) << call << " counted in hour " << hour << "\n" << heard;
  }

  // The VIEW page: the last 13 lines, oldest first.
  std::string view = ReadFile(tmp / "view.txt");
  EXPECT_EQ(Row(view, 1).rfind(" *** LAST 12 packets in VIEW BUFFER:", 0), 0u) << view;
  for (int k = 0; k < 13; ++k) {
    std::string row = Row(view, 2 + k);
    EXPECT_NE(row.find("Beacon number " + std::to_string(8 + k) + " "), std::string::npos)
        << "row " << 2 + k << "\n" << view;
  }

  zova.CloseInput();
  EXPECT_EQ(zova.Wait(10), 0) << zova.Output();
}

// A key typed ahead before the station has started waits through the TNC's initialisation
// (its waits between commands) without the waits spinning: the start-up takes about the CPU
// it takes without the key.
TEST(StationOnTnc, StartsWithAKeyTypedAheadWithoutSpinning) {
  TempDir tmp;
  LiveStation s(tmp);
  s.scriptFirst = "key SPACE\n";
  ASSERT_EQ(s.Start(), "");
  const double cpu = s.zova().CpuSeconds();
  EXPECT_LT(cpu, 0.5) << "CPU seconds of the start-up";
  EXPECT_EQ(s.End(), 0);
}

}  // namespace
}  // namespace zova::e2e
