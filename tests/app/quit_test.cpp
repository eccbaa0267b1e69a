// The quit sequence: what the TNC is sent (its beacon, the restore file, the line-feed
// setting), the backup left behind, going back to the program, and the save made when the
// program is ended from outside.
#include "files/quit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/startup.h"
#include "core/station.h"
#include "files/backup.h"
#include "platform/display.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "test_station.h"

namespace zova {

using namespace zova::files;
using namespace zova::app;

namespace {

namespace fs = std::filesystem;
using test::TestStation;

void Keys(TestStation& ts, const std::string& keys) {
  for (char c : keys) ts.plat().TypeAhead(std::string(1, c));
}

void Restore(TestStation& ts) {
  fs::create_directory(ts.dir() / "SYSTEM");
  std::ofstream(ts.dir() / "SYSTEM" / "RESTORE.TNC", std::ios::binary)
      << "ECHO OFF title line, never sent\r\n* a comment\r\nECHO ON\r\n\r\nFLOW ON\r\n";
}

TEST(Quit, GivesTheTncBackAndSavesTheBackup) {
  struct Case {
    const char* name;
    bool kam, aea;
    const char* path;
    const char* reply;  // the beacon period typed
    std::string sent;
  };
  const Case cases[] = {
      {"TAPR, default period", false, false, " VIA RELAY", "",
       "\x03" "B E 120\rECHO ON\rFLOW ON\rAUTOLF ON\r"},
      {"KAM counts minutes", true, false, " VIA RELAY", "", "\x03" "B E 20\rECHO ON\rFLOW ON\rAUTOLF ON\r"},
      {"beacon silenced, AEA", false, true, " VIA RELAY", "0", "\x03" "B E 0\rECHO ON\rFLOW ON\rALFD ON\r"},
      {"gateway path put back", false, false, " VIA GATE", "",
       "\x03" "B E 120\rUN ZOVA VIA RELAY\rECHO ON\rFLOW ON\rAUTOLF ON\r"},
  };
  for (const auto& c : cases) {
    TestStation ts;
    auto& s = ts.st();
    Restore(ts);
    fs::create_directory(ts.dir() / "BAKS");
    auto* tnc = ts.AttachTnc();
    s.cfg.kamTnc = c.kam;
    s.cfg.aeaTnc = c.aea;
    s.tx.UnPath = c.path;
    s.tbl.PList[1] = "K1AAA     151200 @151200/4200.00N/07100.00W>x";
    s.tbl.PCnt = 1;
    Keys(ts, std::string("q") + c.reply + "\r\r");  // quit, the period, the backup name
    EXPECT_TRUE(QuitCommand(s)) << c.name;
    EXPECT_EQ(tnc->Written(), c.sent) << c.name;
    EXPECT_FALSE(tnc->IsOpen()) << c.name;
    EXPECT_EQ(s.core.tncCom, 0) << c.name;
    EXPECT_TRUE(s.core.quit) << c.name;
    std::ifstream bk(ts.dir() / "BAKS" / "BACKUP.BK");
    std::string first;
    std::getline(bk, first);
    EXPECT_EQ(first.substr(0, 2), "c,") << c.name;
  }
}

TEST(Quit, AnyOtherKeyGoesBackAndAMissingRestoreFileIsReported) {
  TestStation ts;
  auto& s = ts.st();
  fs::create_directory(ts.dir() / "BAKS");
  auto* tnc = ts.AttachTnc();
  Keys(ts, "x");
  EXPECT_FALSE(QuitCommand(s));
  EXPECT_EQ(tnc->Written(), "");
  EXPECT_FALSE(s.core.quit);
  EXPECT_FALSE(fs::exists(ts.dir() / "BAKS" / "BACKUP.BK"));
  // Without the restore file the beacon is still set and line feeds put back.
  Keys(ts, "Q\rEVENT\r");
  EXPECT_TRUE(QuitCommand(s));
  EXPECT_EQ(tnc->Written(), "\x03" "B E 120\rAUTOLF ON\r");
  EXPECT_TRUE(fs::exists(ts.dir() / "BAKS" / "EVENT.BK"));
}

TEST(Quit, WithoutATncOnlyTheBackupIsSaved) {
  TestStation ts;
  auto& s = ts.st();
  fs::create_directory(ts.dir() / "BAKS");
  s.cfg.tncPortOn = false;
  Keys(ts, "Q\r");
  EXPECT_TRUE(QuitCommand(s));
  EXPECT_TRUE(fs::exists(ts.dir() / "BAKS" / "BACKUP.BK"));
  EXPECT_EQ(s.scr().TextRow(s.core.ScrRows - 4).substr(0, 37), "File SYSTEM\\RESTORE.TNC not found!...");
}

// A window whose close box is pressed every time the program looks: the first close asks,
// the next one ends the program at once.
class ClosedWindow : public platform::Display {
 public:
  bool Headless() const override { return true; }
  void Present(const platform::Canvas&) override {}
  void Pump(std::deque<std::string>&, std::deque<platform::MouseEvent>&) override {}
  bool CloseRequested() const override { return true; }
};

// Runs the main loop of a station with one heard station on the given window until the
// program is told to end; returns whether the window ended it and the backup left behind.
struct EndedRun {
  bool windowClosed = false;
  std::string backup;
};
EndedRun RunUntilEnded(std::unique_ptr<platform::Display> window) {
  TestStation ts;  // for its folder
  fs::create_directory(ts.dir() / "BAKS");
  platform::Platform plat(std::make_unique<platform::FakeClock>(platform::CivilTime{2024, 6, 15, 12, 0, 0}, 0),
                          std::make_unique<platform::Speaker>(), ts.dir(), std::move(window));
  Station s(plat);
  s.tbl.PList[1] = "K1AAA     151200 @151200/4200.00N/07100.00W>x";
  s.tbl.PCnt = 1;
  EndedRun run;
  try {
    MainLoop(s);
  } catch (const platform::EndRequested& e) {
    run.windowClosed = e.windowClosed;
  }
  std::ifstream in(ts.dir() / "BAKS" / "BACKUP.BK", std::ios::binary);
  run.backup.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return run;
}

TEST(Quit, ClosingTheWindowSavesTheBackupAndEnds) {
  EndedRun run = RunUntilEnded(std::make_unique<ClosedWindow>());
  EXPECT_TRUE(run.windowClosed);
  EXPECT_NE(run.backup.find("\np,K1AAA     151200"), std::string::npos) << run.backup;
}

// A window closed by the operator at chosen moments: each Pump takes the next step of the
// plan ('c' a close, 'r' the RETURN key, '.' nothing). Present counts into quitScreens how
// often the quit screen came up.
class OperatorWindow : public platform::Display {
 public:
  OperatorWindow(std::string plan, int& quitScreens) : plan_(std::move(plan)), quitScreens_(quitScreens) {}
  bool Headless() const override { return true; }
  void Present(const platform::Canvas& c) override {
    bool shown = c.TextDump().find("Hit RETURN to go back to program.  Hit Q to quit..") != std::string::npos;
    if (shown && !shown_) ++quitScreens_;
    shown_ = shown;
  }
  void Pump(std::deque<std::string>& keys, std::deque<platform::MouseEvent>&) override {
    char step = next_ < plan_.size() ? plan_[next_++] : '.';
    if (step == 'c') close_ = true;
    if (step == 'r') keys.push_back(std::string(1, keys::kEnter));
  }
  bool CloseRequested() const override { return close_; }
  void CloseHandled() override { close_ = false; }

