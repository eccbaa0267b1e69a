// The status lines as a table of settings and the lines they give, the status message
// field and the window title.
#include "core/statusline.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "core/screen.h"
#include "core/station.h"
#include "platform/display.h"
#include "test_station.h"

namespace zova {
namespace {

// The set function changes a station that has default settings, and line is the complete text
// expected afterwards, so an unwanted change in a neighbouring field also fails.
struct Case {
  const char* what;
  std::function<void(Station&)> set;
  std::string line;
};

// The first line with default settings. It is shorter than the 80-column row, so the screen test
// below pads it.
constexpr const char* kLine1 =
    "| TNC | ScrnSvr | 15 |gfl| junk | 30/30|dgps|MYA RELAY      | .USA| BEEPS ";
// The second line with default settings, 79 characters long: the last 28 are the path field,
// filled with blanks.
constexpr const char* kLine2 =
    " XMT | log | UP | dr | cw |PFL| BCNS |   VHF |FADE|VIA RELAY                   ";

TEST(StatusLine, EachSettingShowsInItsField) {
  // The second-port field has room for one device, so several cases set two at once to fix which
  // wins: GPS over weather station, DF unit over mouse, and OFF over the device.
  const Case cases[] = {
      {"defaults", [](Station&) {}, kLine1},
      {"a DF unit on the TNC's DSR line; weather station and GPS: the GPS wins",
       [](Station& s) { s.cfg.dfsp = true; s.cfg.wxStation = true; s.cfg.gpsPort2 = true; },
       " DFS | GPS | ScrnSvr | 15 |gfl| junk | 30/30|dgps|MYA RELAY      | .USA| BEEPS "},
      {"a GPS whose polling is off is in small letters",
       [](Station& s) { s.cfg.gpsPort2 = true; s.mode.gpsPolling = false; },
       "| gps | ScrnSvr | 15 |gfl| junk | 30/30|dgps|MYA RELAY      | .USA| BEEPS "},
      {"weather station", [](Station& s) { s.cfg.wxStation = true; },
       "| WX  | ScrnSvr | 15 |gfl| junk | 30/30|dgps|MYA RELAY      | .USA| BEEPS "},
      {"serial mouse", [](Station& s) { s.cfg.mouse = true; },
       "| T/M | ScrnSvr | 15 |gfl| junk | 30/30|dgps|MYA RELAY      | .USA| BEEPS "},
      {"DF unit beats the mouse", [](Station& s) { s.cfg.mouse = true; s.cfg.dfUnit = -1; },
       "| DF  | ScrnSvr | 15 |gfl| junk | 30/30|dgps|MYA RELAY      | .USA| BEEPS "},
      {"street log after an HSP GPS", [](Station& s) { s.cfg.hsp = true; s.cfg.streetLog = true; },
       "|STRTS| ScrnSvr | 15 |gfl| junk | 30/30|dgps|MYA RELAY      | .USA| BEEPS "},
      {"the OFF toggle replaces the device", [](Station& s) { s.cfg.gpsPort2 = true; s.cfg.port2Off = true; },
       "| OFF | ScrnSvr | 15 |gfl| junk | 30/30|dgps|MYA RELAY      | .USA| BEEPS "},
      {"screen saver, Morse speed, HF gate and junk filters",
       [](Station& s) { s.cfg.screenSaver = true; s.cfg.morseWpm = 20; s.mode.hfGate = true; s.mode.junk = true; },
       "| TNC | SCRNSVR | 20 |GFL| JUNK | 30/30|dgps|MYA RELAY      | .USA| BEEPS "},
      {"Direct filter replaces the junk field", [](Station& s) { s.mode.junk = true; s.mode.directFilter = true; },
       "| TNC | ScrnSvr | 15 |gfl|DIRECT| 30/30|dgps|MYA RELAY      | .USA| BEEPS "},
      {"a long period keeps the last 7 characters", [](Station& s) { s.cfg.devPeriod = 120; },
       "| TNC | ScrnSvr | 15 |gfl| junk |120/120|dgps|MYA RELAY      | .USA| BEEPS "},
      {"DGPS, a 12-character alias cut to 11, another map list, no sound",
       [](Station& s) {
         // These four settings fill the last four fields, so a single line can check them
         // together. The map field shows just the extension of the list name, and the alias is cut
         // so that the bars after it keep their columns.
         s.cfg.dgps = true;
         s.cfg.DigiAlias = "ABCDEFGHIJKL";
         s.cfg.mapList = "MAPLIST.EUR";
         s.cfg.beepsOff = true;
       },
       "| TNC | ScrnSvr | 15 |gfl| junk | 30/30|DGPS|MYA ABCDEFGHIJK| .EUR| beeps "},
  };
  for (const auto& c : cases) {
    // Settings would carry over from case to case if the station were shared.
    test::TestStation ts;
    c.set(ts.st());
    EXPECT_EQ(StatusLineText(ts.st()), c.line) << c.what;
  }
}

TEST(StatusLine2, EachSettingShowsInItsField) {
  // Fields that several modes share have a fixed order: QRT hides the log state, FREQ hides the
  // Morse state, and in the packet field DX comes before grid reception, which comes before other
  // packets. The fine filter is the odd one, in small letters when on. The path loses its leading
  // blank before it is cut to 28 characters.
  const Case cases[] = {
      {"defaults", [](Station&) {}, kLine2},
      {"transmission off, logging on", [](Station& s) { s.tx.XmitOn = false; s.mode.logging = true; },
       " xmt | LOG | UP | dr | cw |PFL| BCNS |   VHF |FADE|VIA RELAY                   "},
      {"parked replaces the log field", [](Station& s) { s.mode.logging = true; s.core.qrt = true; },
       " XMT | QRT | UP | dr | cw |PFL| BCNS |   VHF |FADE|VIA RELAY                   "},
      {"uplinks off, dead reckoning and Morse on",
       [](Station& s) { s.mode.uplinks = false; s.mode.deadReckoning = true; s.mode.morseOn = true; },
       " XMT | log | up | DR | CW |PFL| BCNS |   VHF |FADE|VIA RELAY                   "},
      {"FREQ(dx) replaces the Morse field, the fine filter reads small when on",
       [](Station& s) { s.mode.morseOn = true; s.cfg.morseFreq = true; s.mode.fineFilter = true; },
       " XMT | log | UP | dr |FREQ|pfl| BCNS |   VHF |FADE|VIA RELAY                   "},
      {"SPCL mode", [](Station& s) { s.mode.IgnoreMode = true; },
       " XMT | log | UP | dr | cw |PFL|*SPCL*|   VHF |FADE|VIA RELAY                   "},
      {"other packets", [](Station& s) { s.cfg.otherBcns = true; },
       " XMT | log | UP | dr | cw |PFL| othr |   VHF |FADE|VIA RELAY                   "},
      {"grid reception over other packets", [](Station& s) { s.cfg.otherBcns = true; s.mode.GridRx = true; },
       " XMT | log | UP | dr | cw |PFL| GDSQ |   VHF |FADE|VIA RELAY                   "},
      {"DX mode over everything",
       [](Station& s) { s.cfg.otherBcns = true; s.mode.GridRx = true; s.mode.DxMode = true; },
       " XMT | log | UP | dr | cw |PFL| *DX* |   VHF |FADE|VIA RELAY                   "},
      {"two ports on HF, fading off", [](Station& s) { s.mode.twoPort = true; s.mode.HfBand = true; s.mode.fade = false; },
       " XMT | log | UP | dr | cw |PFL| BCNS | 2*HF  |fade|VIA RELAY                   "},
      {"a long path shows its first 28 characters",
       [](Station& s) { s.tx.UnPath = " VIA WIDE2-2,WIDE3-3,WIDE4-4,WIDE5-5"; },
       " XMT | log | UP | dr | cw |PFL| BCNS |   VHF |FADE|VIA WIDE2-2,WIDE3-3,WIDE4-4,"},
  };
  for (const auto& c : cases) {
    test::TestStation ts;
    c.set(ts.st());
    EXPECT_EQ(StatusLine2Text(ts.st()), c.line) << c.what;
  }
}

TEST(StatusLines, PrintedAboveTheBottomRowWithARedLineUnderEach) {
  // Covers both row counts because the lines are placed from the bottom: rows 23 and 24 of 25, or
  // 41 and 42 of 43.
  for (int rows : {25, 43}) {
    test::TestStation ts;
    Station& st = ts.st();
    st.core.ScrRows = rows;
    // The station's row count and the screen's own must agree, since one places the lines and the
    // other sets the cell height.
    st.scr().SetTextRows(rows);
    StatusLine(st);
    StatusLine2(st);
    const std::string pad(80 - std::string(kLine1).size(), ' ');
    EXPECT_EQ(st.scr().TextRow(rows - 2), kLine1 + pad) << rows;
    // Compares 79 columns, the full length of the second line, and leaves the last column of the
    // row unchecked.
    EXPECT_EQ(st.scr().TextRow(rows - 1).substr(0, 79), kLine2) << rows;
    // The prompt row under them is written all the time; the lines stay.
    ClearRow(st, rows);
    const int h = st.scr().CellHeight();
    // Text rows count from 1 and pixels from 0, so row * h - 1 is the lowest pixel line of that
    // row. The row below begins one pixel further down, which is why clearing the prompt row
    // leaves the red line standing.
    for (int row : {rows - 2, rows - 1}) EXPECT_EQ(st.scr().Point(300, row * h - 1), 12) << rows << " " << row;
  }
}

TEST(StatusLine2, TransmissionGoesOffWithoutATncPort) {
  struct PortCase {
    bool portOn;
    std::string port;
    bool xmit;
  };
  // Transmission needs the port switched on and a port name other than NONE; each of the last two
  // cases breaks one of these conditions.
  for (const auto& c : {PortCase{true, "COM1:", true}, PortCase{false, "COM1:", false}, PortCase{true, "NONE", false}}) {
    test::TestStation ts;
    Station& st = ts.st();
    st.cfg.tncPortOn = c.portOn;
    st.cfg.tncPort = c.port;
    StatusLine2(st);
    // Drawing the line is not free of side effects: StatusLine2 itself turns XmitOn off in the
    // station, so the setting is checked along with the text.
    EXPECT_EQ(st.tx.XmitOn, c.xmit) << c.port << c.portOn;
    EXPECT_EQ(st.scr().TextRow(24).substr(0, 5), c.xmit ? " XMT " : " xmt ");
  }
}

TEST(StatusBox, ShowsTwentyCharactersAtTheTopRight) {
  struct BoxCase {
    std::string text, shown;
  };
  for (const auto& c : {BoxCase{"short", "short               "},
                        BoxCase{"exactly twenty chars", "exactly twenty chars"},
                        BoxCase{"a status message longer than twenty", "a status message lon"}}) {
    test::TestStation ts;
    Station& st = ts.st();
    // Fills the row with x so that the exact edges of the box can be seen, including blanks
    // written over old text.
    st.scr().Print(1, 1, std::string(80, 'x'));
    StatusBox(st, c.text, 10);
    // The box takes columns 60 to 79. Short text is padded to 20 characters, which wipes a longer
    // message shown before, and column 80 keeps its x.
    EXPECT_EQ(st.scr().TextRow(1), std::string(59, 'x') + c.shown + "x") << c.text;
    const int y = st.scr().CellHeight();
    // The underline has the colour passed to StatusBox. It reaches the right edge at 639 and
    // begins after 400, where the pixel is still 0.
    EXPECT_EQ(st.scr().Point(404, y), 10);
    EXPECT_EQ(st.scr().Point(639, y), 10);
    EXPECT_EQ(st.scr().Point(400, y), 0);
  }
}

// A display that keeps the title it was given.
class TitleDisplay : public platform::Display {
 public:
  // The string belongs to the test and must outlive the display, which writes through this
  // pointer.
  explicit TitleDisplay(std::string* title) : title_(title) {}
  bool Headless() const override { return true; }
  void Present(const platform::Canvas&) override {}
  void Pump(std::deque<std::string>&, std::deque<platform::MouseEvent>&) override {}
  // Makes a copy because a view is valid just as long as the caller's text. The call is counted
  // even when the title is the same, which lets the test notice needless calls.
  void SetTitle(std::string_view t) override {
    *title_ = std::string(t);
    ++sets;
  }
  int sets = 0;

