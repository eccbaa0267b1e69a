// Walks the station's menus through the real program: each key sequence shows its exact
// prompt on the prompt line, Enter or Escape there leaves the screen as it was, lower-case
// letters act as capitals, and a few entries do what they say where the screen or the TNC
// shows it.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "e2e/process.h"

namespace zova::e2e {
namespace {

// Script lines for keys given by their script names.
std::string Keys(const std::vector<std::string>& keys) {
  std::string s;
  for (const auto& k : keys) s += "key " + k + "\n";
  return s;
}

struct MenuCase {
  std::string script;  // what opens the menu
  std::string prompt;
  std::vector<std::string> leaves = {"ESC", "ENTER"};  // the keys that must leave it untouched
  bool showsStation = false;  // opening it shows the selected station on the lines above
  bool typed = false;  // a menu whose choice is typed on the prompt line and ended with Enter
};

// Lower and upper case are mixed on purpose: a small letter opens what its capital opens.
const MenuCase kMenus[] = {
    {Keys({"C"}), "CONTROLS:  Bands>,  DR,  Filters>,  K/m,  Log,  Xmt,  Uplnks,  cW"},
    {Keys({"c", "b"}), "BANDS:  2PORT,  HF,  VHF"},
    {Keys({"C", "f"}), "FILTERS:  Direct, Fade-to-gray, GdSq, HFgate, Junk, PosFltr, Other/BCNS"},
    {Keys({"c", "W"}), "CW COMMANDS:  Enable,  Disable,  FREQ(dx), Setspeed, Test"},
    {Keys({"j"}), "SHOW JUST:  Latest, Mobiles, WX or Symbol"},
    {Keys({"J", "s"}), "SYMBOLS:  Bldings, DF, Fire, Mobiles, Objects, Packet, Special, WX"},
    {Keys({"W"}), "WX cmds:  Alarms, EnterWX, GetNWSsites, LoadWXfile, Query, ShowNWSsites"},
    // The limits stand over the second status line while it asks, which comes back after.
    {Keys({"w", "A"}), "Change settings: HighT, LowT, Rain, Wind, rAnge, CLEAR-alarm, ZeroRn  Enter"},
    {Keys({"i"}), "INPUTS:  AddOBJ, DF, Heading, My-pos, PwrHtGain, Save-my, Up-my"},
    {Keys({"O"}), "OPERATIONS:  COMM, Digipath, Find, Ping, Query, ReplayTrks, UnprotoVIA"},
    // Enter at the COMM choice is its TNC entry.
    {Keys({"o", "c"}), "COMMunicate with GPS, WX, DF or TNC port", {"ESC"}},
    {Keys({"m"}), "MAPcmds:  Altmap Brdrs Chng Features Hrchry Lock Overlay Plots Save Which"},
    {Keys({"M", "f"}), "FEATURES: All, Borders, Calls, Dim, Headings, Labels, Roads, Water, Tint"},
    {Keys({"M", "P"}), "PLOTS:  CAP, DF, FadeDF, GridSq, Heard, NotHrd, PwrHtGn, RngRngs"},
    // The stored paths (none in the demo) are listed in the prompt; the choice is typed.
    {Keys({"O", "d"}), "SELECT:  [Lst/Sav/Del/Alt], *, *, *, *, *, *, *, *, *, *, *, * ? ", {"ESC", "ENTER"}, false,
     true},
    // XMT refuses a second command within 8 seconds, so it is left once.
    {Keys({"x"}), "XMT WHICH PACKET:  All,  Beacon, bUlletin,  Messages,  Posit,  Objects", {"ESC"}},
    {Keys({"f"}), "FILE CMDs: Append, ChgMpLst, DOS, Load, OrderLsts, Replay, Save, ZeroMem"},
    {Keys({"ALT-F"}), "Select DX-spot filter for HF freqs, VHF freqs, or ALL freqs"},
    {Keys({"ALT-S"}), "SETUP:  GPS..., Modes..., Other..., POSrate, SAVE, TNC, Wide"},
    {Keys({"ALT-S", "m"}), "MODES:  Amtor, altNet, DX, Grid-sq, Ignore, Master, slaVe, Space, mscaT"},
    {Keys({"ALT-S", "O"}), "OTHER SETUP:  Avg-gnd-lvl, Beeps, DFSP, EGA, Game, MagVar, ScrnSavr,  Zone"},
    {Keys({"ALT-S", "g"}), "GPS OPTNS:  ARNAV, DGPS, GGA, HSP, Klynas, NMEAlog, Off-GPS, SPM, Timesync"},
    // Its help text covers the page while it asks; the page comes back after.
    {Keys({"ALT-S", "W"}), "Hit  W  to set wide,  R  to set RELAY,  hit ENTER to abort..."},
    // The hooked commands of a list row that Find selected.
    {Keys({"P", "o", "f"}) + "type kc0men\n" + Keys({"ENTER"}),
     "CMDS: Alarm, Change, Delete, HOME, Kill, Move, Track, UPlink, #Mark", {"ESC", "ENTER"}, true},
    {Keys({"L", "O", "F"}) + "type kc0men\n" + Keys({"ENTER"}),
     "L-LIST HOOKED COMMANDS:   All beacons,  Create posit,  Delete,  HOMEmap", {"ESC", "ENTER"}, true},
};

// Rows 2 to 23 and the status lines: everything but the countdown row and the prompt row,
// which the station writes by itself.
std::string Body(const std::string& dump) {
  std::string b;
  for (int r = 2; r <= 24; ++r) b += Row(dump, r) + "\n";
  return b;
}

class MenuWalk : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(s_.Start(), ""); }
  // The text layer after the script lines ("" when it did not come).
  std::string After(const std::string& script) { return s_.Text("t" + std::to_string(n_++) + ".txt", script); }

