// The periodic tick, the transmission pass and the timing around it.
#include "transmit/scheduler.h"

#include <algorithm>
#include <cmath>

#include "core/basic.h"
#include "core/screen.h"
#include "app/startup.h"
#include "core/station.h"
#include "core/timing.h"
#include "decode/decoders.h"
#include "lists/maintenance.h"
#include "tnc/ports.h"
#include "receive/receive.h"
#include "transmit/objects.h"
#include "transmit/posit.h"
#include "transmit/send.h"

namespace zova {

using basic::Mid;
using basic::RTrim;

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

// One reply line from the TNC in command mode; nothing to wait for when no port is open.
std::string TncReply(Station& st) {
  if (st.core.tncCom <= 0 || !st.plat.com(st.core.tncCom).IsOpen()) return "";
  return ReadLine(st);
}

bool EndsWith(const std::string& s, std::string_view tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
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
    SendObject(st, '+', i);
    tx.XmitNow = was;
    break;
  }
  tx.cycleAt = st.Timer();
}

void HourCheck(Station& st) {
  auto& t = st.tbl;
  int hour = static_cast<int>(basic::Val(t.Stamp.substr(2, 2)));
  if (t.HrSlots == 0 || t.Heard[t.HrSlots][0] != hour) HourRoll(st);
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
  TncCommand(st, tx.DelayedCmd);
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
  SendingIndication(st);
  tx.WantPath = tx.UnPath;
  PathSync(st);
  SendLine(st, st.cfg.QueryText);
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
  AlarmSound(st);
  ScreenSaver(st);
  XmitPass(st);
  if (TncConfigured(st)) Countdown(st);
  tx.ObjPause = st.mode.HfBand ? 2 : 1;
  DelayedCommand(st);
  BeaconLogStep(st);
  ChannelLoad(st);  // measures once more than 15 s have passed
  FadeBack(st);
  SpaceArm(st);
  if (st.mode.MscatMode) MscatStep(st);
}

void XmitPass(Station& st) {
  auto& tx = st.tx;
  auto& t = st.tbl;
  double now = st.Timer();
  if (now < tx.LastPass) {
    // Midnight: every due time becomes its interval counted from midnight.
    tx.BcnNext = tx.BcnPer;
    tx.PosNext = tx.PosPer;
    MsgRebase(st);
    int last = std::min(t.PCnt, static_cast<int>(t.PNextTx.size()) - 1);
    for (int i = 1; i <= last; ++i) t.PNextTx[i] = t.PTxPer[i];
  }
  tx.LastPass = now;
  // Transmission is off while no TNC port is in use (a port that failed to open included).
  if (!TncConfigured(st)) tx.XmitOn = false;
  if (tx.XmitNow || tx.XmitOn) {
    BeaconStep(st);
    PositionStep(st);
    SendObjects(st);
    MsgPass(st, "");
  }
  tx.XmitNow = false;
}

void BeaconCommandSequence(Station& st) {
  auto& tx = st.tx;
  TncWrite(st, "\x03");
  Delay(st, 0.02);
  SendingIndication(st);
  std::string reply = TncReply(st);
  if (reply.empty()) {
    TncWrite(st, "\r");
    Delay(st, 0.02);
    reply = TncReply(st);
  }
  if (!EndsWith(RTrim(reply), "cmd:")) StatusBox(st, " TNC not responding ", 12);
  TncCommand(st, "MYCALL " + RTrim(std::string(st.tbl.PList[0].cols(1, 9))));
  TncReply(st);
  TncCommand(st, "D");
  Delay(st, 0.02);
  TncReply(st);
  if (!tx.TncCmd.empty()) {
    TncCommand(st, tx.TncCmd);
    tx.TncCmd.clear();
    TncReply(st);
  }
  TncCommand(st, tx.UnCmd + tx.UnPath);
  Delay(st, 0.05);
  tx.TncPath = tx.UnPath;
  TncCommand(st, "conv");
  Delay(st, 0.1);
}

