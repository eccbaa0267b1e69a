// Files end to end: quitting gives the TNC back (its beacon, the restore file) and leaves
// BACKUP.BK, which "/B" loads at the next start; a termination signal saves it too; a track
// history replays on the map.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <sstream>
#include <vector>

#include "e2e/process.h"

namespace zova::e2e {
namespace {

std::vector<std::string> LogLines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

bool Shows(const std::string& dump, const std::string& text) { return dump.find(text) != std::string::npos; }

TEST(Files, QuitRestoresTheTncAndSlashBFindsTheStationsAgain) {
  TempDir tmp;
  LiveStation s(tmp);
  ASSERT_EQ(s.Start(), "");
  s.Hear("W0KS>ZOVA,RELAY*:!3903.00N/09540.80W-Topeka home station");
  ASSERT_TRUE(Shows(s.Text("posits.txt", "wait 3\nkey P\n"), "W0KS")) << s.zova().Output();

  // Q, Q again to confirm, Enter keeps the TNC beacon at 120, Enter keeps BACKUP.BK.
  s.zova().Send("key Q\nkey Q\ntype\ntype\n");
  EXPECT_EQ(s.zova().Wait(30), 0) << s.zova().Output();
  auto lines = LogLines(s.LogText());
  auto beacon = std::find(lines.begin(), lines.end(), "cmd\tB E 120");
  ASSERT_NE(beacon, lines.end()) << s.LogText();
  EXPECT_EQ(*(beacon - 1), "ctl\t^C") << s.LogText();
  const std::vector<std::string> restore = {"cmd\tECHO ON", "cmd\tFLOW ON", "cmd\tBKONDEL ON",
                                            "cmd\tSCREENLN 80", "cmd\tAUTOLF ON"};
  ASSERT_GE(lines.end() - beacon, static_cast<long>(restore.size() + 1)) << s.LogText();
  EXPECT_EQ(std::vector<std::string>(beacon + 1, beacon + 1 + static_cast<long>(restore.size())), restore)
      << s.LogText();
  for (const auto& l : lines) EXPECT_EQ(l.find("cmd\t*"), std::string::npos) << "comments are not sent: " << l;
  const std::string backup = ReadFile(s.dir() / "BAKS" / "BACKUP.BK");
  EXPECT_NE(backup.find("\np,W0KS      "), std::string::npos) << backup;

  // The next start with "/B" has the station again.
  Process again(ZOVA_BIN,
                WithClockStart({"--headless", "--dir", s.dir().string(), "--com1", (tmp / "tnc").string(), "--script",
                                "-", "/B"}),
                tmp / "again.out");
  auto file = tmp / "again.txt";
  again.Send("wait 2\nkey P\ntext " + file.string() + "\n");
  ASSERT_TRUE(WaitUntil([&] { return std::filesystem::exists(file); }, 30)) << again.Output();
  EXPECT_TRUE(Shows(ReadFile(file), "W0KS      ")) << ReadFile(file);
  again.CloseInput();
  EXPECT_EQ(again.Wait(10), 0);
}

TEST(Files, TerminationSignalSavesTheBackup) {
  TempDir tmp;
  LiveStation s(tmp);
  ASSERT_EQ(s.Start(), "");
  s.Hear("N0CAR-9>ZOVA,WIDE*:@" + Ddhhmm(-600) + "z3830.00N/09700.00W>033/045 moving");
  ASSERT_TRUE(Shows(s.Text("posits.txt", "wait 3\nkey P\n"), "N0CAR-9")) << s.zova().Output();
  std::filesystem::remove(s.dir() / "BAKS" / "BACKUP.BK");
  ASSERT_EQ(kill(s.zova().pid(), SIGTERM), 0);
  EXPECT_EQ(s.zova().Wait(15), 0) << s.zova().Output();
  const std::string backup = ReadFile(s.dir() / "BAKS" / "BACKUP.BK");
  EXPECT_NE(backup.find("\np,N0CAR-9   "), std::string::npos) << backup;
  EXPECT_EQ(backup.find("ctl"), std::string::npos);
  // Nothing was asked of the TNC on the way out.
  EXPECT_EQ(s.LogText().find("cmd\tB E "), std::string::npos) << s.LogText();
}

TEST(Files, ATrackHistoryReplaysOnTheMap) {
  TempDir tmp;
  LiveStation s(tmp);
  ASSERT_EQ(s.Start(), "");
  // A trip of the last few minutes: the replayed station is fresh, so it is labelled.
  const std::string first = Ddhhmm(-180), second = Ddhhmm(-120), last = Ddhhmm(-60);
  WriteFile(s.dir() / "HSTS" / "TRIP.HST",
            "KR0PLAY   " + first + " @" + first + "z3830.00N/09730.00W>first\r\n" +
            "KR0PLAY   " + second + " @" + second + "z3835.00N/09725.00W>second\r\n" +
            "KR0PLAY   " + last + " @" + last + "z3840.00N/09720.00W>last of the trip\r\n");
  const std::string before = s.Text("before.txt", "wait 1\n");
  EXPECT_FALSE(Shows(before, "KR0PLAY")) << before;
  // FILE, Replay, the file, every station.
  const std::string after = s.Text("after.txt", "key F\nkey R\ntype trip\ntype\nwait 4\n");
  EXPECT_TRUE(Shows(Row(after, 25), "KR0PLAY   " + last + " @" + last + "z3840.00N/09720.00W>last of the trip")) << after;
  // The replayed station is labelled on the map, though it is in no list.
  int labels = 0;
  for (int r = 2; r <= 22; ++r) labels += Shows(Row(after, r), "KR0PLAY") ? 1 : 0;
  EXPECT_GE(labels, 1) << after;
  EXPECT_EQ(s.End(), 0) << s.zova().Output();
}

}  // namespace
}  // namespace zova::e2e