  TempDir tmp_;
  LiveStation s_{tmp_};
  int n_ = 0;
};

TEST_F(MenuWalk, EveryPromptShowsAndEnterOrEscapeChangesNothing) {
  // A station for the hooked commands.
  s_.Hear("KC0MEN>ZOVA,RELAY*:!3830.00N/09730.00W>menu walker");
  ASSERT_TRUE(WaitUntil([&] { return After(Keys({"L"})).find("KC0MEN") != std::string::npos; }, 20));
  After(Keys({"SPACE"}));
  for (const auto& m : kMenus) {
    for (const auto& leave : m.leaves) {
      SCOPED_TRACE(m.prompt + " / " + leave);
      const std::string before = After("");
      ASSERT_FALSE(before.empty()) << s_.zova().Output();
      const std::string open = After(m.script);
      const std::string shown = m.typed ? m.prompt + "_" : " " + m.prompt + " ? _";
      EXPECT_EQ(Row(open, 25).substr(0, shown.size()), shown) << open;
      const std::string left = After(Keys({leave}));
      EXPECT_EQ(Body(left), Body(m.showsStation ? open : before));
      EXPECT_EQ(Row(left, 25).find(m.prompt), std::string::npos) << left;
    }
  }
  EXPECT_EQ(s_.End(), 0) << s_.zova().Output();
}