void BeaconStep(Station& st) {
  auto& tx = st.tx;
  if (!(st.Timer() > tx.BcnNext || tx.XmitNow)) return;
  if (st.mode.AmtorMode) {
    SendBeacon(st, kBeaconAmtor);
  } else if (st.mode.NetRole != -1) {
    if (st.mode.SpaceMode) {
      SendBeacon(st, kBeaconSpace);
    } else {
      BeaconCommandSequence(st);
      SendBeacon(st, kBeaconNormal);
    }
  }
  if (!tx.XmitNow) {
    tx.BcnPer = std::min(2 * tx.BcnPer + 2, 2 * tx.MaxPer);
    tx.BcnNext = st.Timer() + tx.BcnPer;
  }
}

void PositionStep(Station& st) {
  auto& tx = st.tx;
  if (st.mode.NetRole == -1 || !(st.Timer() > tx.PosNext || tx.XmitNow)) return;
  // The report applies the interval rules itself (restart on a change, growth otherwise).
  SendPosit(st);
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
    BeaconStep(st);
  } else if (k == "M") {
    MsgPass(st, "M");
  } else if (k == "U") {
    MsgPass(st, "U");
  } else if (k == "P") {
    PositionStep(st);
  } else if (k == "O") {
    SendObjects(st);
  }
  if (k.size() == 1 && k[0] > ' ') {
    StatusBox(st, " Transmitting...", 14);
    Delay(st, 1);
    StatusBox(st, " ", 14);
  }
  tx.LastXmtCmd = st.Timer();
}

void PingCommand(Station& st) {
  auto& tx = st.tx;
  tx.WantPath = tx.UnPath;
  PathSync(st);
  SendingIndication(st);
  SendLine(st, "Ping! (test pkt)");
}

std::string CountdownTime(double seconds) {
  double t = basic::Int(seconds);
  if (t < 60) {
    std::string s = Mid(basic::Str(static_cast<float>(t)), 2, 2);
    s.resize(2, ' ');
    return s;
  }
  if (t < 600) return basic::NumText(static_cast<float>(basic::Int(t / 60))) + "m";
  return ">9";
}

std::string ModeWord(Station& st) {
  auto& m = st.mode;
  std::string w = basic::UCase(st.cfg.DigiAlias).rfind("WIDE", 0) == 0 ? "WIDE    " : "";
  if (m.DxMode) w = "DXclustr";
  if (m.AmtorMode) w = "AMTOR   ";
  if (m.GridMode) w = "GridSQ  ";
  if (m.IgnoreMode) w = "IGNORE  ";
  if (m.NetRole == -1) w = "SLAVE   ";
  if (m.NetRole == 1) w = "MASTER  ";
  if (st.tx.NmeaLog) w = "NMEA LOG";
  if (m.SpaceMode) w = st.tx.spaceDisarmed ? "SPACE   " : "ARMED ! ";
  if (m.AltNet) w = "Alt-NET ";
  if (m.MscatMode) {
    char sec[8];
    std::snprintf(sec, sizeof sec, "%02d", static_cast<int>(st.plat.clock().Now().second) % 60);
    w = std::string("MScat:") + sec;
  }
  return w;
}

void Countdown(Station& st) {
  auto& tx = st.tx;
  auto& scr = st.scr();
  double now = st.Timer();
  PrintAt(st, 1, 60, std::string(tx.XmitOn ? " ToGo:" : " OFF! ") + std::string(15, ' '));
  int y = scr.CellHeight();
  scr.Line(59 * 8, y, 639, y, tx.XmitOn ? 12 : 13);
  std::string s = "B" + CountdownTime(tx.BcnNext - now) + " P" + CountdownTime(tx.PosNext - now);
  s += tx.objectsSeen ? " O" + CountdownTime(tx.ObjNext - now) : std::string(4, ' ');
  s += MsgPending(st) ? " M" + CountdownTime(tx.MsgNext - now) : std::string(4, ' ');
  PrintAt(st, 1, 66, s);
  QuerySend(st);
  PrintAt(st, 1, 52, "At " + st.tbl.Stamp.substr(2, 4) + (st.cfg.zuluClock ? "z" : " "));
  DigiWatch(st);
  std::string w = ModeWord(st);
  if (!w.empty()) PrintAt(st, 2, 54, " Mode is set to  " + w);
}

