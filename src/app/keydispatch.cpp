// Key dispatch: one key per main-loop pass. One-character keys go through the command
// table, extended keys (NUL + scan code) through the extended-key table. The tables grow
// as the station's pages and menus are built. With no key waiting, a cursor readout that
// fast keys deferred is drawn.
#include "app/keydispatch.h"

#include <string>
#include <utility>

#include "app/commands.h"
#include "app/help.h"
#include "app/listcmds.h"
#include "app/tick.h"
#include "core/basic.h"
#include "core/screen.h"
#include "core/station.h"
#include "core/statusline.h"
#include "df/bearing.h"
#include "df/phg.h"
#include "df/plots.h"
#include "dx/telemetry.h"
#include "files/filemenu.h"
#include "files/quit.h"
#include "files/replay.h"
#include "files/setup.h"
#include "gps/nmea.h"
#include "lists/hooks.h"
#include "lists/pages.h"
#include "maps/mapmenus.h"
#include "maps/maps.h"
#include "maps/plot.h"
#include "maps/view.h"
#include "messaging/bulletins.h"
#include "messaging/outgoing.h"
#include "messaging/pages.h"
#include "platform/keys.h"
#include "receive/receive.h"
#include "tnc/terminals.h"
#include "transmit/objects.h"
#include "transmit/posit.h"
#include "transmit/scheduler.h"
#include "transmit/send.h"
#include "wx/weather.h"