TEST_F(MenuWalk, SmallLettersActAsCapitalsAndTheEntriesShowTheirEffect) {
  struct Effect {
    std::string keys;
    int row;
    std::string text;  // what the row then holds
    bool present = true;  // false: what the row no longer holds
  };
  const Effect effects[] = {
      {Keys({"c", "d"}), 24, "| DR "},
      {Keys({"C", "f", "j"}), 23, "| JUNK "},
      {Keys({"C", "f", "j"}), 23, "| junk "},
      {Keys({"c", "x"}), 24, " xmt "},
      {Keys({"C", "X"}), 24, " XMT "},
      {Keys({"c", "w", "e"}), 24, "| CW "},
      {Keys({"w", "s"}), 25, "Not yet implemented.."},
      // The weather entries (the weather test runs them through): an alarm limit, and an
      // observation file the station does not have.
      {Keys({"W", "a", "h"}) + "type 101\n", 25, " WEATHER ALARMS:  101 -99  99  99  0 "},
      {Keys({"w", "L"}) + "type\n", 25, "NWSDATA.TXT-NotFound"},
      // The PLOTS entries of the DF and propagation tools draw over the map: the CAP grid
      // names the chart and cell under the cursor (the map centre, in the Wichita chart).
      {Keys({"M", "P", "c"}), 4, " CAP ICT 195"},
      {Keys({"M", "P", "d"}), 25, " That command is not available yet.", false},
      {Keys({"M", "P", "f"}), 25, " That command is not available yet.", false},
      {Keys({"M", "P", "h"}), 25, " That command is not available yet.", false},
      {Keys({"M", "P", "n"}), 25, " That command is not available yet.", false},
      {Keys({"M", "P", "p"}), 25, " That command is not available yet.", false},
      // The DF and PHG entries ask their questions; Enter at the first leaves them.
      {Keys({"I", "d"}), 25, "DF Bearing (0=OMNI, 360=N. End with R if Relative, M if Mag)"},
      {Keys({"ENTER"}), 25, "DF Bearing", false},
      {Keys({"I", "h"}), 25, "Your Vehicle heading (End with M for magnetic)"},
      {Keys({"ENTER"}), 25, "Your Vehicle heading", false},
      {Keys({"I", "p"}), 25, "Enter your transmitter power in watts (10)"},
      {Keys({"ENTER"}), 25, "Enter your antenna Height-Above-Average-Terrain in feet (20)"},
      {Keys({"ENTER", "ENTER", "ENTER"}), 25, "Enter the direction", false},
      // The entries of parts not built yet; the single keys come after a menu left with
      // Escape, so that the row shows their own note.
      {Keys({"C", "ESC", "ALT-A"}), 25, " The DX call areas are shown in DX mode (SETUP, Modes, DX)."},
      {Keys({"ALT-T"}), 2, " ZOVA TELEMETRY FOR DEFAULT TITLE"},
      {Keys({"ALT-T"}), 4, "SER TIME Analog1  Analog2  Anlog3 Anlog4 Reltv4 Digtl1 Digtl2 Digtl3 Dig4 Dig5"},
      {Keys({"CTRL-N"}), 25, " ***  CAUTION!  NETCON is enabled!  You control ALL POSITS!  (^N to cancel)  ***"},
      {Keys({"z"}) + "type 90\n", 1, " Cycling OBJECTS"},
      {Keys({"TAB"}), 23, "| TNC "},
      {Keys({"P", "j", "w"}), 3, "    ONLY WEATHER Symbols   "},
      {Keys({"P", "j", "w"}), 6, " Just the selected station or object types are shown..."},
      {Keys({"SPACE", "J", "m"}), 2, "    ONLY Mobile Symbols    "},
      {Keys({"SPACE"}), 2, "ONLY Mobile", false},
  };
  for (const auto& e : effects) {
    SCOPED_TRACE(e.keys);
    const std::string t = After(e.keys);
    EXPECT_EQ(Row(t, e.row).find(e.text) != std::string::npos, e.present) << t;
  }

  // The WX query goes to the TNC as one packet line.
  s_.zova().Send(Keys({"w", "q"}));
  EXPECT_TRUE(WaitUntil([&] { return s_.LogText().find("conv\tN0DEMO>ZOVA,RELAY:?WX?\n") != std::string::npos; }, 20))
      << s_.LogText();

  // F7: 43 rows and back.
  const std::string tall = After(Keys({"F7"}));
  EXPECT_EQ(Row(tall, 43).rfind("HIGH RESOLUTION 43 LINE MODE.  Hit any ZOVA command to continue...", 0), 0u) << tall;
  const std::string map43 = After(Keys({"SPACE"}));
  EXPECT_NE(Row(map43, 42).find("|VIA RELAY"), std::string::npos) << map43;
  const std::string low = After(Keys({"F7"}));
  EXPECT_EQ(Row(low, 25).rfind("LOW res 25 line mode.  Hit any ZOVA command to continue...", 0), 0u) << low;
  EXPECT_EQ(Row(low, 26), "");
  EXPECT_EQ(s_.End(), 0) << s_.zova().Output();
}

}  // namespace
}  // namespace zova::e2e
