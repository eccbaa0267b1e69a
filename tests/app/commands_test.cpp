// The operator's menus through the key dispatcher: every CONTROLS, FILTERS and CW COMMANDS
// entry with the switch it changes, lower-case keys, Enter and Escape at each prompt, the
// SHOW JUST list page, the object cycle, NETCON, the WX query, the DX keys and the entries not
// built yet.
#include "app/commands.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/keydispatch.h"
#include "core/screen.h"
#include "core/station.h"
#include "core/tables.h"
#include "lists/maintenance.h"
#include "lists/pages.h"
#include "platform/keys.h"
#include "test_station.h"

namespace zova {

using namespace zova::lists;
using namespace zova::app;

namespace {

// Keys are strings throughout, so these one-character strings can stand in the same lists as
// letters and the extended keys from keys::Ext.
const std::string kEnter(1, keys::kEnter), kEsc(1, keys::kEsc);

// Every switch the menus change, as one text, so a key that must change nothing can be
// checked against all of them at once.
std::string Switches(const Station& st) {
  // Gives one digit per switch in a fixed order, then the Morse speed and the filter after
  // slashes. EnterOrEscapeAtAnyPromptChangesNothing compares this text before and after the keys,
  // so a new menu switch has to be added here or a stray change to it goes unnoticed.
  const auto& m = st.mode;
  std::string s;
  // The braced list compiles only while all its members have the same type, which is why the speed
  // and the filter are appended separately below.
  for (bool b : {m.deadReckoning, st.view.Metric, m.logging, st.tx.XmitOn, m.uplinks, m.directFilter, m.fade,
                 m.GridRx, m.hfGate, m.junk, m.fineFilter, st.cfg.otherBcns, m.DxMode, m.morseOn,
                 st.cfg.morseFreq, m.twoPort, m.HfBand, m.CycleOn, m.netcon, st.unit.restricted})
    s += b ? '1' : '0';
  return s + "/" + std::to_string(st.cfg.morseWpm) + "/" + st.unit.filter;
}

// Google Test builds a new fixture for each TEST_F, so the station starts fresh in each test but
// keeps its state from one Keys call to the next within a test.
class CommandsTest : public ::testing::Test {
 protected:
  Station& st() { return ts_.st(); }
  std::string Row(int r) { return st().scr().TextRow(r); }
  // Types the keys ahead and lets the dispatcher take the first; menus take the rest.
  void Keys(const std::vector<std::string>& keys) {
    // The whole sequence is queued before the dispatcher runs, because a menu reads its further
    // keys inside that one KeyDispatch call and the test has no chance to type in between.
    for (const auto& k : keys) ts_.plat().TypeAhead(k);
    // A failed ASSERT here leaves only this helper; the calling test goes on with its next line.
    ASSERT_TRUE(KeyDispatch(st()));
    // A key left in the queue means a menu ended earlier than expected, and it would otherwise be
    // taken as the first key of the next Keys call.
    EXPECT_EQ(ts_.plat().InKey(), "") << "every key typed was taken";
  }