 private:
  std::string plan_;
  int& quitScreens_;
  size_t next_ = 0;
  bool close_ = false, shown_ = false;
};

TEST(Quit, ClosingTheWindowAsksFirstAndEndsWhenClosedAgain) {
  int quitScreens = 0;
  EndedRun run = RunUntilEnded(std::make_unique<OperatorWindow>("c....r..........c....c", quitScreens));
  EXPECT_TRUE(run.windowClosed);
  // The first close asked and RETURN went back; the second asked again, and closing once
  // more while it asked ended the program with the backup saved.
  EXPECT_EQ(quitScreens, 2);
  EXPECT_NE(run.backup.find("\np,K1AAA     151200"), std::string::npos) << run.backup;
}

TEST(Quit, SaveOnEndAsksNothing) {
  TestStation ts;
  auto& s = ts.st();
  fs::create_directory(ts.dir() / "BAKS");
  s.tbl.PList[1] = "K1AAA     151200 @151200/4200.00N/07100.00W>x";
  s.tbl.PCnt = 1;
  SaveOnEnd(s);
  std::ifstream in(ts.dir() / "BAKS" / "BACKUP.BK", std::ios::binary);
  std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  EXPECT_EQ(text, BackupText(s));
}

}  // namespace
}  // namespace zova