void SpaceArm(Station& st) {
  auto& tx = st.tx;
  if (!st.mode.SpaceMode) return;
  double now = st.Timer();
  if (!tx.spaceDisarmed && now > 10 && now - tx.satHeardAt < 9) {
    tx.satHeardAt = 0;
    tx.BcnPer = 4;
    tx.BcnNext = now + st.rnd.Rnd() * 15;
  } else if (tx.spaceDisarmed && now > 600 && now - tx.spaceDisarmedAt > 600) {
    tx.spaceDisarmed = false;
  }
}

int MscatWindow(int second) {
  // Compared as two-character texts, as the clock shows them.
  char s[4];
  std::snprintf(s, sizeof s, "%02d", second % 60);
  std::string t = s;
  if (t < "15") return 2;
  if (t < "30") return 0;
  if (t < "45") return 1;
  return 3;
}

int OwnMscatWindow(const Station& st) {
  const auto& own = st.tbl.PList[0];
  int w = own.cols(35, 37) > std::string_view("095") ? 1 : 0;
  if (own.cols(26, 27) > std::string_view("38")) w += 2;
  return w;
}

void MscatStep(Station& st) {
  int second = static_cast<int>(st.plat.clock().Now().second);
  if (MscatWindow(second) != OwnMscatWindow(st)) return;
  int duty = st.tx.mscatDuty;
  double m = std::min(3.0, 100.0 / (duty + 1));
  if (basic::Int(st.rnd.Rnd() * m) != 0) return;
  std::string burst = std::string(st.tbl.LList[0].cols(26, 28)) + "\r";
  int times = static_cast<int>(basic::Int(8 + duty / 8.0));
  for (int i = 0; i < times; ++i) TncWrite(st, burst);
  PrintAt(st, 2, 54, " TRANSMITTING MSCATTER");
  int y = 2 * st.scr().CellHeight();
  st.scr().Line(53 * 8, y, 75 * 8 - 1, y, 14);
}

namespace {

// Character and code; the blank's code is three blanks (word spacing).
struct MorseEntry {
  char c;
  const char* code;
};
constexpr MorseEntry kMorse[] = {
    {' ', "   "},    {'A', ".-"},     {'B', "-..."},   {'C', "-.-."},   {'D', "-.."},    {'E', "."},
    {'F', "..-."},   {'G', "--."},    {'H', "...."},   {'I', ".."},     {'J', ".---"},   {'K', "-.-"},
    {'L', ".-.."},   {'M', "--"},     {'N', "-."},     {'O', "---"},    {'P', ".--."},   {'Q', "--.-"},
    {'R', ".-."},    {'S', "..."},    {'T', "-"},      {'U', "..-"},    {'V', "...-"},   {'W', ".--"},
    {'X', "-..-"},   {'Y', "-.--"},   {'Z', "--.."},   {'.', ".-.-.-"}, {',', "--..--"}, {'=', "-...-"},
    {'/', "-..-."},  {'1', ".----"},  {'2', "..---"},  {'3', "...--"},  {'4', "....-"},  {'5', "....."},
    {'6', "-...."},  {'7', "--..."},  {'8', "---.."},  {'9', "----."},  {'0', "-----"},  {'?', "..--.."},
};
constexpr double kMorseHz = 800;

}  // namespace

std::string MorseCode(char c) {
  char u = basic::UCase(std::string(1, c))[0];
  for (const auto& e : kMorse)
    if (e.c == u) return e.code;
  return "";
}

void SendMorse(Station& st, const std::string& text) {
  StatusBox(st, " Paused - Sending CW", 14);
  double unit = 15.0 / std::max(5, st.cfg.morseWpm);  // clock ticks
  auto& spk = st.plat.speaker();
  double ticks = 0;
  auto sound = [&](double hz, double n) {
    spk.Sound(hz, n);
    ticks += n;
  };
  for (char c : text) {
    std::string code = MorseCode(c);
    if (code.empty()) continue;
    for (char e : code) {
      if (e == '.') sound(kMorseHz, unit);
      else if (e == '-') sound(kMorseHz, 3 * unit);
      else sound(0, 3 * unit);
      sound(0, unit);
    }
    sound(0, 3 * unit);
  }
  // The program waits while the speaker sounds the text.
  Delay(st, ticks / 18.2);
}

void MorseTest(Station& st) { SendMorse(st, "test de " + RTrim(std::string(st.tbl.PList[0].cols(1, 9)))); }

}  // namespace zova