namespace zova::app {

namespace {

// A page key remembers its letter, so PgUp and PgDn know which list to scroll.
void PageCommand(Station& st, char letter) { st.core.LastCmd = std::string(1, letter); }

bool OnMap(const Station& st) { return st.pages.Page == Page::Map; }

// Cursor steps in screen pixels: 5 for an arrow, 20 for a keypad digit (and for a shifted
// arrow, which the keypad gives as its digit).
constexpr float kArrowStep = 5, kDigitStep = 20;

// The help page (and the symbol chart from it), then back to the page the operator was on.
void Help(Station& st) {
  HelpPage(st);
  PageAgain(st);
}

void InputsMenu(Station& st) {
  std::string k = Menu(st, "INPUTS:  AddOBJ, DF, Heading, My-pos, PwrHtGain, Save-my, Up-my");
  if (k == "A") transmit::AddObject(st);
  else if (k == "M") transmit::MyPositionEntry(st);
  else if (k == "S") transmit::SaveMy(st);
  else if (k == "U") transmit::UpMy(st);
  else if (k == "D") df::OwnDfEntry(st);
  else if (k == "H") df::HdgEntry(st);
  else if (k == "P") df::OwnPhgEntry(st);
}

void OperationsMenu(Station& st) {
  std::string k = Menu(st, "OPERATIONS:  COMM, Digipath, Find, Ping, Query, ReplayTrks, UnprotoVIA");
  if (k == "C") {
    std::string c = Menu(st, "COMMunicate with GPS, WX, DF or TNC port");
    if (c == "T" || c == std::string(1, keys::kEnter)) {
      receive::TncSession(st, "T", "Entering CMD: mode...");
    } else if ((c == "G" && st.cfg.hsp) || (c == "D" && st.cfg.dfsp)) {
      receive::TncSession(st, "G", "Entering HSP: mode...");
    } else if (c != std::string(1, keys::kEsc)) {
      tnc::TermPort2(st);
    }
  } else if (k == "D") {
    transmit::DigiPathMenu(st);
  } else if (k == "P") {
    transmit::PingCommand(st);
  } else if (k == "Q") {
    transmit::QueryCommand(st);
  } else if (k == "U") {
    transmit::PathCommand(st);
  } else if (k == "F") {
    lists::FindCommand(st);
  } else if (k == "R") {
    files::ReplayTrackMemory(st);
  }
}

void CommandKey(Station& st, char k) {
  // XMT's "send now" holds only while X is the command in use.
  if (k != 'X') st.tx.XmitNow = false;
  switch (k) {
    case 'X':
      XmtMenu(st);
      break;
    case 'I':
      InputsMenu(st);
      break;
    case 'O':
      OperationsMenu(st);
      break;
    case 'U':
      PathWithHelp(st);
      break;
    case 'C':
      ControlsMenu(st);
      break;
    case 'F':
      files::FileMenu(st);
      break;
    case 'Q':
      files::QuitCommand(st);
      break;
    case 'J':
      ShowJustMenu(st);
      break;
    case 'W':
      WxMenu(st);
      break;
    case 'N': {
      const int i = wx::WxNext(st);
      if (i >= 0) lists::HookShow(st, i);
      break;
    }
    case 'Z':
      CycleToggle(st);
      break;
    case '#':
    case '*':
      PageCommand(st, k);
      MarkedMap(st, k == '*');
      break;
    case 14:  // Ctrl-N
      NetconToggle(st);
      break;
    case 'L':
      PageCommand(st, 'L');
      lists::ShowLatest(st, false);
      break;
    case '>':
      // The LATEST page again, with whole records; scrolling keeps the full lines.
      PageCommand(st, 'L');
      lists::ShowLatest(st, true);
      break;
    case 'P':
      PageCommand(st, 'P');
      lists::ShowPosits(st);
      break;
    case 'H':
      PageCommand(st, 'H');
      lists::ShowHeardLog(st);
      break;
    case 'A':
      PageCommand(st, 'A');
      lists::ShowAllBcns(st);
      break;
    case 'D':
      PageCommand(st, 'D');
      lists::ShowDigis(st);
      break;
    case 'V':
      lists::ShowView(st, true);
      break;
    case ' ':
      PageCommand(st, ' ');
      NormalMapDisplay(st);
      maps::BordersOff(st);
      maps::ViewRedraw(st);
      StatusLine(st);
      StatusLine2(st);
      break;
    case 'Y':
      st.view.TiltView = !st.view.TiltView;
      maps::ViewRedraw(st);
      break;
    case '1': case '3': case '5': case '7': case '9':
      maps::ViewRecall(st, k - '0');
      break;
    case '2': case '4': case '6': case '8':
      if (OnMap(st)) {
        float right = k == '6' ? kDigitStep : k == '4' ? -kDigitStep : 0;
        float down = k == '2' ? kDigitStep : k == '8' ? -kDigitStep : 0;
        maps::CursorStep(st, right, down);
      }
      break;
    case keys::kEsc:
      maps::CursorToCentre(st);
      break;
    case keys::kEnter:
      // Enter hooks on the map, and opens the hooked commands of a list page's row.
      if (OnMap(st)) lists::HookAtCursor(st);
      else ListEnter(st);
      break;
    case keys::kTab:
      StatusLine(st);
      break;
    case '+':
      lists::HookStep(st, 1);
      break;
    case '-':
      lists::HookStep(st, -1);
      break;
    case 'G':
      lists::GotoTrack(st);
      break;
    case '?':
      Help(st);
      break;
    case 'M':
      maps::MapCmdsMenu(st);
      break;
    case 'B':
      messaging::ShowBltns(st);
      break;
    case 'R':
      messaging::ShowMsgs(st);
      break;
    case 'S':
      messaging::ComposeMessage(st);
      break;
    case 'T':
      messaging::ShowMail(st);
      break;
    case 'E':
      if (messaging::OnMsgsPage(st)) messaging::EraseOut(st, false);
      break;
    case 'K':
      if (messaging::OnMsgsPage(st)) messaging::KillOldest(st);
      break;
    default:
      break;
  }
}

void ExtendedKey(Station& st, int scan) {
  if (scan == keys::kCtrlPgDn) scan = maps::kZoomEighthScan;
  // PgUp and PgDn scroll a list page; on the map they zoom, as do Ctrl-PgUp/PgDn and Home.
  if (lists::PageKey(st, scan) || maps::ZoomKey(st, scan)) return;
  struct Step {
    int scan;
    float right, down;
  };
  static constexpr Step kSteps[] = {
      {keys::kUp, 0, -kArrowStep},          {keys::kDown, 0, kArrowStep},
      {keys::kLeft, -kArrowStep, 0},        {keys::kRight, kArrowStep, 0},
      {keys::kShiftUp, 0, -kDigitStep},     {keys::kShiftDown, 0, kDigitStep},
      {keys::kShiftLeft, -kDigitStep, 0},   {keys::kShiftRight, kDigitStep, 0},
  };
  for (const auto& s : kSteps) {
    if (s.scan != scan) continue;
    if (OnMap(st)) maps::CursorStep(st, s.right, s.down);
    else if (s.right == 0) lists::ListRowStep(st, s.down > 0 ? 1 : -1);
    return;
  }
  if (scan == keys::kWindowClose) {
    // The window's close box asks what the quit key asks.
    if (!files::QuitCommand(st)) st.plat.CloseDeclined();
    return;
  }
  switch (scan) {
    case keys::kEnd:
      maps::ViewHome(st);
      break;
    case keys::kIns:
      HookMove(st);
      break;
    case keys::kF9:
      maps::FitAll(st);
      break;
    case keys::kF1:
      Help(st);
      break;
    case keys::kF7:
      RowsToggle(st);
      break;
    case 30:  // Alt-A
      DxCallAreas(st);
      break;
    case 33:  // Alt-F
      DxFilterKey(st);
      break;
    case 20:  // Alt-T
      dx::TlmPage(st, true);
      break;
    case 31:  // Alt-S
      files::SetupMenu(st);
      break;
    case 48:  // Alt-B (the scan code of B)
      transmit::BeaconTextEntry(st);
      break;
    case 18:  // Alt-E: the bulletins are erased, on their page only
      if (st.pages.Page == Page::Bltns) messaging::EraseBltns(st);
      break;
    case keys::kF3:
      maps::MapBrdrs(st, 0.5f);
      break;
    case keys::kF4:
      maps::MapBrdrs(st, 2.0f);
      break;
    case keys::kF5:
      if (OnMap(st)) df::FadePoint(st);
      break;
    case keys::kF6:
      gps::QrtToggle(st);
      break;
    case keys::kF8:
      if (gps::InstantFix(st)) Tick(st);
      break;
    default:
      break;
  }
}

}  // namespace

bool KeyDispatch(Station& st) {
  auto& core = st.core;
  // The pointer comes first, as in the main loop: a click becomes the key taken below.
  maps::PointerStep(st);
  std::string key;
  int clickRow = 0;  // the Enter is a window click on this text row
  if (!core.PendKey.empty()) {
    key.swap(core.PendKey);
    clickRow = std::exchange(st.view.clickRow, 0);
  } else {
    key = st.plat.InKey();
  }
  if (key.empty()) {
    maps::CursorIdle(st);
    return false;
  }
  core.LastKey = key;
  st.view.keyAt = st.Timer();
  if (clickRow > 0 && key == std::string(1, keys::kEnter) && !OnMap(st) && ListClick(st, clickRow)) return true;
  if (key.size() == 1) {
    CommandKey(st, basic::UCase(key)[0]);
  } else if (key.size() == 2 && key[0] == '\0') {
    ExtendedKey(st, static_cast<unsigned char>(key[1]));
  }
  return true;
}

}  // namespace zova::app
