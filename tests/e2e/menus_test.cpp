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

struct MenuCase {
  std::vector<std::string> keys;  // script key names
  std::string prompt;
  bool enterLeaves = true;  // false where Enter is itself an entry of the menu
};

// Lower and upper case are mixed on purpose: a small letter opens what its capital opens.
const MenuCase kMenus[] = {
    {{"C"}, "CONTROLS:  Bands>,  DR,  Filters>,  K/m,  Log,  Xmt,  Uplnks,  cW"},
    {{"c", "b"}, "BANDS:  2PORT,  HF,  VHF"},
    {{"C", "f"}, "FILTERS:  Direct, Fade-to-gray, GdSq, HFgate, Junk, PosFltr, Other/BCNS"},
    {{"c", "W"}, "CW COMMANDS:  Enable,  Disable,  FREQ(dx), Setspeed, Test"},
    {{"j"}, "SHOW JUST:  Latest, Mobiles, WX or Symbol"},
    {{"W"}, "WX cmds:  Alarms, EnterWX, GetNWSsites, LoadWXfile, Query, ShowNWSsites"},
    {{"i"}, "INPUTS:  AddOBJ, DF, Heading, My-pos, PwrHtGain, Save-my, Up-my"},
    {{"O"}, "OPERATIONS:  COMM, Digipath, Find, Ping, Query, ReplayTrks, UnprotoVIA"},
    // Enter at the COMM choice is its TNC entry.
    {{"o", "c"}, "COMMunicate with GPS, WX, DF or TNC port", false},
    {{"m"}, "MAPcmds:  Altmap Brdrs Chng Features Hrchry Lock Overlay Plots Save Which"},
    {{"M", "f"}, "FEATURES: All, Borders, Calls, Dim, Headings, Labels, Roads, Water, Tint"},
    {{"M", "P"}, "PLOTS:  CAP, DF, FadeDF, GridSq, Heard, NotHrd, PwrHtGn, RngRngs"},
    {{"f"}, "FILE CMDs: Append, ChgMpLst, DOS, Load, OrderLsts, Replay, Save, ZeroMem"},
    {{"ALT-S"}, "SETUP:  GPS..., Modes..., Other..., POSrate, SAVE, TNC, Wide"},
    {{"ALT-S", "m"}, "MODES:  Amtor, altNet, DX, Grid-sq, Ignore, Master, slaVe, Space, mscaT"},
    {{"ALT-S", "O"}, "OTHER SETUP:  Avg-gnd-lvl, Beeps, DFSP, EGA, Game, MagVar, ScrnSavr,  Zone"},
    {{"ALT-S", "g"}, "GPS OPTNS:  ARNAV, DGPS, GGA, HSP, Klynas, NMEAlog, Off-GPS, SPM, Timesync"},
};

// Rows 2 to 23 and the status lines: everything but the countdown row and the prompt row,
// which the station writes by itself.
std::string Body(const std::string& dump) {
  std::string b;
  for (int r = 2; r <= 24; ++r) b += Row(dump, r) + "\n";
  return b;
}

std::string Keys(const std::vector<std::string>& keys) {
  std::string s;
  for (const auto& k : keys) s += "key " + k + "\n";
  return s;
}

class MenuWalk : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(s_.Start(), ""); }
  // The text layer after the keys ("" when it did not come).
  std::string After(const std::string& keys) { return s_.Text("t" + std::to_string(n_++) + ".txt", keys); }

  TempDir tmp_;
  LiveStation s_{tmp_};
  int n_ = 0;
};

TEST_F(MenuWalk, EveryPromptShowsAndEnterOrEscapeChangesNothing) {
  for (const auto& m : kMenus) {
    std::vector<std::string> leaves = {"ESC"};
    if (m.enterLeaves) leaves.push_back("ENTER");
    for (const auto& leave : leaves) {
      SCOPED_TRACE(m.prompt + " / " + leave);
      const std::string before = After("");
      ASSERT_FALSE(before.empty()) << s_.zova().Output();
      const std::string open = After(Keys(m.keys));
      EXPECT_EQ(Row(open, 25).substr(0, m.prompt.size() + 5), " " + m.prompt + " ? _") << open;
      const std::string left = After(Keys({leave}));
      EXPECT_EQ(Body(left), Body(before));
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
  };
  const Effect effects[] = {
      {Keys({"c", "d"}), 24, "| DR "},
      {Keys({"C", "f", "j"}), 23, "| JUNK "},
      {Keys({"C", "f", "j"}), 23, "| junk "},
      {Keys({"c", "x"}), 24, " xmt "},
      {Keys({"C", "X"}), 24, " XMT "},
      {Keys({"c", "w", "e"}), 24, "| CW "},
      {Keys({"w", "s"}), 25, "Not yet implemented.."},
      {Keys({"W", "a"}), 25, " That command is not available yet."},
      {Keys({"n"}), 25, " That command is not available yet."},
      {Keys({"CTRL-N"}), 25, " ***  CAUTION!  NETCON is enabled!  You control ALL POSITS!  (^N to cancel)  ***"},
      {Keys({"z"}) + "type 90\n", 1, " Cycling OBJECTS"},
      {Keys({"TAB"}), 23, "| TNC "},
  };
  for (const auto& e : effects) {
    SCOPED_TRACE(e.keys);
    const std::string t = After(e.keys);
    EXPECT_NE(Row(t, e.row).find(e.text), std::string::npos) << t;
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
