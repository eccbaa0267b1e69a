// The real program, headless, driven by scripts: the first-time set-up on a new station
// directory, the start that follows it, an idle station's CPU use and the messages for
// what is missing.
#include <gtest/gtest.h>
#include <stdlib.h>

#include "e2e/process.h"

namespace zova::e2e {
namespace {

std::string StationArgsNote(const std::string& out) { return "program output:\n" + out; }

// A pseudo-terminal the program can open as its TNC port; nothing answers on it.
class Pty {
 public:
  Pty() {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ >= 0 && grantpt(master_) == 0 && unlockpt(master_) == 0) name_ = ptsname(master_);
  }
  ~Pty() {
    if (master_ >= 0) close(master_);
  }
  const std::string& name() const { return name_; }

 private:
  int master_ = -1;
  std::string name_;
};

// The answers a new operator gives: callsign, TNC on COM1 at 9600 on VHF, a TAPR TNC,
// local clock in zone -6, no second port.
const char* kSetupScript =
    "type kb1abc-9\n"
    "text T1\n"
    "type 1\n"
    "text T2\n"
    "type\n"
    "type VHF\n"
    "type TAPR\n"
    "text T3\n"
    "type L\n"
    "type -6\n"
    "text T4\n"
    "type\n"
    "wait 1\n"
    "text T5\n"
    "snap S5.png\n"
    "quit\n";

std::string Fill(std::string script, const TempDir& tmp) {
  for (const char* name : {"T1", "T2", "T3", "T4", "T5", "S5.png"}) {
    auto at = script.find(std::string(" ") + name + "\n");
    script.replace(at + 1, std::string(name).size(), (tmp / name).string());
  }
  return script;
}

TEST(FirstStart, SetUpDialogThenTheStationRunsWithTheAnswers) {
  TempDir tmp;
  Pty tnc;
  ASSERT_FALSE(tnc.name().empty());
  auto dir = tmp / "station";
  WriteFile(tmp / "setup.txt", Fill(kSetupScript, tmp));
  std::string out;
  int rc = RunZova({"--headless", "--dir", dir.string(), "--com1", tnc.name(), "--script",
                    (tmp / "setup.txt").string()},
                   tmp, &out);
  ASSERT_EQ(rc, 0) << StationArgsNote(out);

  // Each prompt stands on its own row, in the order asked, with the reply echoed after it.
  std::string t1 = ReadFile(tmp / "T1");
  EXPECT_NE(Row(t1, 2).find("NEW STATION SET-UP"), std::string::npos) << t1;
  EXPECT_EQ(Row(t1, 4).rfind("Enter your radio CALLSIGN ?  kb1abc-9", 0), 0u) << t1;
  EXPECT_EQ(Row(t1, 5).rfind("Enter TNC COM port (1,2,3,4 or None) [1]", 0), 0u) << t1;
  EXPECT_EQ(Row(ReadFile(tmp / "T2"), 6).rfind("TNC baud rate (9600)", 0), 0u) << ReadFile(tmp / "T2");
  std::string t3 = ReadFile(tmp / "T3");
  EXPECT_EQ(Row(t3, 7).rfind("Band HF or VHF (VHF)VHF", 0), 0u) << t3;
  EXPECT_EQ(Row(t3, 8).rfind("Type of TNC (AEA, KAM or TAPR)TAPR", 0), 0u) << t3;
  EXPECT_EQ(Row(t3, 9).rfind("PC clock in (Z)ulu or (L)ocal? (L)", 0), 0u) << t3;
  std::string t4 = ReadFile(tmp / "T4");
  EXPECT_EQ(Row(t4, 10).rfind("Enter Time Zone (-5 if EST, -8 if PST etc)-6", 0), 0u) << t4;
  EXPECT_EQ(Row(t4, 11).rfind("Will your other COMM port be used?  Which one? (1,2,3,4 or None) [N]", 0), 0u)
      << t4;

  // Then the map page: the map drawn, the notices and both status lines.
  std::string t5 = ReadFile(tmp / "T5");
  EXPECT_EQ(t5.size(), 25u * 81u);
  EXPECT_NE(Row(t5, 21).find("MAP is defaulted"), std::string::npos) << t5;
  EXPECT_EQ(Row(t5, 23).rfind("| TNC |", 0), 0u) << t5;
  EXPECT_NE(Row(t5, 25).find("Statute Mi"), std::string::npos) << t5;
  EXPECT_EQ(Row(t5, 20).find("cannot be opened"), std::string::npos) << "the pty opens as COM1\n" << t5;
  std::string png = ReadFile(tmp / "S5.png");
  ASSERT_GT(png.size(), 24u);
  EXPECT_EQ(png.substr(1, 3), "PNG");
  EXPECT_EQ(static_cast<unsigned char>(png[18]) * 256 + static_cast<unsigned char>(png[19]), 640);
  EXPECT_EQ(static_cast<unsigned char>(png[22]) * 256 + static_cast<unsigned char>(png[23]), 350);

  // The answers are kept: both own records carry the callsign, the TNC settings follow.
  std::string cfg = ReadFile(dir / "CFIG71.ZOV");
  std::string line1 = cfg.substr(0, cfg.find("\r\n"));
  std::string line2 = cfg.substr(line1.size() + 2, cfg.find("\r\n", line1.size() + 2) - line1.size() - 2);
  EXPECT_EQ(line1.rfind("KB1ABC-9  ", 0), 0u) << cfg;
  EXPECT_NE(line1.find("/NewUser"), std::string::npos) << cfg;
  EXPECT_EQ(line2.rfind("KB1ABC-9  ", 0), 0u) << cfg;
  EXPECT_NE(line2.find("ZOVA 7.2b on line."), std::string::npos) << cfg;
  EXPECT_NE(cfg.find("\r\n\"COM1:\",\"TNC\"\r\n"), std::string::npos) << cfg;

  // A second start reads the configuration and goes straight to the map page.
  WriteFile(tmp / "again.txt", "wait 0.5\ntext " + (tmp / "T6").string() + "\nquit\n");
  rc = RunZova({"--headless", "--dir", dir.string(), "--com1", tnc.name(), "--script", (tmp / "again.txt").string()},
               tmp, &out);
  ASSERT_EQ(rc, 0) << StationArgsNote(out);
  std::string t6 = ReadFile(tmp / "T6");
  EXPECT_EQ(t6.find("NEW STATION SET-UP"), std::string::npos) << t6;
  EXPECT_EQ(Row(t6, 23).rfind("| TNC |", 0), 0u) << t6;
}

// A station directory with a configuration of a station without a TNC.
void MakeStation(const TempDir& tmp, const std::filesystem::path& dir) {
  WriteFile(tmp / "setup.txt", "type N0CALL\ntype N\ntype\ntype\ntype\nwait 1\nquit\n");
  ASSERT_EQ(RunZova({"--headless", "--dir", dir.string(), "--script", (tmp / "setup.txt").string()}, tmp), 0);
  ASSERT_TRUE(std::filesystem::exists(dir / "CFIG71.ZOV"));
}

TEST(IdleStation, SleepsInsteadOfSpinning) {
  TempDir tmp;
  auto dir = tmp / "station";
  MakeStation(tmp, dir);
  Process p(ZOVA_BIN, WithClockStart({"--headless", "--dir", dir.string(), "--script", "-"}), tmp / "idle.out");
  // Started, with the map drawn: the text layer is taken once the station waits for keys.
  p.Send("text " + (tmp / "ready.txt").string() + "\n");
  ASSERT_TRUE(WaitUntil([&] { return std::filesystem::exists(tmp / "ready.txt"); }, 30)) << p.Output();
  const double share = CpuShare(p, 6);  // spans a periodic tick
  EXPECT_LT(share, 0.02) << "CPU share while idle";
  // The end of the script ends a headless station.
  p.CloseInput();
  EXPECT_EQ(p.Wait(10), 0) << p.Output();
}

TEST(MissingThings, ClearMessagesAndAUsableOrCleanlyEndingProgram) {
  TempDir tmp;
  // A serial device that is not there: the station runs and says which port and how to set it.
  auto dir = tmp / "station";
  WriteFile(tmp / "setup.txt", "type N0CALL\ntype 1\ntype\ntype\ntype\ntype\ntype\ntype\nwait 0.5\ntext " +
                                   (tmp / "T").string() + "\nquit\n");
  std::string out;
  ASSERT_EQ(RunZova({"--headless", "--dir", dir.string(), "--com1", "/dev/zova-no-such-tty", "--script",
                     (tmp / "setup.txt").string()},
                    tmp, &out),
            0)
      << out;
  std::string t = ReadFile(tmp / "T");
  EXPECT_NE(t.find("COM1 /dev/zova-no-such-tty: no such device (set it with --com1)"),
            std::string::npos)
      << t;
  EXPECT_NE(Row(t, 1).find("I/O-glitch-"), std::string::npos) << t;
  EXPECT_EQ(Row(t, 23).rfind("| TNC |", 0), 0u) << t;

  // A map list that is gone: the program says so and ends.
  std::filesystem::remove(dir / "MAPLIST.USA");
  WriteFile(tmp / "q.txt", "wait 0.2\nquit\n");
  EXPECT_EQ(RunZova({"--headless", "--dir", dir.string(), "--script", (tmp / "q.txt").string()}, tmp, &out), 1);
  EXPECT_NE(out.find("Can't run without MAPLIST.USA file!"), std::string::npos) << out;

  // A station directory that cannot be made, and a script that is not there.
  EXPECT_EQ(RunZova({"--headless", "--dir", "/proc/zova-station", "--script", (tmp / "q.txt").string()}, tmp, &out),
            1);
  EXPECT_NE(out.find("--dir"), std::string::npos) << out;
  EXPECT_EQ(RunZova({"--headless", "--dir", dir.string(), "--script", (tmp / "none.txt").string()}, tmp, &out), 2);
  EXPECT_NE(out.find("none.txt"), std::string::npos) << out;
  // A clock start that is no moment: refused with the reason, before anything runs.
  EXPECT_EQ(RunZova({"--clock-start", "2027-02-29T10:00:00Z", "--headless", "--dir", dir.string(), "--script",
                     (tmp / "q.txt").string()},
                    tmp, &out),
            2);
  EXPECT_NE(out.find("zova: --clock-start \"2027-02-29T10:00:00Z\": there is no day 29 in February 2027"),
            std::string::npos)
      << out;
}

}  // namespace
}  // namespace zova::e2e
