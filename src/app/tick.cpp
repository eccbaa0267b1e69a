// The periodic tick, the transmission pass, the countdown line and the XMT command.
#include "app/tick.h"

#include <algorithm>
#include <cmath>

#include "core/basic.h"
#include "core/screen.h"
#include "core/station.h"
#include "core/tables.h"
#include "core/timing.h"
#include "dx/cluster.h"
#include "files/backup.h"
#include "lists/maintenance.h"
#include "lists/pages.h"
#include "messaging/outgoing.h"
#include "receive/receive.h"
#include "tnc/ports.h"
#include "transmit/objects.h"
#include "transmit/scheduler.h"
#include "transmit/send.h"
#include "wx/alarm.h"

namespace zova::app {

using basic::Mid;

namespace {

constexpr double kDay = 86400;

// Seconds from `since` to now, counted across midnight.
double Since(double now, double since) {
  double d = now - since;
  return d < 0 ? d + kDay : d;
}

// A TNC port in use: enabled in the settings and open. (A port that failed to open leaves its
// error message on the top line instead of the countdown.)
bool TncConfigured(const Station& st) { return st.cfg.tncPortOn && st.core.tncCom > 0; }

// The quiet channel: no line from the TNC for more than 9 s. In DX mode the spot listing is
// sorted then, and shown sorted when its page is on view.
void QuietChannel(Station& st) {
  if (!st.mode.DxMode || Since(st.Timer(), st.rx.lineAt) <= 9) return;
  if (dx::DxSort(st) && st.pages.Page == Page::Digis) lists::ShowDigis(st);
}

// Object cycle: one stored object ("*") after another goes out once, every CyclePer seconds.
void ObjectCycle(Station& st) {
  auto& tx = st.tx;
  auto& t = st.tbl;
  double now = st.Timer();
  if (!st.mode.CycleOn || Since(now, tx.cycleAt) <= tx.CyclePer) return;
  ++tx.CycleIdx;
  if (tx.CycleIdx > t.PCnt) tx.CycleIdx = 1;
  for (int i = tx.CycleIdx; i <= t.PCnt; ++i) {
    if (t.PList[i].col(18) != '*') continue;
    bool was = tx.XmitNow;
    tx.XmitNow = true;
    transmit::SendObject(st, '+', i);
    tx.XmitNow = was;
    break;
  }
  tx.cycleAt = st.Timer();
}

void HourCheck(Station& st) {
  auto& t = st.tbl;
  int hour = static_cast<int>(basic::Val(t.Stamp.substr(2, 2)));
  if (t.HrSlots == 0 || t.Heard[t.HrSlots][0] != hour) lists::HourRoll(st);
}

// The screen saver: more than 300 s without a key (counted from the first tick when no key
// has come yet) blanks the screen.
void ScreenSaver(Station& st) {
  if (!st.cfg.screenSaver) return;
  double now = st.Timer();
  double from = st.view.keyAt >= 0 ? st.view.keyAt : st.tx.firstTickAt;
  if (Since(now, from) <= 300) return;
  st.scr().Cls();
  PrintAt(st, 1, 1, "ScrnSaved...", 7, 0);
}

// A TNC command line queued to go out later is sent once 30 s have passed.
void DelayedCommand(Station& st) {
  auto& tx = st.tx;
  if (tx.DelayedCmd.empty() || Since(st.Timer(), tx.DelayedCmdAt) <= 30) return;
  tnc::TncCommand(st, tx.DelayedCmd);
  tx.DelayedCmd.clear();
}

// Fading of old stations comes back on by itself a good while after it was switched off.
void FadeBack(Station& st) {
  if (st.mode.fade || Since(st.Timer(), st.tx.fadeOffAt) <= 9999) return;
  st.mode.fade = true;
}

// The sending of queued query lines, one per tick.
void QuerySend(Station& st) {
  auto& tx = st.tx;
  if (tx.QueryCount <= 0) return;
  transmit::SendingIndication(st);
  tx.WantPath = tx.UnPath;
  transmit::PathSync(st);
  transmit::SendLine(st, st.cfg.QueryText);
  --tx.QueryCount;
}

// The digipeat watch: a while after an own packet went out, warn when no digipeater was
// heard repeating it.
void DigiWatch(Station& st) {
  auto& tx = st.tx;
  double now = st.Timer();
  if (tx.IndicationAt < 0 || !(now - tx.IndicationAt > 12) || !tx.XmitOn || !TncConfigured(st)) return;
  if (tx.UnPath.size() < 8 || Mid(tx.UnPath, 6, 4) == "GATE") return;
  tx.IndicationAt = now + 900;  // re-armed by the next own packet
  if (now - st.rx.OwnHeardAt > 18 && !st.mode.MscatMode) {
    int row = st.core.ScrRows;
    PrintAt(st, row, 1, " ZOVA did not see a DIGIpeat of your last packet...  ", 12, 0);
  }
}

}  // namespace

void Tick(Station& st) {
  auto& tx = st.tx;
  double start = st.Timer();
  st.core.tickAt = start + st.rnd.Rnd();
  UpdateStamps(st);
  st.rnd.Randomize(start);
  if (tx.firstTickAt < 0) tx.firstTickAt = start;
  QuietChannel(st);
  ObjectCycle(st);
  HourCheck(st);
  wx::WxAlarmSound(st);
  ScreenSaver(st);
  XmitPass(st);
  if (TncConfigured(st)) Countdown(st);
  tx.ObjPause = st.mode.HfBand ? 2 : 1;
  DelayedCommand(st);
  files::BeaconLogStep(st);
  receive::ChannelLoad(st);  // measures once more than 15 s have passed
  FadeBack(st);
  transmit::SpaceArm(st);
  if (st.mode.MscatMode) transmit::MscatStep(st);
}

void XmitPass(Station& st) {
  auto& tx = st.tx;
  auto& t = st.tbl;
  double now = st.Timer();
  if (now < tx.LastPass) {
    // Midnight: every due time becomes its interval counted from midnight.
    tx.BcnNext = tx.BcnPer;
    tx.PosNext = tx.PosPer;
    messaging::MsgRebase(st);
    int last = std::min(t.PCnt, static_cast<int>(t.PNextTx.size()) - 1);
    for (int i = 1; i <= last; ++i) t.PNextTx[i] = t.PTxPer[i];
  }
  tx.LastPass = now;
  // Transmission is off while no TNC port is in use (a port that failed to open included).
  if (!TncConfigured(st)) tx.XmitOn = false;
  if (tx.XmitNow || tx.XmitOn) {
    transmit::BeaconStep(st);
    transmit::PositionStep(st);
    transmit::SendObjects(st);
    messaging::MsgPass(st, "");
  }
  tx.XmitNow = false;
}

std::string XmtTooRapid(int d) {
  return " XMT aborted.  You are transmitting too rapidly.  (Wait" + basic::Str(static_cast<float>(8 - d)) +
         " secs)...";
}

void XmtMenu(Station& st) {
  auto& tx = st.tx;
  int d = static_cast<int>(basic::Int(Since(st.Timer(), tx.LastXmtCmd)));
  if (d <= 8) {
    StatusBox(st, XmtTooRapid(d), 14);
    return;
  }
  std::string k = Menu(st, "XMT WHICH PACKET:  All,  Beacon, bUlletin,  Messages,  Posit,  Objects");
  tx.XmitNow = true;
  if (k == "A") {
    if (!st.mode.GridMode && !st.mode.SpaceMode) XmitPass(st);
  } else if (k == "B") {
    transmit::BeaconStep(st);
  } else if (k == "M") {
    messaging::MsgPass(st, "M");
  } else if (k == "U") {
    messaging::MsgPass(st, "U");
  } else if (k == "P") {
    transmit::PositionStep(st);
  } else if (k == "O") {
    transmit::SendObjects(st);
  }
  if (k.size() == 1 && k[0] > ' ') {
    StatusBox(st, " Transmitting...", 14);
    Delay(st, 1);
    StatusBox(st, " ", 14);
  }
  tx.LastXmtCmd = st.Timer();
}

void Countdown(Station& st) {
  auto& tx = st.tx;
  auto& scr = st.scr();
  double now = st.Timer();
  PrintAt(st, 1, 60, std::string(tx.XmitOn ? " ToGo:" : " OFF! ") + std::string(15, ' '));
  int y = scr.CellHeight();
  scr.Line(59 * 8, y, 639, y, tx.XmitOn ? 12 : 13);
  std::string s = "B" + transmit::CountdownTime(tx.BcnNext - now) + " P" + transmit::CountdownTime(tx.PosNext - now);
  s += tx.objectsSeen ? " O" + transmit::CountdownTime(tx.ObjNext - now) : std::string(4, ' ');
  s += messaging::MsgPending(st) ? " M" + transmit::CountdownTime(tx.MsgNext - now) : std::string(4, ' ');
  PrintAt(st, 1, 66, s);
  QuerySend(st);
  PrintAt(st, 1, 52, "At " + st.tbl.Stamp.substr(2, 4) + (st.cfg.zuluClock ? "z" : " "));
  DigiWatch(st);
  std::string w = transmit::ModeWord(st);
  if (!w.empty()) PrintAt(st, 2, 54, " Mode is set to  " + w);
}

}  // namespace zova::app