  test::TestStation ts_;
};

// Table test: the state is read before and after the keys. Where one key touches two values, the
// reader joins them in one text, so "off dx on" turning into "on dx off" shows that choosing other
// beacons also ends DX mode.
TEST_F(CommandsTest, EachMenuEntryChangesItsSwitch) {
  using Read = std::function<std::string(Station&)>;
  using Set = std::function<void(Station&)>;
  struct Case {
    std::vector<std::string> keys;
    // Runs before the first read, so the before text already includes what it sets.
    Set setup;  // the state before the keys, where it is not the default
    Read read;
    std::string before, after;
  };
  auto b = [](bool v) { return std::string(v ? "on" : "off"); };
  const Set none = [](Station&) {};
  const Set dx = [](Station& s) { s.mode.DxMode = true; };
  const Set morse = [](Station& s) { s.mode.morseOn = true; };
  const Read wpm = [](Station& s) { return std::to_string(s.cfg.morseWpm); };
  // Reads DX mode along with the switch, to show that F changes morseFreq while DX mode is on,
  // leaves it alone while it is off, and alters DX mode in neither case.
  const Read freq = [&](Station& s) { return b(s.cfg.morseFreq) + " dx " + b(s.mode.DxMode); };
  // Both upper-case and lower-case keys are mixed in on purpose of coverage. For the Morse speed,
  // "2", "2" and Enter take 15 to 22, while a bare Enter or an "x" keeps 15; for the object cycle,
  // "30" takes the period from 60 to 30.
  const Case cases[] = {
      {{"C", "D"}, none, [&](Station& s) { return b(s.mode.deadReckoning); }, "off", "on"},
      {{"c", "k"}, none, [&](Station& s) { return b(s.view.Metric); }, "off", "on"},
      {{"C", "L"}, none, [&](Station& s) { return b(s.mode.logging); }, "off", "on"},
      {{"C", "x"}, none, [&](Station& s) { return b(s.tx.XmitOn); }, "on", "off"},
      {{"C", "U"}, none, [&](Station& s) { return b(s.mode.uplinks); }, "on", "off"},
      {{"C", "B", "2"}, none, [&](Station& s) { return b(s.mode.twoPort); }, "off", "on"},
      {{"C", "F", "D"}, none, [&](Station& s) { return b(s.mode.directFilter); }, "off", "on"},
      {{"c", "f", "f"}, none,
       [&](Station& s) { return b(s.mode.fade) + " " + std::to_string(int(s.tx.fadeOffAt)); }, "on 0", "off 43200"},
      {{"C", "F", "G"}, none, [&](Station& s) { return b(s.mode.GridRx); }, "off", "on"},
      {{"C", "F", "H"}, none, [&](Station& s) { return b(s.mode.hfGate); }, "off", "on"},
      {{"C", "F", "j"}, none, [&](Station& s) { return b(s.mode.junk); }, "off", "on"},
      {{"C", "F", "P"}, none, [&](Station& s) { return b(s.mode.fineFilter); }, "off", "on"},
      {{"C", "F", "O"}, dx, [&](Station& s) { return b(s.cfg.otherBcns) + " dx " + b(s.mode.DxMode); },
       "off dx on", "on dx off"},
      {{"C", "W", "E"}, none, [&](Station& s) { return b(s.mode.morseOn); }, "off", "on"},
      {{"C", "W", "E"}, morse, [&](Station& s) { return b(s.mode.morseOn); }, "on", "on"},
      {{"C", "W", "D"}, morse, [&](Station& s) { return b(s.mode.morseOn); }, "on", "off"},
      // FREQ(dx) only while DX mode is on.
      {{"C", "W", "F"}, dx, freq, "off dx on", "on dx on"},
      {{"C", "W", "F"}, none, freq, "off dx off", "off dx off"},
      {{"C", "W", "S", "2", "2", kEnter}, none, wpm, "15", "22"},
      {{"C", "W", "S", kEnter}, none, wpm, "15", "15"},
      {{"C", "W", "S", "x", kEnter}, none, wpm, "15", "15"},
      {{"Z", "3", "0", kEnter}, none,
       [&](Station& s) { return b(s.mode.CycleOn) + " " + std::to_string(int(s.tx.CyclePer)); }, "off 60", "on 30"},
      {{"z"}, [](Station& s) { s.mode.CycleOn = true; }, [&](Station& s) { return b(s.mode.CycleOn); }, "on", "off"},
      {{std::string(1, 14)}, none, [&](Station& s) { return b(s.mode.netcon); }, "off", "on"},
      {{std::string(1, 14)}, [](Station& s) { s.mode.netcon = true; }, [&](Station& s) { return b(s.mode.netcon); },
       "on", "off"},
  };
  for (const auto& c : cases) {
    // A station of its own for each case, not the fixture's, so a switch changed by one case can't
    // alter the starting state of the next.
    test::TestStation ts;
    Station& s = ts.st();
    c.setup(s);
    std::string keys;
    // Control keys such as Enter and character 14 are shown as "^" to keep the trace printable:
    // the speed entry of 22 reads "CWS22^".
    for (const auto& k : c.keys) keys += k.size() == 1 && k[0] >= ' ' ? k : "^";
    SCOPED_TRACE(keys + " from " + c.before);
    // The starting value is checked too; without it, a changed default could make a key that does
    // nothing look as if it worked.
    ASSERT_EQ(c.read(s), c.before);
    for (const auto& k : c.keys) ts.plat().TypeAhead(k);
    ASSERT_TRUE(KeyDispatch(s));
    EXPECT_EQ(ts.plat().InKey(), "");
    EXPECT_EQ(c.read(s), c.after);
  }
}

// The steps share one station, so their order matters: the second J, the second character 14 and
// the second Z each undo what the first one switched on.
TEST_F(CommandsTest, ControlsRedrawTheStatusLinesAndNotesGoOnThePromptLine) {
  Keys({"C", "X"});
  // Transmitting is on by default, so X has just switched it off, and the status line shows that
  // in lower case.
  EXPECT_EQ(Row(24).substr(0, 5), " xmt ");
  Keys({"C", "F", "J"});
  // Rows and columns on the screen count from 1 but substr counts from 0, so offset 25 is column
  // 26.
  EXPECT_EQ(Row(23).substr(25, 7), "| JUNK ");
  const std::string junkNote = "The JUNK filter will slow packet processing.  May be a problem on slow PC's...";
  EXPECT_EQ(Row(25).substr(0, junkNote.size()), junkNote);
  Keys({"C", "F", "J"});  // switching it off says nothing
  EXPECT_EQ(Row(25), std::string(80, ' '));

  Keys({std::string(1, 14)});
  EXPECT_EQ(Row(25), " ***  CAUTION!  NETCON is enabled!  You control ALL POSITS!  (^N to cancel)  ***");
  Keys({std::string(1, 14)});
  EXPECT_EQ(Row(25), std::string(80, ' '));

  Keys({"Z", "4", "5", kEnter});
  EXPECT_EQ(Row(1).substr(59, 20), " Cycling OBJECTS    ");
  // While cycling is on, Z asks for no period: the single key ends it, and the 20 columns of the
  // notice must be blank again.
  Keys({"Z"});
  EXPECT_EQ(Row(1).substr(59, 20), std::string(20, ' '));
}

TEST_F(CommandsTest, EnterOrEscapeAtAnyPromptChangesNothing) {
  // Each list stops with a menu waiting for its next key, at the first level or in a submenu, and
  // the leaving key is then typed there.
  const std::vector<std::vector<std::string>> menus = {
      {"C"}, {"C", "F"}, {"C", "W"}, {"C", "B"}, {"J"}, {"W"}, {"c", "f"}, {"c", "w"}};
  for (const auto& menu : menus) {
    for (const std::string& leave : {kEnter, kEsc}) {
      test::TestStation ts;
      Station& s = ts.st();
      // A known page is set first because the J menu can move to Page::PositsJust; leaving it must
      // keep the page as well as the switches.
      s.pages.Page = Page::Posits;
      const std::string before = Switches(s);
      for (const auto& k : menu) ts.plat().TypeAhead(k);
      ts.plat().TypeAhead(leave);
      ASSERT_TRUE(KeyDispatch(s));
      EXPECT_EQ(ts.plat().InKey(), "");
      // On failure the message gives the menu's depth, its last key and the code of the key that
      // left it.
      EXPECT_EQ(Switches(s), before) << menu.size() << menu.back() << int(leave[0]);
      EXPECT_EQ(s.pages.Page, Page::Posits);
    }
  }
}

TEST_F(CommandsTest, NotBuiltEntriesSayNotAvailableAndWxShowSaysNotYetImplemented) {
  struct Case {
    std::vector<std::string> keys;
    std::string prompt;
  };
  const std::string notYet = " That command is not available yet.";
  // Every entry is built now (INPUTS DF, the last, asks its bearing): the note stays for
  // what comes next.
  const Case cases[] = {
      {{}, notYet},
      {{"W", "S"}, "Not yet implemented.."},
  };
  for (const auto& c : cases) {
    test::TestStation ts;
    for (const auto& k : c.keys) ts.plat().TypeAhead(k);
    // An empty key list stands for calling NotAvailable directly, since no menu key leads to it.
    if (c.keys.empty()) NotAvailable(ts.st());
    else ASSERT_TRUE(KeyDispatch(ts.st()));
    std::string row = ts.st().scr().TextRow(25);
    EXPECT_EQ(row.substr(0, c.prompt.size()), c.prompt) << c.prompt;
    // The rest of the 80 columns must be blank, so that no end of a longer earlier prompt stays
    // behind the note.
    EXPECT_EQ(row.substr(c.prompt.size()), std::string(80 - c.prompt.size(), ' ')) << c.prompt;
  }
}

TEST_F(CommandsTest, DxKeys) {
  // alt-F: H and V choose the band, another key all spots, Escape keeps the choice; the ALL
  // page on view shows it in its title.
  struct Case {
    std::string key;
    int before, after;
  } cases[] = {{"h", 0, 1}, {"V", 1, 2}, {"a", 2, 0}, {kEnter, 1, 0}, {kEsc, 2, 2}};
  for (const auto& c : cases) {
    // The band is set anew for each case, so the cases don't depend on their order. Enter counts
    // as another key and gives 0, while Escape leaves the 2 as it was.
    st().cfg.dxBand = c.before;
    Keys({keys::Ext(33), c.key});
    EXPECT_EQ(st().cfg.dxBand, c.after) << c.key;
  }
  st().mode.DxMode = true;
  // The page has to be on view before the key is pressed, since the check is that choosing a band
  // redraws its title.
  lists::ShowAllBcns(st());
  Keys({keys::Ext(33), "V"});
  EXPECT_EQ(Row(2).substr(59, 17), " VHF spots only! ");

  // alt-A outside DX mode says where the DX mode is; alt-T opens the telemetry page.
  st().mode.DxMode = false;
  Keys({keys::Ext(30)});
  // rfind with position 0 can match only at the start of the row, so this is a test for the
  // beginning of the text.
  EXPECT_EQ(Row(25).rfind(" The DX call areas are shown in DX mode (SETUP, Modes, DX).", 0), 0u);
  Keys({keys::Ext(20)});
  EXPECT_EQ(st().pages.Page, Page::Tlm);
  EXPECT_EQ(Row(2).substr(2, 33), " ZOVA TELEMETRY FOR DEFAULT TITLE");
}

TEST_F(CommandsTest, WxQuerySendsOnePacketLine) {
  auto* tnc = ts_.AttachTnc();
  // With both paths equal, the exact comparison below sees the query line alone.
  st().tx.TncPath = st().tx.UnPath;  // the TNC already holds the path
  Keys({"W", "q"});
  EXPECT_EQ(tnc->TakeWritten(), "?WX?\r");
}

TEST_F(CommandsTest, ShowJustListsTheMatchingPositsEntries) {
  Tables& t = st().tbl;
  t.RecStamp = "151200 ";
  const char syms[] = {'>', '_', '-', 'k', 'W'};
  for (int i = 1; i <= 5; ++i) {
    AddP(st(), Call10("K" + std::to_string(i) + "AB"));
    // Written from column 18, this text puts its "-" at column 44, the symbol's column, so the
    // next put must come after it to replace that character. The symbols make entries 1 and 4
    // mobile, and 2 and 5 weather.
    t.PList[i].put(18, "!******/4012.34N/07456.78W-comment " + std::to_string(i));
    t.PList[i].put(44, std::string(1, syms[i - 1]));
  }
  // Entry 4 gets both a "#" mark and the tracking mark, to show below which of them the list
  // prints.
  t.PMark[4] = -1;
  t.TrackIdx = 4;
  struct Case {
    std::string key;
    std::string filter, title;
    std::vector<int> entries;
  };
  const Case cases[] = {
      {"M", "DoM", "    ONLY Mobile Symbols    ", {1, 4}},
      {"w", "DoW", "    ONLY WEATHER Symbols   ", {2, 5}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    // The case before left the restricted page on view, so the page is set back to show that J
    // opens it.
    st().pages.Page = Page::Posits;
    Keys({"J", c.key});
    EXPECT_EQ(st().pages.Page, Page::PositsJust);
    EXPECT_TRUE(st().unit.restricted);
    EXPECT_EQ(st().unit.filter, c.filter);
    EXPECT_EQ(Row(3).substr(52, 27), c.title);
    EXPECT_EQ(Row(4).substr(0, 8), "UNIT    ");
    int row = 6;
    for (int e : c.entries) EXPECT_EQ(Row(row++), PositsRowText(st(), e)) << e;
    const std::string note = " Just the selected station or object types are shown...";
    // The loop has moved row past the last entry, so with two matches in rows 6 and 7 the note is
    // expected in row 8.
    EXPECT_EQ(Row(row).substr(0, note.size()), note);
    // Under "M" the list holds entries 1 and 4, which puts the tracked entry 4 in row 7.
    if (c.key == "M") {
      EXPECT_EQ(Row(7)[9], 'T') << "the tracked station's mark wins over #";
    }
  }

  // The help pages cover it; the restricted list comes back after them.
  Keys({"?", "x"});
  EXPECT_EQ(st().pages.Page, Page::PositsJust);
  EXPECT_EQ(Row(3).substr(52, 27), "    ONLY WEATHER Symbols   ");
  // The filter is still "DoW" from the last case, so the first row is entry 2 again.
  EXPECT_EQ(Row(6), PositsRowText(st(), 2));

  // Switched off first, so that finding it on afterwards proves that L did it.
  st().mode.fade = false;
  Keys({"J", "L"});
  EXPECT_EQ(st().unit.filter, "DoL");
  EXPECT_TRUE(st().mode.fade) << "the latest-only display fades old reports";
  EXPECT_EQ(Row(3).substr(52, 27), "ONLY LATEST  (within 2 hrs)");
  EXPECT_EQ(Row(6).substr(0, 27), "Feature not yet implemented");
  // Row 7 held entry 5 under the weather filter, so a blank row shows that the old list was
  // cleared.
  EXPECT_EQ(Row(7), std::string(80, ' '));
}

TEST_F(CommandsTest, MapKeysRestrictTheDisplayAndTheSpaceBarEndsIt) {
  struct Case {
    std::vector<std::string> keys;
    bool restricted, star;
    std::string filter, lastCmd;
  };
  // The cases run in order on one station, each from the state the one before left. J keeps the
  // earlier LastCmd: "j", "w" after the space bar leaves " ", and "J", "m" after "*" leaves "*"
  // while ending the star display.
  const Case cases[] = {
      {{"#"}, true, false, "", "#"},
      {{"*"}, true, true, "", "*"},
      {{" "}, false, false, "", " "},
      {{"j", "w"}, true, false, "DoW", " "},
      {{"*"}, true, true, "", "*"},
      {{"J", "m"}, true, false, "DoM", "*"},
      {{"#"}, true, false, "", "#"},
      {{" "}, false, false, "", " "},
  };
  // Set once: on the map J restricts the display in place instead of opening the list page, so the
  // page must still be the map after each case.
  st().pages.Page = Page::Map;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys[0] + (c.keys.size() > 1 ? c.keys[1] : ""));
    Keys(c.keys);
    EXPECT_EQ(st().unit.restricted, c.restricted);
    EXPECT_EQ(st().unit.starMap, c.star);
    EXPECT_EQ(st().unit.filter, c.filter);
    EXPECT_EQ(st().core.LastCmd, c.lastCmd) << "PgUp and PgDn go back to the map";
    EXPECT_EQ(st().pages.Page, Page::Map);
    if (!c.filter.empty()) {
      EXPECT_EQ(Row(2).substr(26, 27), JustTitle(c.filter));
    }
  }
}

TEST(JustTitle, NamesTheFilterOrShowsTheSymbolInTheGap) {
  struct Case {
    std::string filter, title;
  };
  // All four titles are 27 characters wide, so one drawn at the same place covers another
  // completely.
  for (const auto& c : {Case{"DoL", "ONLY LATEST  (within 2 hrs)"}, Case{"DoM", "    ONLY Mobile Symbols    "},
                        Case{"DoW", "    ONLY WEATHER Symbols   "}, Case{"/", "Displaying Just  /  Symbols"}}) {
    EXPECT_EQ(JustTitle(c.filter), c.title);
  }
}

TEST(RowsToggle, SwitchesBetween25And43RowsWhenAccepted) {
  struct RowsCase {
    int accepted, from, to;
    std::string note;
  };
  // Rows43Ok holds the row count the screen accepts. With 43 the toggle goes both ways; with 25
  // the request for 43 rows ends in 25 again, with the low resolution note.
  const RowsCase cases[] = {
      {43, 25, 43, "HIGH RESOLUTION 43 LINE MODE.  Hit any ZOVA command to continue..."},
      {43, 43, 25, "LOW res 25 line mode.  Hit any ZOVA command to continue..."},
      {25, 25, 25, "LOW res 25 line mode.  Hit any ZOVA command to continue..."},
  };
  for (const auto& c : cases) {
    test::TestStation ts;
    Station& st = ts.st();
    st.core.Rows43Ok = c.accepted;
    // The station's row count and the screen's own are set together, since the toggle is expected
    // to keep the two equal.
    st.core.ScrRows = c.from;
    st.scr().SetTextRows(c.from);
    // Text left on the screen beforehand shows that the toggle clears it.
    st.scr().Print(3, 1, "old text");
    RowsToggle(st);
    EXPECT_EQ(st.core.ScrRows, c.to);
    EXPECT_EQ(st.scr().TextRows(), c.to);
    // The cell height goes with the row count: 43 rows of 8 make 344 pixels, 25 rows of 14 make
    // 350. RowPx must follow it.
    EXPECT_EQ(st.scr().CellHeight(), c.to == 43 ? 8 : 14);
    EXPECT_FLOAT_EQ(st.view.RowPx, c.to == 43 ? 8.0f : 14.0f);
    // The note belongs on the last row of the new mode, so it is looked for in row 43 or row 25.
    EXPECT_EQ(st.scr().TextRow(c.to).substr(0, c.note.size()), c.note);
    EXPECT_EQ(st.scr().TextRow(3), std::string(80, ' '));
  }
}


}  // namespace
}  // namespace zova
