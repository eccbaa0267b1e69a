// Weather through the real programs: a weather station played by devsim on the second port
// and weather packets played by tncsim give the own record's block, the readout and the
// report the TNC receives; a station in the alarm range past the limit sounds the alarm and
// one outside it does not; a typed weather report goes out at once with its 15-second
// periods; the NWS sample file's observations become "W" stations with their readouts.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <regex>
#include <sstream>
#include <string>

#include "e2e/process.h"

namespace zova::e2e {
namespace {

const std::string kDevsim = ZOVA_BUILD_DIR "/devsim";
const std::string kDeg = "\xF8";

// How many tones of this frequency the station's speaker played.
int TonesOf(LiveStation& s, const TempDir& tmp, double frequency) {
  static int serial = 0;
  const auto file = tmp / ("tones" + std::to_string(serial++) + ".txt");
  s.zova().Send("tones " + file.string() + "\n");
  if (!WaitUntil([&] { return std::filesystem::exists(file); }, 30)) return -1;
  std::istringstream in(ReadFile(file));
  int n = 0;
  for (double f, ticks; in >> f >> ticks;) n += f == frequency;
  return n;
}

// Characters of the readout at row 1 from column 17 ("" when the dump has none).
std::string Readout(const std::string& dump, size_t n) {
  const std::string r = Row(dump, 1);
  return r.size() >= 16 + n ? r.substr(16, n) : "";
}

// The POSITS row of a station ("" when it is not listed).
std::string PositsRow(const std::string& dump, const std::string& call) {
  std::istringstream in(dump);
  for (std::string row; std::getline(in, row);)
    if (row.rfind(call + " ", 0) == 0) return row;
  return "";
}

TEST(Weather, AStationOnTheSecondPortAndWeatherPacketsGiveBlocksReadoutsReportsAndAlarms) {
  TempDir tmp;
  WriteFile(tmp / "wx.txt", "*80A9600000120\n");
  const auto link = tmp / "wx";
  Process dev(kDevsim, {"--pty", link.string(), "--feed", (tmp / "wx.txt").string(), "--period", "1", "--loop"},
              tmp / "dev.out");
  ASSERT_TRUE(WaitUntil([&] { return std::filesystem::exists(link); }, 10)) << dev.Output();

  LiveStation s(tmp);
  s.zovaArgs = {"--com2", link.string()};
  // A weather station on COM2 with its gauge in hundredths, read every 5 s, reports after a
  // change 10 s apart; alarms at 100 F within 100 miles of the map centre (38.5 N 97.5 W).
  ASSERT_EQ(s.Start({}, {{11, "0,\"COM2:\""},
                         {12, "0,0,\"2400\""},
                         {13, "-1,100"},
                         {17, "5,10"},
                         {25, "100,-99,99,99,100,1024"}}),
            "");
  const std::string block = "_180/010/T094/R000/U-II(auto)";

  // The report the TNC receives carries the block with a stamp of the station's clock.
  const std::regex report("conv\tN0DEMO>ZOVA,RELAY:@([0-9]{6})z3848\\.00N/09730\\.00W_180/010/T094/R000/U-II\\(auto\\)");
  std::smatch stamp;
  ASSERT_TRUE(WaitUntil(
      [&] {
        std::istringstream in(s.LogText());
        for (std::string l; std::getline(in, l);)
          if (std::regex_match(l, stamp, report)) return true;
        return false;
      },
      60))
      << s.LogText();
  EXPECT_TRUE(StampWithin(stamp[1].str(), 300)) << stamp[1];

  // The own record holds it, and the readout at row 1 shows it.
  const std::string posits = s.Text("posits.txt", "key P\n");
  EXPECT_NE(PositsRow(posits, "N0DEMO").find("z3848.00N/09730.00W" + block), std::string::npos) << posits;
  std::string map;
  ASSERT_TRUE(WaitUntil(
      [&] {
        map = s.Text("map.txt", "key SPACE\nwait 6\n");
        return Readout(map, 34) == " N0DEMO   180:10 MPH 094" + kDeg + "F 0.00 in";
      },
      60))
      << map;

  // Between readings the station sleeps, whatever waits on the second port.
  EXPECT_LT(CpuShare(s.zova(), 6), 0.2);

  // A weather station placed from its report takes the raw line it relays.
  s.Hear("KB0WX>ZOVA:@{ddhhmm}z3845.00N/09740.00W_090/005/T070/U-II(auto)");
  s.Hear("KB0WX>WX:*80A9600000120");
  std::string kb0wx;
  ASSERT_TRUE(WaitUntil(
      [&] {
        kb0wx = PositsRow(s.Text("kb0wx.txt", "key P\n"), "KB0WX");
        return kb0wx.find("_180/010/T094/r0288/U-II(remote)") != std::string::npos;
      },
      30))
      << kb0wx;

  // Past the limit but outside the range: no alarm, through a tick and more.
  s.Hear("KB0FAR>ZOVA:@{ddhhmm}z4500.00N/09000.00W_180/010/T104/U-II(auto)");
  ASSERT_TRUE(WaitUntil([&] { return !PositsRow(s.Text("far.txt", "key P\n"), "KB0FAR").empty(); }, 30));
  s.zova().Send("wait 7\n");
  EXPECT_EQ(TonesOf(s, tmp, 1800), 0);
  // Inside it: the alarm sounds, and the station is the alarm station.
  s.Hear("KB0HOT>ZOVA:@{ddhhmm}z3840.00N/09725.00W_180/010/T104/U-II(auto)");
  EXPECT_TRUE(WaitUntil([&] { return TonesOf(s, tmp, 1800) >= 3; }, 30));
  const std::string hot = PositsRow(s.Text("hot.txt", "key P\n"), "KB0HOT");
  EXPECT_EQ(hot.substr(0, 10), "KB0HOT   A") << hot;

  EXPECT_EQ(s.End(), 0) << s.zova().Output();
  kill(dev.pid(), SIGTERM);
  dev.Wait(5);
}

TEST(Weather, ATypedReportGoesOutAtOnceWithItsFifteenSecondPeriods) {
  TempDir tmp;
  LiveStation s(tmp);
  ASSERT_EQ(s.Start(), "");
  // The start-up's own report and beacon first.
  ASSERT_TRUE(WaitUntil([&] { return s.LogText().find("radio here is tncsim") != std::string::npos; }, 150))
      << s.LogText();
  s.zova().Send("key W\nkey E\ntype 200\ntype 10\ntype 63\ntype 53\ntype\ntype 995\ntype Thunder to the west\n");
  const std::regex position(
      "conv\tN0DEMO>ZOVA,RELAY:@([0-9]{6})z3848\\.00N/09730\\.00W_200/010/T063/D053/B995/WX rept");
  const std::regex beacon("conv\tN0DEMO>ZOVA,RELAY:@([0-9]{6})z(Thunder to the west)");
  auto both = [&] {
    std::istringstream in(s.LogText());
    bool p = false, b = false;
    std::smatch m;
    for (std::string l; std::getline(in, l);) {
      p = p || std::regex_match(l, m, position);
      b = b || std::regex_match(l, m, beacon);
    }
    return p && b;
  };
  // Both are due at once: they go out at the next tick.
  ASSERT_TRUE(WaitUntil(both, 30)) << s.LogText();
  // The beacon's period restarted from 15 s: the next one is due 2 x 15 + 2 = 32 s later
  // (the countdown at row 1, column 66: "B" and the seconds left).
  const std::string t = s.Text("countdown.txt");
  const std::string b = Row(t, 1).size() >= 68 ? Row(t, 1).substr(65, 3) : "";
  ASSERT_EQ(b.substr(0, 1), "B") << t;
  // Seconds (two digits, not the minutes of the grown interval before: "4m").
  ASSERT_TRUE(std::isdigit(static_cast<unsigned char>(b[1])) && std::isdigit(static_cast<unsigned char>(b[2]))) << t;
  EXPECT_LE(std::atoi(b.c_str() + 1), 32) << t;
  EXPECT_EQ(Readout(t, 34), " N0DEMO   200:10 MPH 063" + kDeg + "F Dp 053" + kDeg) << t;
  EXPECT_EQ(s.End(), 0) << s.zova().Output();
}

TEST(Weather, TheNwsSampleBecomesWeatherStationsWithTheirReadouts) {
  TempDir tmp;
  LiveStation s(tmp);
  ASSERT_EQ(s.Start(), "");
  std::filesystem::copy_file(std::string(ZOVA_SOURCE_DIR) + "/demo/NWSDATA.TXT", s.dir() / "NWSDATA.TXT");
  // Zoomed in to 64 miles, the NWS stations round Salina; then their observations.
  s.zova().Send("key PGDN\nwait 1\nkey PGDN\nwait 1\nkey PGDN\nwait 1\nkey W\nkey G\nwait 2\nkey W\nkey L\ntype\n");
  const std::string posits = s.Text("posits.txt", "wait 2\nkey P\n");
  // Placed with the stamps of the loading, the observation's time (21:50) in its own.
  const std::string ksln = PositsRow(posits, "KSLN");
  ASSERT_GE(ksln.size(), 20u) << posits;
  EXPECT_EQ(ksln, "KSLN      " + ksln.substr(10, 8) + ksln.substr(18, 2) +
                      "2150/3847.  N/09739.  WW170/009/T091/D064/B127/NWS data     ")
      << posits;
  EXPECT_NE(PositsRow(posits, "KICT").find("WW180/010/T094/D065/B125/NWS data"), std::string::npos) << posits;
  // A station of the file without an observation keeps its place text.
  EXPECT_NE(PositsRow(posits, "KEWK").find("WW NWS in Newton"), std::string::npos) << posits;
  // N steps to the first weather station after the own one and shows its readout.
  std::string first;
  std::istringstream rows(posits);
  for (std::string r; std::getline(rows, r);)
    if (r.size() > 44 && r[43] == 'W' && r.rfind("N0DEMO", 0) != 0 && r.find("---") == std::string::npos) {
      first = r.substr(0, 9);
      break;
    }
  const std::string n = s.Text("n.txt", "key SPACE\nkey N\n");
  EXPECT_EQ(Readout(n, 10), " " + first) << n;
  // On through the list to a station with an observation.
  std::string kict;
  for (int i = 0; i < 40 && Readout(kict, 10) != " KICT     "; ++i)
    kict = s.Text("n" + std::to_string(i) + ".txt", "key N\n");
  EXPECT_EQ(Readout(kict, 34), " KICT     180:10 MPH 094" + kDeg + "F Dp 065" + kDeg) << kict;
  EXPECT_EQ(s.End(), 0) << s.zova().Output();
}

}  // namespace
}  // namespace zova::e2e
