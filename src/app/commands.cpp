// The CONTROLS, FILTERS, CW COMMANDS, SHOW JUST and WX cmds menus, the object cycle and
// NETCON switches, the marked-only maps and the path help. Each menu is one prompt line
// answered by one key; a key the menu does not list (Enter and Escape among them) leaves
// everything as it was.
#include "app/commands.h"

#include <string>
#include <vector>

#include "core/basic.h"
#include "core/screen.h"
#include "core/station.h"
#include "core/statusline.h"
#include "dx/cluster.h"
#include "dx/prefix.h"
#include "geo/projection.h"
#include "lists/pages.h"
#include "maps/mapmenus.h"
#include "maps/view.h"
#include "symbols/menus.h"
#include "symbols/units.h"
#include "transmit/scheduler.h"
#include "transmit/send.h"
#include "wx/alarm.h"
#include "wx/nws.h"
#include "wx/weather.h"

namespace zova::app {

namespace {

// A one-line note on the prompt line.
void Note(Station& st, const std::string& text, int colour = 14) {
  // The row is cleared first, so that a note shorter than the text before it leaves no tail of
  // that text behind.
  const int row = PromptRow(st);
  ClearRow(st, row);
  PrintAt(st, row, 1, text, colour, 0);
}

void StatusLines(Station& st) {
  StatusLine(st);
  StatusLine2(st);
}

void MapAgain(Station& st) {
  // The map comes first and the status lines after it, so that they end up on top of the drawing.
  maps::ViewRedraw(st);
  StatusLines(st);
}

}  // namespace

void ControlsMenu(Station& st) {
  const std::string k = Menu(st, "CONTROLS:  Bands>,  DR,  Filters>,  K/m,  Log,  Xmt,  Uplnks,  cW");
  auto& m = st.mode;
  if (k == "B") transmit::BandMenu(st);
  else if (k == "D") m.deadReckoning = !m.deadReckoning;
  else if (k == "F") FiltersMenu(st);
  else if (k == "K") st.view.Metric = !st.view.Metric;
  else if (k == "L") m.logging = !m.logging;
  else if (k == "X") st.tx.XmitOn = !st.tx.XmitOn;
  else if (k == "U") m.uplinks = !m.uplinks;
  else if (k == "W") CwMenu(st);
  // Reached for every key. FiltersMenu and CwMenu do not draw the status lines themselves, so a
  // caller that enters them directly has to do it.
  StatusLines(st);
}

void FiltersMenu(Station& st) {
  const std::string k =
      Menu(st, "FILTERS:  Direct, Fade-to-gray, GdSq, HFgate, Junk, PosFltr, Other/BCNS");
  auto& m = st.mode;
  if (k == "D") {
    m.directFilter = !m.directFilter;
  } else if (k == "F") {
    m.fade = !m.fade;
    // Fading comes back by itself a while after it was switched off.
    if (!m.fade) st.tx.fadeOffAt = st.Timer();
  } else if (k == "G") {
    m.GridRx = !m.GridRx;
  } else if (k == "H") {
    m.hfGate = !m.hfGate;
  } else if (k == "J") {
    m.junk = !m.junk;
    if (m.junk) Note(st, "The JUNK filter will slow packet processing.  May be a problem on slow PC's...");
  } else if (k == "P") {
    m.fineFilter = !m.fineFilter;
  } else if (k == "O") {
    st.cfg.otherBcns = !st.cfg.otherBcns;
    // DX mode ends whichever way otherBcns goes: pressing O twice restores otherBcns but not
    // DxMode. After that F in CwMenu does nothing and DxCallAreas shows only its note.
    m.DxMode = false;
  }
}

void CwMenu(Station& st) {
  const std::string k = Menu(st, "CW COMMANDS:  Enable,  Disable,  FREQ(dx), Setspeed, Test");
  if (k == "E") {
    st.mode.morseOn = true;
  } else if (k == "D") {
    st.mode.morseOn = false;
  } else if (k == "F") {
    // The frequency announcement belongs to the DX-cluster spots.
    if (st.mode.DxMode) st.cfg.morseFreq = !st.cfg.morseFreq;
  } else if (k == "T") {
    transmit::MorseTest(st);
  } else if (k == "S") {
    const std::string reply = basic::LTrim(Prompt(st, "Speed in WPM ", 3));
    // The fraction is dropped before the test: 12.7 gives 12, while 0.5 gives 0 and is refused. An
    // empty, zero or negative reply keeps the old speed.
    const int wpm = static_cast<int>(basic::Val(reply));
    if (!reply.empty() && wpm > 0) st.cfg.morseWpm = wpm;
  }
}

void ShowJustMenu(Station& st) {
  const std::string k = Menu(st, "SHOW JUST:  Latest, Mobiles, WX or Symbol");
  std::string filter;
  if (k == "L") {
    filter = "DoL";
    st.mode.fade = true;  // "latest" is what has not faded to grey
  } else if (k == "M") {
    filter = "DoM";
  } else if (k == "W") {
    filter = "DoW";
  } else if (k == "S") {
    filter = symbols::SymbolMenu(st);
  }
  // An unlisted key and an empty answer from SymbolMenu both end here, before st.unit is touched,
  // so an earlier restriction stays in force.
  if (filter.empty()) return;
  auto& u = st.unit;
  // The three fields are set together: starMap may still be on from MarkedMap and has to go off
  // when a class filter takes over.
  u.restricted = true;
  u.filter = filter;
  u.starMap = false;
  if (st.pages.Page == Page::Posits || st.pages.Page == Page::PositsJust) {
    lists::ShowPositsJust(st);
  } else {
    MapAgain(st);
    // Written after the redraw, which would otherwise cover the title.
    PrintAt(st, 2, 27, lists::JustTitle(filter), 14, 0);
  }
}

void CycleToggle(Station& st) {
  auto& m = st.mode;
  if (m.CycleOn) {
    m.CycleOn = false;
    StatusBox(st, "", 0);
    return;
  }
  const std::string reply = basic::LTrim(Prompt(st, "Enter cycle period ", 6));
  const double period = basic::Val(reply);
  // An empty, zero or negative reply does not cancel: the cycle still starts, with the period it
  // had before.
  if (!reply.empty() && period > 0) st.tx.CyclePer = period;
  m.CycleOn = true;
  st.tx.cycleAt = st.Timer();
  StatusBox(st, " Cycling OBJECTS", 13);
}

void WxMenu(Station& st) {
  const std::string k =
      Menu(st, "WX cmds:  Alarms, EnterWX, GetNWSsites, LoadWXfile, Query, ShowNWSsites");
  if (k == "A") {
    wx::WxAlarmMenu(st);
  } else if (k == "E") {
    wx::WxEntry(st);
    wx::WxShow(st, 0);
    if (st.pages.Page == Page::Map) symbols::DrawUnitEntry(st, 0, 0);
  } else if (k == "G" || k == "L") {
    // Kept because either reader may change the range. The exact comparison below is enough, since
    // an untouched value equals its copy: 64 before and after redraws only the units, 64 before
    // and 128 after redraws the whole map.
    const float range = st.view.Range;
    if (k == "G") wx::NwsLoad(st);
    else wx::NwsParse(st);
    // Every unit again; a map range the NWS area changed needs the whole map.
    if (st.pages.Page != Page::Map || st.view.Range != range) PageAgain(st);
    else symbols::DrawAllUnits(st);
  } else if (k == "Q") {
    transmit::SendPacket(st, "?WX?", st.tx.UnPath);
  } else if (k == "S") {
    Note(st, "Not yet implemented..");
  }
}

void DxCallAreas(Station& st) {
  if (!st.mode.DxMode) {
    Note(st, " The DX call areas are shown in DX mode (SETUP, Modes, DX).");
    return;
  }
  if (st.pages.Page != Page::Map) MapAgain(st);
  dx::DxAll(st);
}

void DxFilterKey(Station& st) {
  dx::DxFilterMenu(st);
  if (st.pages.Page == Page::AllBcns) lists::ShowAllBcns(st);
  else ClearRow(st, PromptRow(st));
}

void NetconToggle(Station& st) {
  st.mode.netcon = !st.mode.netcon;
  if (st.mode.netcon)
    Note(st, " ***  CAUTION!  NETCON is enabled!  You control ALL POSITS!  (^N to cancel)  ***", 12);
  else
    ClearRow(st, PromptRow(st));
}

void MarkedMap(Station& st, bool star) {
  auto& u = st.unit;
  // Restricted with an empty filter is what tells a marked map from a SHOW JUST one, and starMap
  // then tells "*" from "#".
  u.restricted = true;
  u.filter.clear();
  u.starMap = star;
  maps::BordersOff(st);
  MapAgain(st);
}

void NormalMapDisplay(Station& st) {
  // Undoes what MarkedMap and ShowJustMenu set but draws nothing, so the caller has to redraw for
  // the change to be seen.
  auto& u = st.unit;
  u.restricted = false;
  u.filter.clear();
  u.starMap = false;
}

bool ShowPathHelp(Station& st) {
  std::vector<std::string> lines;
  // Read before the screen is cleared, so that a failed read leaves the page on view intact.
  if (!st.plat.dir().ReadLines("SYSTEM\\UNPROTO.sys", lines).ok()) return false;
  st.scr().Cls();
  // Row 1 keeps the status message, the rows under the text the status lines and prompt.
  const int last = st.core.ScrRows - 3;
  int row = 2;
  for (const std::string& line : lines) {
    // Text too long for the screen is cut off: with 25 rows the last one used is 22, which leaves
    // room for 21 lines; with 43 rows it is 40, for 39 lines.
    if (row > last) break;
    PrintAt(st, row++, 1, basic::Left(line, 80), 15, 0);
  }
  return true;
}

void PageAgain(Station& st) {
  if (st.pages.Page == Page::PositsJust) lists::ShowPositsJust(st);
  else if (lists::IsListPage(st)) lists::RedrawPage(st);
  else MapAgain(st);
}

void PathWithHelp(Station& st) {
  const Page page = st.pages.Page;
  // Without the help nothing has covered the page, so the path is asked for and no redraw follows.
  if (!ShowPathHelp(st)) {
    transmit::PathCommand(st);
    return;
  }
  transmit::PathCommand(st);
  // Put back before PageAgain, which chooses what to draw from this field.
  st.pages.Page = page;
  PageAgain(st);
}

void RowsToggle(Station& st) {
  auto& c = st.core;
  auto& scr = st.scr();
  // Back to the graphics mode of the display kind, with the new text layout over it.
  if (c.Display == "VGA") {
    scr.SetMode(platform::ScreenMode::Ega350);
    scr.SetPalette(6, 6);
  } else {
    scr.SetMode(c.MonoCga ? platform::ScreenMode::Mono200 : platform::ScreenMode::Ega200);
  }
  // Tested after SetMode, because Height() has to be that of the mode just set. From 43 rows the
  // result is 25; from 25 it is 43 only if Rows43Ok allows it and the mode has at least 350 lines,
  // so a 200-line mode stays at 25.
  const bool tall = c.ScrRows != 43 && c.Rows43Ok == 43 && scr.Height() >= 350;
  c.ScrRows = tall ? 43 : 25;
  scr.SetTextRows(c.ScrRows);
  // Follows the new ScrRows, since the view geometry has to match the new text layout.
  geo::SetViewGeometry(st);
  PrintAt(st, c.ScrRows, 1,
          tall ? "HIGH RESOLUTION 43 LINE MODE.  Hit any ZOVA command to continue..."
               : "LOW res 25 line mode.  Hit any ZOVA command to continue...",
          14, 0);
}

}  // namespace zova::app
