// The SETUP menus.
#include "files/setup.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/basic.h"
#include "core/screen.h"
#include "core/station.h"
#include "core/statusline.h"
#include "files/config.h"
#include "geo/geometry.h"
#include "geo/projection.h"
#include "gps/nmea.h"
#include "lists/hooks.h"
#include "maps/maps.h"
#include "maps/view.h"
#include "platform/keys.h"
#include "tnc/tncinit.h"
#include "transmit/posit.h"
#include "transmit/send.h"

namespace zova::files {

namespace {

// A reply on the prompt line, blanks round it dropped.
std::string Ask(Station& st, const std::string& question, size_t maxLen = 20) {
  // Because of the trimming, a reply of blanks only counts as empty for the callers.
  return basic::RTrim(basic::LTrim(Prompt(st, question, maxLen)));
}

// A number reply; false (value kept) for an empty or unreadable one.
bool AskNumber(Station& st, const std::string& question, double& out) {
  // out is written only on success, so a caller can load it with a default first, as the duty
  // cycle question does with 33. Infinity and NaN are turned away because callers convert the
  // value to int.
  std::string r = Ask(st, question);
  if (r.empty()) return false;
  double v = basic::Val(r);
  if (!std::isfinite(v)) return false;
  out = v;
  return true;
}

void Redraw(Station& st) {
  maps::ViewRedraw(st);  // the map with its cursor readout, as the space bar draws it
  StatusLine(st);
  StatusLine2(st);
}

// The help text of a SYSTEM file on the screen, as the path help shows its own.
void ShowSysFile(Station& st, const std::string& name) {
  std::vector<std::string> lines;
  // A missing file leaves before the screen is cleared, so the caller's menu still appears over
  // the old picture.
  if (!st.plat.dir().ReadLines(name, lines).ok()) return;
  st.scr().Cls();
  // With 25 rows the text stops at row 22, which leaves the bottom rows free for the menu that
  // follows. Longer files are cut there.
  const int last = st.core.ScrRows - 3;
  int row = 2;
  for (const std::string& line : lines) {
    if (row > last) break;
    PrintAt(st, row++, 1, basic::Left(line, 80));
  }
}

// The help text may have replaced the map, so both ways out go through Redraw.
void WideCommand(Station& st) {
  ShowSysFile(st, "SYSTEM\\WIDE.sys");
  std::string k = Menu(st, "Hit  W  to set wide,  R  to set RELAY,  hit ENTER to abort...");
  std::string alias = st.cfg.DigiAlias;
  if (k == "W") alias = "WIDE";
  else if (k == "R") alias = "RELAY";
  else {
    Redraw(st);
    return;
  }
  // This overrides either choice, W or R, on an HF band. ENTER has already returned above.
  if (st.mode.HfBand) alias = "ECHO";  // HF stations echo, they do not relay
  // The own record and the TNC are touched only when the alias really changes; choosing the
  // current one again just redraws.
  if (alias != st.cfg.DigiAlias) {
    st.cfg.DigiAlias = alias;
    if (alias == "WIDE") st.tbl.PList[0].putField(45, 80, "WIDE (manual) ");
    tnc::InitTnc(st);
  }
  Redraw(st);
}

// The screen modes the "EGA" entry tries: 2 (640x200, two colours), 8 (640x200, 16
// colours), 9 (640x350, 16 colours).
void ScreenModeTest(Station& st) {
  // Mode, Display, MonoCga and VScale must change together, because DosShell picks the mode to
  // return to from Display and MonoCga. Any other reply returns with the screen as it was.
  std::string r = Ask(st, "CRASH TEST other BASIC screen modes (2,8,9,?), ENTER to abort", 2);
  auto& scr = st.scr();
  auto& c = st.core;
  if (r == "2") {
    scr.SetMode(platform::ScreenMode::Mono200);
    c.Display = "CGA";
    c.MonoCga = true;
    // 200 / 350 = 0.5714: the height of a 200-line screen against the 350-line one, whose scale is
    // 1.
    c.VScale = 0.5714f;
  } else if (r == "8") {
    scr.SetMode(platform::ScreenMode::Ega200);
    c.Display = "EGA";
    c.MonoCga = false;
    c.VScale = 0.5714f;
  } else if (r == "9") {
    scr.SetMode(platform::ScreenMode::Ega350);
    scr.SetPalette(6, 6);
    c.Display = "VGA";
    c.MonoCga = false;
    c.VScale = 1;
  } else {
    return;
  }
  // Each new mode starts at 25 rows, and the geometry is worked out again before the redraw that
  // relies on it.
  scr.SetTextRows(25);
  c.ScrRows = 25;
  geo::SetViewGeometry(st);
  Redraw(st);
}

}  // namespace

// Builds "^" plus a heading mark and a power mark. Heading 123 gives 12, past '9', so 7 is added
// to reach the letters: 'C'. Power 100 gives the root of 10, cut to 3: '3'. The result is "^C3".
std::string MscatMarks(double heading, double power) {
  // The clamp keeps the tens within 0 to 35, that is '0' to '9' and then 'A' to 'Z'. A heading of
  // 360 is held at 359 and gives 'Z', not '0'.
  int h = 48 + static_cast<int>(std::clamp(heading, 0.0, 359.0) / 10);
  if (h > '9') h += 7;
  // Negative power counts as 0, and from 810 upward the mark stays at '9'.
  int p = 48 + static_cast<int>(std::floor(std::sqrt(std::max(0.0, power) / 10)));
  p = std::min(p, static_cast<int>('9'));
  return std::string("^") + static_cast<char>(h) + static_cast<char>(p);
}

// PosRate takes its way of asking as a parameter; here it gets the trimmed prompt of this menu. An
// unknown reply does nothing.
void SetupMenu(Station& st) {
  std::string k = Menu(st, "SETUP:  GPS..., Modes..., Other..., POSrate, SAVE, TNC, Wide");
  if (k == "T") {
    tnc::InitTnc(st);
  } else if (k == "P") {
    PosRate(st, [&](const std::string& q) { return Ask(st, q); });
  } else if (k == "S") {
    SaveConfig(st);
  } else if (k == "O") {
    OtherSetupMenu(st);
  } else if (k == "M") {
    ModesMenu(st);
  } else if (k == "G") {
    GpsOptionsMenu(st);
  } else if (k == "W") {
    WideCommand(st);
  }
}

// Recognised commands fall through to the status lines at the end, even when a number was refused
// and the old value kept. An unknown reply returns without drawing them.
void OtherSetupMenu(Station& st) {
  auto& c = st.cfg;
  std::string k = Menu(st, "OTHER SETUP:  Avg-gnd-lvl, Beeps, DFSP, EGA, Game, MagVar, ScrnSavr,  Zone");
  double v = 0;
  if (k == "A") {
    if (AskNumber(st, "Enter your average ground level above sea level in Feet", v)) c.groundLevel = v;
  } else if (k == "B") {
    c.beepsOff = !c.beepsOff;
  } else if (k == "D") {
    c.dfsp = !c.dfsp;
  } else if (k == "E") {
    ScreenModeTest(st);
  } else if (k == "G") {
    st.mode.GameMode = !st.mode.GameMode;
    // The move counters are cleared on entering game mode only, so they keep their values after it
    // is switched off.
    if (st.mode.GameMode) st.tx.gameMoves = st.tx.gameHisMoves = 0;
    tnc::InitTnc(st);
  } else if (k == "M") {
    // Fix drops the fraction toward zero, so -12.7 is stored as -12. Exactly 180 either way is
    // accepted, and the note below appears whether or not the number was.
    if (AskNumber(st, "Enter your magnetic variation in degrees (W is -)", v) && std::fabs(v) <= 180)
      c.magVar = basic::Fix(v);
    const int row = PromptRow(st);
    PrintAt(st, row, 1, "MagVar only corrects Magnetic DF BEAM HEADINGS to TRUE.  All ZOVA is TRUE!", 14, 0);
  } else if (k == "S") {
    c.screenSaver = !c.screenSaver;
  } else if (k == "Z") {
    // The limits themselves are refused: 12 and -12 leave the zone unchanged, while -11.9 passes
    // and is stored as -11.
    if (AskNumber(st, "Enter new time zone (-5 = EST)", v) && v > -12 && v < 12)
      c.timeZone = static_cast<int>(basic::Fix(v));
  } else {
    return;
  }
  StatusLine(st);
  StatusLine2(st);
}

// Most keys toggle their mode, while O and P only switch a device on. The modes are changed here,
// and the status lines are mostly left to ModesMenu.
void ModeKey(Station& st, char k) {
  auto& m = st.mode;
  auto& c = st.cfg;
  auto& v = st.view;
  auto& t = st.tbl;
  switch (k) {
    case 'A':
      m.AmtorMode = !m.AmtorMode;
      break;
    case 'N':
      m.AltNet = !m.AltNet;
      tnc::InitTnc(st);
      break;
    case 'D':
      m.DxMode = !m.DxMode;
      // The spot-listing store lives in the LPath rows while DX mode is on; it starts empty,
      // and its rows are blanked when the rows go back to the packet headers.
      for (int i = 1; !m.DxMode && i <= std::min(st.dx.listCnt, kListSize - 1); ++i) t.LPath[i].clear();
      // Reset only after the loop above, which needs the old count to know how many rows to blank.
      st.dx.listCnt = 0;
      st.dx.listNewAt = -1;
      if (m.DxMode) {
        m.morseOn = true;
        c.otherBcns = true;
        v.CenLat = 15;
        v.CenLon = 0;
        v.Range = 8192;
      } else {
        m.morseOn = false;
        c.otherBcns = false;
        v.CenLat = v.HomeView.lat;
        v.CenLon = v.HomeView.lon;
        // A home view without a positive range would give an unusable scale, so the wide DX range
        // stands in for it.
        v.Range = v.HomeView.range > 0 ? v.HomeView.range : 8192;
        const int lc = std::min(t.LCnt, kListSize - 1);
        for (int i = 1; i <= lc; ++i) t.LPath[i].setCol(1, ' ');
      }
      Redraw(st);
      break;
    case 'G':
      m.GridMode = !m.GridMode;
      // Grid reception and the other beacons follow the mode both ways, so switching it off also
      // clears them, whatever they were before.
      m.GridRx = m.GridMode;
      c.otherBcns = m.GridMode;
      if (m.GridMode) lists::HookShow(st, 0);
      tnc::InitTnc(st);
      transmit::GridPositSwitch(st, m.GridMode);
      break;
    case 'I':
      m.IgnoreMode = !m.IgnoreMode;
      if (m.IgnoreMode) {
        m.DxMode = false;
        c.otherBcns = false;
      }
      tnc::InitTnc(st);
      StatusLine2(st);
      break;
    case 'V':
      // NetRole holds one value, so slave (-1) and master (1) exclude each other: V pressed while
      // master goes straight to -1, and a second V returns to 0.
      m.NetRole = m.NetRole == -1 ? 0 : -1;
      break;
    case 'M':
      m.NetRole = m.NetRole == 1 ? 0 : 1;
      break;
    case 'S':
      m.SpaceMode = !m.SpaceMode;
      tnc::InitTnc(st);
      break;
    case 'T': {
      m.MscatMode = !m.MscatMode;
      // Switching the mode off asks nothing and stops here; the path and marks set on entry are
      // not put back.
      if (!m.MscatMode) break;
      // These are the values an empty reply leaves: heading 0 and power 0 give the marks "^00".
      double heading = 0, power = 0, duty = 33;
      AskNumber(st, "Enter beam heading", heading);
      AskNumber(st, "Enter transmitter power", power);
      AskNumber(st, "Enter XMT duty cycle in percent (33)", duty);
      // Out of range falls back to 33, so 0.5 becomes 33, while 50.7 is cut to 50.
      st.tx.mscatDuty = duty >= 1 && duty <= 100 ? static_cast<int>(duty) : 33;
      t.LList[0].put(26, MscatMarks(heading, power));
      // The path is emptied before PathSync and InitTnc run, so that both work from the new value.
      st.tx.UnPath = "";
      transmit::PathSync(st);
      tnc::InitTnc(st);
      break;
    }
    case 'O':
      c.otherDevice = true;
      break;
    case 'P':
      c.posDevice = true;
      break;
    default:
      break;
  }
  PrintAt(st, 2, 54, std::string(25, ' '));
}

void ModesMenu(Station& st) {
  std::string k = Menu(st, "MODES:  Amtor, altNet, DX, Grid-sq, Ignore, Master, slaVe, Space, mscaT");
  // ModeKey is given the first character, so an empty reply has to be stopped here.
  if (k.size() != 1) return;
  ModeKey(st, k[0]);
  StatusLine(st);
  StatusLine2(st);
}

// ARNAV, Klynas, HSP, SPM and Timesync are only ever switched on here; DGPS, GGA, NMEAlog and
// Off-GPS toggle.
void GpsOptionsMenu(Station& st) {
  auto& c = st.cfg;
  std::string k = Menu(st, "GPS OPTNS:  ARNAV, DGPS, GGA, HSP, Klynas, NMEAlog, Off-GPS, SPM, Timesync");
  if (k == "A") {
    c.arnav = true;
  } else if (k == "D") {
    c.dgps = !c.dgps;
  } else if (k == "G") {
    st.gps.GgaOnly = !st.gps.GgaOnly;
  } else if (k == "K") {
    c.klynas = true;
  } else if (k == "T") {
    st.gps.TimeLock = true;
  } else if (k == "H" || k == "S") {
    // The GPS shares the TNC's port: through the HSP switch, or sending on its own line.
    if (k == "H") c.hsp = true;
    else c.spm = true;
    // Both choices need the same follow-up. The status lines are drawn before the periods dialog
    // so that they already show the new settings, and the early return keeps them from being drawn
    // again after it.
    c.gpsOnTnc = true;
    st.tx.MovePer = 180;
    StatusLine(st);
    StatusLine2(st);
    gps::GpsPeriodsDialog(st);
    return;
  } else if (k == "O") {
    c.port2Off = !c.port2Off;
  } else if (k == "N") {
    gps::NmeaLogSwitch(st, !st.tx.NmeaLog);
  } else {
    return;
  }
  StatusLine(st);
  StatusLine2(st);
}

}  // namespace zova::files
