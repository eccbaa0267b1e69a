// Key dispatch: one key per main-loop pass. One-character keys go through the command
// table, extended keys (NUL + scan code) through the extended-key table. The tables grow
// as the station's pages and menus are built. With no key waiting, a cursor readout that
// fast keys deferred is drawn.
#include "app/keydispatch.h"

#include "app/listcmds.h"
#include "app/tick.h"
#include "core/basic.h"
#include "app/commands.h"
#include "app/help.h"
#include "core/screen.h"
#include "core/station.h"
#include "core/statusline.h"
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

namespace zova {

namespace {

// A page key remembers its letter, so PgUp and PgDn know which list to scroll.
void PageCommand(Station& st, char letter) { st.core.LastCmd = std::string(1, letter); }

bool OnMap(const Station& st) { return st.tbl.Page == "MAP"; }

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
  if (k == "A") AddObject(st);
  else if (k == "M") MyPositionEntry(st);
  else if (k == "S") SaveMy(st);
  else if (k == "U") UpMy(st);
  else if (k == "D" || k == "H" || k == "P") NotAvailable(st);
}

void OperationsMenu(Station& st) {
  std::string k = Menu(st, "OPERATIONS:  COMM, Digipath, Find, Ping, Query, ReplayTrks, UnprotoVIA");
  if (k == "C") {
    std::string c = Menu(st, "COMMunicate with GPS, WX, DF or TNC port");
    if (c == "T" || c == std::string(1, keys::kEnter)) {
      TncSession(st, "T", "Entering CMD: mode...");
    } else if ((c == "G" && st.cfg.hsp) || (c == "D" && st.cfg.dfUnit)) {
      TncSession(st, "G", "Entering HSP: mode...");
    } else if (c != std::string(1, keys::kEsc)) {
      TermPort2(st);
    }
  } else if (k == "D") {
    DigiPathMenu(st);
  } else if (k == "P") {
    PingCommand(st);
  } else if (k == "Q") {
    QueryCommand(st);
  } else if (k == "U") {
    PathCommand(st);
  } else if (k == "F") {
    FindCommand(st);
  } else if (k == "R") {
    ReplayTrackMemory(st);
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
      FileMenu(st);
      break;
    case 'Q':
      QuitCommand(st);
      break;
    case 'J':
      ShowJustMenu(st);
      break;
    case 'W':
      WxMenu(st);
      break;
    case 'N':
      NotAvailable(st);
      break;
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
      ShowLatest(st, false);
      break;
    case '>':
      // The LATEST page again, with whole records; scrolling keeps the full lines.
      PageCommand(st, 'L');
      ShowLatest(st, true);
      break;
    case 'P':
      PageCommand(st, 'P');
      ShowPosits(st);
      break;
    case 'H':
      PageCommand(st, 'H');
      ShowHeardLog(st);
      break;
    case 'A':
      PageCommand(st, 'A');
      ShowAllBcns(st);
      break;
    case 'D':
      PageCommand(st, 'D');
      ShowDigis(st);
      break;
    case 'V':
      ShowView(st, true);
      break;
    case ' ':
      PageCommand(st, ' ');
      NormalMapDisplay(st);
      BordersOff(st);
      ViewRedraw(st);
      StatusLine(st);
      StatusLine2(st);
      break;
    case 'Y':
      st.view.TiltView = !st.view.TiltView;
      ViewRedraw(st);
      break;
    case '1': case '3': case '5': case '7': case '9':
      ViewRecall(st, k - '0');
      break;
    case '2': case '4': case '6': case '8':
      if (OnMap(st)) {
        float right = k == '6' ? kDigitStep : k == '4' ? -kDigitStep : 0;
        float down = k == '2' ? kDigitStep : k == '8' ? -kDigitStep : 0;
        CursorStep(st, right, down);
      }
      break;
    case keys::kEsc:
      CursorToCentre(st);
      break;
    case keys::kEnter:
      // Enter hooks on the map, and opens the hooked commands of a list page's row.
      if (OnMap(st)) HookAtCursor(st);
      else ListEnter(st);
      break;
    case keys::kTab:
      StatusLine(st);
      break;
    case '+':
      HookStep(st, 1);
      break;
    case '-':
      HookStep(st, -1);
      break;
    case 'G':
      GotoTrack(st);
      break;
    case '?':
      Help(st);
      break;
    case 'M':
      MapCmdsMenu(st);
      break;
    case 'B':
      ShowBltns(st);
      break;
    case 'R':
      ShowMsgs(st);
      break;
    case 'S':
      ComposeMessage(st);
      break;
    case 'T':
      ShowMail(st);
      break;
    case 'E':
      if (OnMsgsPage(st)) EraseOut(st, false);
      break;
    case 'K':
      if (OnMsgsPage(st)) KillOldest(st);
      break;
    default:
      break;
  }
}

void ExtendedKey(Station& st, int scan) {
  if (scan == keys::kCtrlPgDn) scan = kZoomEighthScan;
  // PgUp and PgDn scroll a list page; on the map they zoom, as do Ctrl-PgUp/PgDn and Home.
  if (PageKey(st, scan) || ZoomKey(st, scan)) return;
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
    if (OnMap(st)) CursorStep(st, s.right, s.down);
    else if (s.right == 0) ListRowStep(st, s.down > 0 ? 1 : -1);
    return;
  }
  if (scan == keys::kWindowClose) {
    // The window's close box asks what the quit key asks.
    if (!QuitCommand(st)) st.plat.CloseDeclined();
    return;
  }
  switch (scan) {
    case keys::kEnd:
      ViewHome(st);
      break;
    case keys::kIns:
      HookMove(st);
      break;
    case keys::kF9:
      FitAll(st);
      break;
    case keys::kF1:
      Help(st);
      break;
    case keys::kF7:
      RowsToggle(st);
      break;
    case 30:  // Alt-A
    case 33:  // Alt-F
    case 20:  // Alt-T
      NotAvailable(st);
      break;
    case 31:  // Alt-S
      SetupMenu(st);
      break;
    case 48:  // Alt-B (the scan code of B)
      BeaconTextEntry(st);
      break;
    case 18:  // Alt-E: the bulletins are erased, on their page only
      if (st.tbl.Page == "BLTNS") EraseBltns(st);
      break;
    case keys::kF3:
      MapBrdrs(st, 0.5f);
      break;
    case keys::kF4:
      MapBrdrs(st, 2.0f);
      break;
    case keys::kF6:
      QrtToggle(st);
      break;
    case keys::kF8:
      if (InstantFix(st)) Tick(st);
      break;
    default:
      break;
  }
}

}  // namespace

bool KeyDispatch(Station& st) {
  auto& core = st.core;
  // The pointer comes first, as in the main loop: a click becomes the key taken below.
  PointerStep(st);
  std::string key;
  if (!core.PendKey.empty()) {
    key.swap(core.PendKey);
  } else {
    key = st.plat.InKey();
  }
  if (key.empty()) {
    CursorIdle(st);
    return false;
  }
  core.LastKey = key;
  st.view.keyAt = st.Timer();
  if (key.size() == 1) {
    CommandKey(st, basic::UCase(key)[0]);
  } else if (key.size() == 2 && key[0] == '\0') {
    ExtendedKey(st, static_cast<unsigned char>(key[1]));
  }
  return true;
}

}  // namespace zova