 private:
  std::string* title_;
};

TEST(WindowTitle, CarriesNameVersionAndCallsignAndFollowsAChange) {
  std::string title;
  auto display = std::make_unique<TitleDisplay>(&title);
  // The platform takes over the display below, so this plain pointer may be used only while the
  // platform exists, inside the block.
  TitleDisplay* d = display.get();
  // The process id keeps test runs at the same time from sharing a directory.
  auto dir = std::filesystem::temp_directory_path() / ("zova-title-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  {
    // The inner block destroys the station and the platform before their directory is removed at
    // the end.
    platform::Platform plat(std::make_unique<platform::FakeClock>(platform::CivilTime{2024, 6, 15, 12, 0, 0}, 0),
                            std::make_unique<platform::Speaker>(), dir, std::move(display));
    Station st(plat);
    BuildOwnRecords(st, "N0CALL-9");
    StatusLine(st);
    EXPECT_EQ(title, "ZOVA 7.2b - N0CALL-9");
    StatusLine(st);
    // The second StatusLine call finds the same title and must not pass it to the display again,
    // so the count stays at 1.
    EXPECT_EQ(d->sets, 1) << "an unchanged title is not set again";
    // A new callsign alone does not touch the window; the title follows with the next StatusLine
    // call.
    BuildOwnRecords(st, "KB1ABC");
    StatusLine(st);
    EXPECT_EQ(title, "ZOVA 7.2b - KB1ABC");
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace zova
