// The beacon and position steps, the countdown texts, the special modes and the Morse sounder.
#include "transmit/scheduler.h"

#include <algorithm>
#include <cmath>

#include "core/basic.h"
#include "core/screen.h"
#include "core/station.h"
#include "core/timing.h"
#include "decode/decoders.h"
#include "lists/maintenance.h"
#include "tnc/ports.h"
#include "transmit/objects.h"
#include "transmit/posit.h"
#include "transmit/send.h"

namespace zova::transmit {

using basic::Mid;
using basic::RTrim;

namespace {

// One reply line from the TNC in command mode; nothing to wait for when no port is open.
std::string TncReply(Station& st) {
  if (st.core.tncCom <= 0 || !st.plat.com(st.core.tncCom).IsOpen()) return "";
  return tnc::ReadLine(st);
}

bool EndsWith(const std::string& s, std::string_view tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

void BeaconCommandSequence(Station& st) {
  auto& tx = st.tx;
  // Ctrl-C takes the TNC out of converse mode, so what follows is read as commands and not put on
  // the air.
  tnc::TncWrite(st, "\x03");
  Delay(st, 0.02);
  SendingIndication(st);
  std::string reply = TncReply(st);
  // A silent TNC gets one bare carriage return to draw out a fresh prompt. A second empty reply
  // fails the "cmd:" test below and brings up the status box.
  if (reply.empty()) {
    tnc::TncWrite(st, "\r");
    Delay(st, 0.02);
    reply = TncReply(st);
  }
  if (!EndsWith(RTrim(reply), "cmd:")) StatusBox(st, " TNC not responding ", 12);
  tnc::TncCommand(st, "MYCALL " + RTrim(OwnCall(st).substr(0, 9)));
  TncReply(st);
  tnc::TncCommand(st, "D");
  Delay(st, 0.02);
  TncReply(st);
  // The queued command goes out once: SendPosit stores "BT /..." here after a changed report, and
  // clearing it keeps the next beacon from repeating it. There is room for one command, so a newer
  // one replaces an unsent one.
  if (!tx.TncCmd.empty()) {
    tnc::TncCommand(st, tx.TncCmd);
    tx.TncCmd.clear();
    TncReply(st);
  }
  // Recording the path just loaded lets the next PathSync see that the TNC already holds UnPath
  // and skip its own command round.
  tnc::TncCommand(st, tx.UnCmd + tx.UnPath);
  Delay(st, 0.05);
  tx.TncPath = tx.UnPath;
  // Converse mode must be back before BeaconStep sends the beacon text, which would otherwise be
  // taken as a command.
  tnc::TncCommand(st, "conv");
  Delay(st, 0.1);
}

void BeaconStep(Station& st) {
  auto& tx = st.tx;
  if (!(st.Timer() > tx.BcnNext || tx.XmitNow)) return;
  // Outside AMTOR mode a NetRole of -1 sends nothing, yet the interval below still advances.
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
    // From the 8 s set by a new beacon text the gaps become 18, 38, 78 and so on, up to twice
    // MaxPer. Under XmitNow the interval and the due time stay as they are.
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

void PingCommand(Station& st) {
  auto& tx = st.tx;
  // A path chosen for an earlier packet may still be loaded, so the default path is requested
  // before the ping.
  tx.WantPath = tx.UnPath;
  PathSync(st);
  SendingIndication(st);
  SendLine(st, "Ping! (test pkt)");
}

std::string CountdownTime(double seconds) {
  double t = basic::Int(seconds);
  // Str puts a blank in the sign place of a positive number, which Mid skips: 7.9 gives "7 ", 125
  // gives "2m", and 600 or more gives ">9".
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
  // Later tests overwrite earlier ones, so the order is the priority: meteor scatter wins over all
  // others, and the WIDE alias shows only when no other mode is on.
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

void SpaceArm(Station& st) {
  auto& tx = st.tx;
  if (!st.mode.SpaceMode) return;
  double now = st.Timer();
  // Clearing satHeardAt makes one hearing count once. The test for more than 10 s after midnight
  // belongs to it: at 5 s the cleared value 0 would look like a hearing 5 s ago.
  if (!tx.spaceDisarmed && now > 10 && now - tx.satHeardAt < 9) {
    tx.satHeardAt = 0;
    tx.BcnPer = 4;
    // The random part puts the first beacon up to 15 s away, and BcnPer of 4 lets the following
    // gaps start small.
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
  // Two digits with a leading zero sort as text just as they do as numbers: second 07 gives window
  // 2, 20 gives 0, 44 gives 1 and 45 gives 3.
  if (t < "15") return 2;
  if (t < "30") return 0;
  if (t < "45") return 1;
  return 3;
}

int OwnMscatWindow(const Station& st) {
  const auto& own = st.tbl.PList[0];
  // Only whole degrees are compared, and the hemisphere is not looked at. Latitude 39 with
  // longitude 077 gives 2, which is seconds 0 to 14; latitude 35 with longitude 105 gives 1, which
  // is seconds 30 to 44.
  int w = own.cols(35, 37) > std::string_view("095") ? 1 : 0;
  if (own.cols(26, 27) > std::string_view("38")) w += 2;
  return w;
}

void MscatStep(Station& st) {
  int second = static_cast<int>(st.plat.clock().Now().second);
  if (MscatWindow(second) != OwnMscatWindow(st)) return;
  int duty = st.tx.mscatDuty;
  // A burst goes out with a chance of one in m: a duty of 24 gives 4, cut to 3, so one tick in
  // three; 49 gives one in two; 99 or more sends at each tick of the window.
  double m = std::min(3.0, 100.0 / (duty + 1));
  if (basic::Int(st.rnd.Rnd() * m) != 0) return;
  std::string burst = std::string(st.tbl.LList[0].cols(26, 28)) + "\r";
  // The burst also lengthens with the duty: 24 gives 11 repeats, 99 gives 20.
  int times = static_cast<int>(basic::Int(8 + duty / 8.0));
  for (int i = 0; i < times; ++i) tnc::TncWrite(st, burst);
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
  // The table holds capitals only, so lower-case letters are raised first.
  char u = basic::UCase(std::string(1, c))[0];
  for (const auto& e : kMorse)
    if (e.c == u) return e.code;
  return "";
}

void SendMorse(Station& st, const std::string& text) {
  StatusBox(st, " Paused - Sending CW", 14);
  // At 15 words per minute a unit is one clock tick. The floor of 5 limits it to 3 ticks and keeps
  // a speed of zero from dividing.
  double unit = 15.0 / std::max(5, st.cfg.morseWpm);  // clock ticks
  auto& spk = st.plat.speaker();
  double ticks = 0;
  // Each tone and pause is also added to ticks, because the wait at the end must cover the whole
  // text.
  auto sound = [&](double hz, double n) {
    spk.Sound(hz, n);
    ticks += n;
  };
  for (char c : text) {
    std::string code = MorseCode(c);
    // A character without a code is skipped and leaves no pause.
    if (code.empty()) continue;
    for (char e : code) {
      if (e == '.') sound(kMorseHz, unit);
      else if (e == '-') sound(kMorseHz, 3 * unit);
      else sound(0, 3 * unit);
      sound(0, unit);
    }
    // With the unit already added after the last element, letters stand 4 units apart; "E" takes 5
    // units in all.
    sound(0, 3 * unit);
  }
  // The program waits while the speaker sounds the text.
  Delay(st, ticks / 18.2);
}

void MorseTest(Station& st) { SendMorse(st, "test de " + RTrim(OwnCall(st).substr(0, 9))); }

}  // namespace zova::transmit
