// Start-up sequence, the hooks and the main loop.
#include "app/startup.h"

#include <cmath>
#include <new>

#include "app/keydispatch.h"
#include "app/tick.h"
#include "core/basic.h"
#include "core/errortrap.h"
#include "core/screen.h"
#include "core/station.h"
#include "core/statusline.h"
#include "core/tables.h"
#include "core/timing.h"
#include "df/bearing.h"
#include "df/dfunit.h"
#include "df/plots.h"
#include "files/backup.h"
#include "files/config.h"
#include "files/history.h"
#include "files/quit.h"
#include "geo/projection.h"
#include "gps/nmea.h"
#include "gps/nmeaout.h"
#include "gps/streetlog.h"
#include "lists/maintenance.h"
#include "maps/maps.h"
#include "platform/error.h"
#include "platform/shell.h"
#include "receive/receive.h"
#include "tnc/ports.h"
#include "wx/alarm.h"
#include "wx/station.h"

namespace zova::app {

using platform::ScreenMode;

// A short rising fanfare in the background while the station comes up.
static constexpr const char* kStartTune = "MB T200 L16 O3 C E G > C8 P16 < G > C4";

void ParseSwitches(Station& st, const std::vector<std::string>& switches) {
  for (const auto& sw : switches) {
    if (sw.empty() || sw[0] != '/') continue;
    std::string three = basic::UCase(basic::Mid(sw, 2, 3));
    if (three == "B") {
      st.cfg.loadBackupAtStart = true;
    } else if (!three.empty()) {
      st.cfg.cfgExt = three;
    }
  }
}

namespace {

// The graphics probe. The platform's canvas offers every mode; a display type named on the
// command line makes the probe behave as on hardware that refuses the better modes.
void GraphicsProbe(Station& st, const std::string& forced) {
  auto& c = st.core;
  auto& scr = st.scr();
  bool refuse350 = forced == "EGA" || forced == "CGA" || forced == "MONO";
  bool refuse200 = forced == "CGA" || forced == "MONO";
  c.Display = "VGA";
  if (refuse350) {
    c.Display = "EGA";
  } else {
    scr.SetMode(ScreenMode::Ega350);
    scr.SetPalette(6, 6);
  }
  if (c.Display == "EGA") {
    if (refuse200) c.Display = "CGA";
    else scr.SetMode(ScreenMode::Ega200);
  }
  if (c.Display != "CGA") {
    // 43 text rows need the 350-line screen.
    c.Rows43Ok = scr.Height() >= 350 ? 43 : 25;
    scr.SetTextRows(25);
    scr.SetPalette(6, 6);
    c.TwoPages = true;
    scr.SetPages(1, 1);
    scr.SetPages(0, 0);
    c.VScale = 1;
  } else {
    c.VScale = 0.5714f;
    c.MonoCga = refuse200;
    scr.SetMode(c.MonoCga ? ScreenMode::Mono200 : ScreenMode::Ega200);
    scr.SetTextRows(25);
  }
  geo::SetViewGeometry(st);
  // The map cursor's image: a small yellow circle.
  scr.Circle(4, 3, 4, 14);
  st.view.CursorImg = scr.Get(0, 0, 8, 6);
  scr.Cls();
}

void Notices(Station& st) {
  int row = st.core.ScrRows - 4;
  PrintAt(st, row, 1, "** MAP is defaulted to Lat/Long/Rng given on 1st 3 lines of MAPLIST.USA file **", 14, 0);
  PrintAt(st, row + 1, 1, "** Non-US stations should use text editor to center this map on your country **", 14, 0);
  int x = 0, y = (row + 1) * st.scr().CellHeight() + 1;
  st.scr().Line(x, y, 639, y, 12);
}

}  // namespace

void InstallHooks(Station& st) {
  auto& h = st.hooks;
  h.streetLog = [](Station& s) { gps::StreetLog(s); };
  h.writeTrack = [](Station& s) { files::WriteTrack(s); };
  h.navOut = [](Station& s, int i) { gps::NmeaOut(s, i); };
  h.tick = [](Station& s) { Tick(s); };
  h.wxAlarm = [](Station& s, const Rec80& rec) { return wx::WxAlarmTest(s, rec); };
  h.dfEntry = [](Station& s, Rec80& rec) { df::ObjectDfEntry(s, rec); };
  h.plot = [](Station& s, char key) { df::PlotEntry(s, key); };
}

bool StartUp(Station& st, const StartOptions& opt) {
  InstallHooks(st);
  auto& scr = st.scr();
  // Tables and arrays are dimensioned with the station itself.
  scr.Cls();
  st.pages.Page = Page::Other;
  st.plat.speaker().Play(kStartTune);
  st.core.ScrRows = 25;
  st.core.Rows43Ok = 25;
  GraphicsProbe(st, opt.display);

  ParseSwitches(st, opt.switches);
  UpdateStamps(st);
  BuildOwnRecords(st, "NOCALL");

  if (files::LoadConfig(st) == platform::kErrFileNotFound) {
    files::FirstSetup(st);
    // Keep the answers, so the next start goes straight to the station.
    files::WriteConfig(st);
    scr.Cls();
  }
  if (st.core.Rows43Ok != 43 || scr.Height() < 350) st.core.Rows43Ok = 25;
  st.plat.display().SetTitle(std::string("ZOVA ") + kVersion + " - " + basic::RTrim(OwnCall(st).substr(0, 9)));

  if (!maps::MapReadList(st, st.core.configLoaded ? maps::MapListRead::StartWithView : maps::MapListRead::StartNoView))
    return false;

  // "/B": the stations of the last session come back, with the view they were seen in.
  if (st.cfg.loadBackupAtStart) files::LoadStartBackup(st);

  bool gps = st.cfg.gpsPort2 || st.cfg.gpsOnTnc || st.cfg.hsp || st.cfg.spm;
  if (gps) st.tbl.PList[0].put(26, "0000.00N/00000.00");
  if (!maps::MapRedraw(st)) return false;

  st.tbl.HookIdx = -1;
  tnc::OpenPorts(st);
  st.view.HomeView = {st.view.CenLat, st.view.CenLon, st.view.Range};
  if (st.view.viewFromListDefaults) Notices(st);
  StatusLine(st);
  StatusLine2(st);
  FlushTnc(st);
  st.core.FileName = "COMM";
  st.core.LastErr = 0;
  return true;
}

bool MainLoopPass(Station& st) {
  bool busy = false;
  auto& c = st.core;
  double now = st.Timer();
  if (std::fabs(now - c.tickAt) > 4.5) {
    Tick(st);
    busy = true;
  }
  gps::NmeaHeldStep(st);
  tnc::TncReconnectStep(st);
  // The receive routine takes a buffer at a time, so the end of a line begun in the last pass
  // may be all that waits: it is taken in too, however short; and lines read already (past a
  // TNC answer) are received even when nothing more waits.
  if (st.cfg.tncPortOn && st.cfg.tncKind == "TNC" && c.tncCom) {
    const int waiting = st.plat.ComWaiting(c.tncCom);
    const bool lineRead = st.rx.rxPend.find('\r') != std::string::npos;
    if (waiting > 9 || lineRead || (waiting > 0 && !st.rx.rxPend.empty())) {
      receive::RxLoop(st);
      busy = true;
    }
  }
  st.rx.rxLine.clear();
  if (KeyDispatch(st)) busy = true;
  auto& cfg = st.cfg;
  if (cfg.gpsPort2 && st.mode.gpsPolling && !cfg.port2Off) {
    // GPS or LORAN set on the second port.
    if (c.port2Com && st.plat.ComWaiting(c.port2Com) > 40 && std::fabs(now - c.lastFix) > cfg.devPeriod) {
      gps::NmeaFix(st);
      Tick(st);
      busy = true;
    }
  } else if (cfg.hsp && st.mode.gpsPolling && !cfg.port2Off) {
    gps::HspStep(st);
  }
  // The weather station on the second port.
  if (cfg.wxStation && !cfg.port2Off) {
    if (std::optional<Rec80> own = wx::WxStationStep(st)) {
      lists::PositUpdate(st, 0, *own);
      busy = true;
    }
  }
  if (df::DfUnitStep(st)) busy = true;
  gps::StreetLogStep(st);
  return busy;
}

void MainLoop(Station& st) {
  while (!st.core.quit) {
    try {
      if (!MainLoopPass(st)) {
        // Nothing to do: sleep until input arrives or the next tick is due.
        double toTick = 4.6 - std::fabs(st.Timer() - st.core.tickAt);
        // A cursor readout waiting for the keys to pause is drawn within about 0.1 s.
        double most = st.view.cursorActive ? 0.11 : 0.5;
        st.plat.Wait(std::clamp(toTick, 0.05, most));
      }
    } catch (const platform::EndRequested& e) {
      // Told to end from outside (the window closed, a signal): nothing heard is lost.
      if (e.windowClosed || e.signalled) files::SaveOnEnd(st);
      throw;
    } catch (const platform::IoError& e) {
      if (ErrorTrap(st, e.code()) == TrapAction::End) return;
    } catch (const std::bad_alloc&) {
      if (ErrorTrap(st, platform::kErrOutOfMemory) == TrapAction::End) return;
    } catch (const std::exception&) {
      // An internal fault: reported with the diagnostic dump, then the program ends.
      if (ErrorTrap(st, 51) == TrapAction::End) return;
    }
  }
}

}  // namespace zova::app
