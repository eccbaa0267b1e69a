// The receive routine and the channel monitors on it.
#include "receive/receive.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>

#include "core/basic.h"
#include "core/screen.h"
#include "core/station.h"
#include "core/statusline.h"
#include "decode/decoders.h"
#include "decode/position.h"
#include "dx/cluster.h"
#include "dx/telemetry.h"
#include "gps/arnav.h"
#include "gps/nmea.h"
#include "lists/maintenance.h"
#include "lists/pages.h"
#include "maps/maps.h"
#include "messaging/receive.h"
#include "tnc/ports.h"
#include "tnc/terminals.h"
#include "transmit/scheduler.h"
#include "wx/alarm.h"
#include "wx/station.h"

namespace zova::receive {

using basic::Instr;
using basic::Left;
using basic::Mid;
using basic::UCase;

namespace {

// Character at 1-based column k, or NUL outside the text.
char Col(std::string_view s, long k) { return k >= 1 && k <= static_cast<long>(s.size()) ? s[k - 1] : '\0'; }

// Destination prefixes of the packets the station takes in.
bool KnownDestination(std::string_view d2) {
  static const char* const kPrefixes[] = {"ZO", "BE", "MA", "ID", "CQ", "DF", "SK",
                                          "QS", "GP", "WX", "SP", "TE", "DR", "QT"};
  return std::any_of(std::begin(kPrefixes), std::end(kPrefixes), [&](const char* p) { return d2 == p; });
}

// The text without its trailing blanks.
std::string_view TrimRight(std::string_view s) {
  const size_t e = s.find_last_not_of(' ');
  return e == std::string_view::npos ? std::string_view() : s.substr(0, e + 1);
}

bool Sound(const Station& st) { return !st.cfg.beepsOff; }

int TncMcr(Station& st) {
  int n = st.core.tncCom;
  return n ? st.plat.com(n).ModemControl() : 0;
}

// The VIEW page shows lines the routine did not take in, in a colour by what was wrong.
void ShowUnaccepted(Station& st, std::string_view line) {
  if (st.pages.Page != Page::View) return;
  const std::string& tag = st.rx.RxTag;
  int colour = tag == "No>:" ? 12 : tag == "Hdr?" ? 13 : tag == "My:" ? 10 : tag == "GFL*" ? 4 : 8;
  std::string shown = Left(line, 78);
  shown.resize(78, ' ');
  PrintAt(st, st.core.ScrRows - 1, 2, shown, colour, 0);
}

// A short coloured mark under a field of row 1 (filters that dropped a packet).
void Mark(Station& st, int col, int colour) {
  int y = st.scr().CellHeight() - 1;
  st.scr().Line((col - 1) * 8, y, (col + 3) * 8, y, colour);
}

}  // namespace

void BottomLine(Station& st, int col, std::string_view text) {
  if (st.pages.Page == Page::View || st.tbl.HookIdx >= 0) return;
  int row = st.core.ScrRows;
  if (col > 2) ClearRow(st, row);
  std::string shown(text);
  if (st.mode.junk && std::any_of(shown.begin(), shown.end(), [](char ch) { return static_cast<unsigned char>(ch) < 32; }))
    shown = "Embedded Ctrl-Chars.  Packet not displayed";
  if (col < 1) col = 1;
  if (col > 80) return;
  PrintAt(st, row, col, Left(shown, 81 - col), 7, 0);
}

void DigiConfirm(Station& st) {
  double now = st.Timer();
  st.rx.OwnHeardAt = now;
  if (!st.mode.SpaceMode) return;
  st.rx.spaceConfirmed = true;
  st.rx.spaceConfirmedAt = now;
  int row = st.core.ScrRows - 2;
  PrintAt(st, row, 1, " CONGRATS!!!   YOUR PACKET WAS DIGIPEATED!!   EVERYONE ELSE SHOULD SEE YOU TOO! ");
  int y = row * st.scr().CellHeight();
  st.scr().Line(0, y, 639, y, 13);
  if (Sound(st))
    for (int i = 0; i < 5; ++i) {
      st.plat.speaker().Sound(800, 3);
      st.plat.speaker().Sound(1600, 3);
    }
  auto& tx = st.tx;
  tx.BcnPer = tx.PosPer = tx.MaxPer;
  tx.BcnNext = tx.PosNext = now + tx.MaxPer;
}

void ChannelLoad(Station& st) {
  auto& rx = st.rx;
  double now = st.Timer();
  double elapsed = now - rx.LoadStart;
  if (elapsed < 0) elapsed += 86400;  // the interval spans midnight
  if (elapsed <= 15) return;
  if (elapsed < 600) {
    int load = static_cast<int>(rx.PktCount * 200 / elapsed);
    if (load > 30) {
      int row = st.core.ScrRows;
      PrintAt(st, row, 56, Left(" Channel Load is at" + basic::Str(static_cast<float>(load)) + "%", 25));
      int colour = load > 90 ? 12 : load > 60 ? 14 : 10;
      LineUnder(st, row, colour, 55 * 8);
    }
  }
  rx.LoadStart = now;
  rx.PktCount = 0;
}

int ParseHeader(Station& st, const decode::Packet& p) {
  auto& rx = st.rx;
  rx.RxTag = "To?";
  if (p.s < 3 || p.s > 9) {
    rx.RxTag = "No>:";
    return 0;
  }
  if (st.mode.directFilter && p.digipeated) return 0;
  if (p.call10 == OwnCall(st) && !st.mode.netcon) {
    rx.RxTag = "My:";
    DigiConfirm(st);
    return 0;
  }
  const long c = p.c;
  if (c < 7 || c > static_cast<long>(p.line.size()) - 3) {
    rx.RxTag = "Hdr?";
    return 0;
  }
  const std::string_view dest = p.dest(), dest2 = dest.substr(0, 2);
  if (st.mode.hfGate && Instr(p.header(), "GATE", p.s + 1) > 0) {
    rx.RxTag = "GFL*";
    if (st.pages.Page != Page::View) Mark(st, 17, 12);
    return 0;
  }
  const std::string_view info = p.info();
  int code = 0;
  if (dest.substr(0, 4) == "DGPS") {
    StatusBox(st, " DGPS ACTIVE ON FREQ", 11);
    if (st.cfg.dgps && st.cfg.gpsPort2 && st.core.port2Com)
      st.plat.com(st.core.port2Com).Write(std::string(info) + "\r");
    if (p.Info(20) == '.') code = 1;
  }
  if (KnownDestination(dest2)) code = 1;
  if (st.mode.GridMode) code = 1;
  if (st.mode.IgnoreMode) code = (dest.substr(0, 4) == "SPCL" || UCase(Mid(info, 10, 4)) == ":ACK") ? 1 : 0;
  if (st.mode.AltNet) code = dest2 == "AL" ? 1 : 0;
  if (st.mode.GameMode) {
    code = dest2 == "GA" ? 1 : 0;
    if (code) {
      PrintAt(st, 2, 35, "His #" + Mid(info, 34, 4), 15, 0);
      Mark(st, 35, 14);
    }
  }
  if (st.cfg.otherBcns) code = 1;
  if (!info.empty() && info[0] == 28 && (info.size() == 7 || Col(info, 8) == '*')) code = 99;
  if (code) rx.RxTag = "ZOV";
  return code;
}

namespace {

// The L-List update for a station found or added: call10 is the station's callsign field,
// text what its entry keeps (the information field, or the comment of a new station).
void UpdateLatest(Station& st, std::string_view call10, std::string_view text) {
  auto& t = st.tbl;
  int i = t.LIdx;
  if (i <= 0) return;
  bool repeat = TrimRight(t.LList[i].cols(18, 120)) == TrimRight(text.substr(0, 103));
  // The position registrar's "Pos:" says more than "BCN:"; it is kept.
  if (st.rx.RxTag != "Pos:") st.rx.RxTag = "BCN:";
  Rec120& latest = t.LList[i];
  latest.assign(call10);
  latest.put(call10.size() + 1, t.RecStamp);
  latest.put(call10.size() + t.RecStamp.size() + 1, text);
  if (repeat) return;
  if ((st.mode.GridMode || !st.cfg.otherBcns) && !st.mode.DxMode) {
    AddAll(st, latest.str());
    if (st.mode.morseOn) transmit::SendMorse(st, std::string(latest.trimmed()));
    st.rx.RxTag = "New:";
    if (Sound(st)) st.plat.speaker().Sound(1200, 3);
  }
  if (st.pages.Page == Page::Latest) lists::ReprintLatestRow(st, i);
  if (st.pages.Page == Page::Tlm && latest.cols(18, 19) == "T#") dx::TlmPage(st, false);
}

// A cluster talk line reaches the message reception as a message from its sender to its
// addressee. It is plain text: no ack, reject or query is read into it, and it is not
// answered on the air (the sender talks through the cluster, not by radio messages).
void TalkToMessages(Station& st, const dx::Talk& talk) {
  std::string addressee = Left(talk.addressee, 9);
  addressee.resize(9, ' ');
  std::string line = talk.sender + ">DX:" + addressee + ":" + talk.text;
  const int c = static_cast<int>(talk.sender.size()) + 4;
  messaging::RxMessage(st, decode::MadePacket(std::move(line), c, Call10(talk.sender)), true);
}

// In DX mode every packet goes through the cluster parser, and what it found is carried out
// here: a talk line to the messages, an object for PositUpdate, the Morse announcement, and
// a new spot or announcement into the ALL BEACONS log (and onto the ALL page on view).
void DxPacket(Station& st, const decode::Packet& p, RxResult& out) {
  const dx::DxResult r = dx::DxLine(st, p.call10, p.info());
  if (r.talk) {
    TalkToMessages(st, r.talkLine);
    return;
  }
  if (r.entry >= 0) {
    out.NewPos = r.record;
    out.entry = r.entry;
  }
  if (!r.morse.empty()) transmit::SendMorse(st, r.morse);
  if (!r.logLine.empty()) {
    lists::PrintNewAllLine(st, r.logLine);
    AddAll(st, r.logLine);
  }
}

// A position the decoders found, for the receive loop.
void Found(RxResult& out, decode::PosResult& r) {
  if (!r.NewPos) return;
  out.NewPos = std::move(r.NewPos);
  out.entry = r.entry;
}

// Queries, the identification string and pings: true when the packet needs nothing more (a
// "?WX?" query goes on as any other packet).
bool Handled(Station& st, const decode::Packet& p) {
  const std::string_view info = p.info();
  if (UCase(Left(info, 6)) == "?ZOVA?") {
    // The query is marked on the VIEW page, answered or not.
    if (st.pages.Page == Page::View) LineUnder(st, st.core.ScrRows - 1, 10, 8);
    decode::AreaQuery(st, info, 1);
    return true;
  }
  if (Left(info, 4) == "?WX?") decode::WxQuery(st);
  if (Left(info, 7) == "!ZOVA1<" && static_cast<long>(p.line.size()) == p.c + 24) {
    st.rx.lastIdent = info.substr(7);
    st.cfg.ssidSyms = Left(st.rx.lastIdent, 15);
    return true;
  }
  if (Left(info, 6) == "Ping! ") {
    double now = st.Timer();
    if (std::abs(now - st.rx.lastPingAlert) > 15 && Sound(st)) {
      st.rx.lastPingAlert = now;
      for (double f : {1000.0, 2500.0, 1500.0}) st.plat.speaker().Sound(f, 0.5);
      st.plat.speaker().Sound(3000, 1);
    }
    return true;
  }
  return false;
}

// A weather station's raw line relayed in a packet ("#", or "*" and 13 digits): a station
// placed as a weather station takes it, and its weather goes through the alarm test. True
// for every such line, taken or not.
bool RemoteWeather(Station& st, const decode::Packet& p, RxResult& out) {
  const std::string_view info = p.info();
  if (info.empty() || !(info[0] == '#' || (info[0] == '*' && info.size() == 14))) return false;
  if (std::optional<wx::WxUpdate> u = wx::WxRemote(st, info, p.call10)) {
    wx::WxHeard(st, u->entry, u->rec);
    out.NewPos = u->rec;
    out.entry = u->entry;
  }
  return true;
}

// The dispatch of an accepted packet on its information field. A decoder that turns the
// packet into another (a relayed object, an NMEA field beacon) leaves the new one in p.
void Dispatch(Station& st, decode::Packet& p, RxResult& out) {
  auto& t = st.tbl;
  if (Handled(st, p) || RemoteWeather(st, p, out)) return;
  if (st.mode.SpaceMode && Instr(Mid(p.destPath(), 6), basic::RTrim(p.call10)) > 0) st.rx.watchedAt = st.Timer();
  // A kill is stored with "-" as the object's kind.
  const bool killMark = p.Info(10) == '_';
  if (killMark) p.line[static_cast<size_t>(p.c) + 9] = '-';
  st.rx.rxLine = p.line;
  FindL(st, p.call10);
  if (!killMark || t.LIdx >= 0) {
    if (t.LIdx < 0) AddL(st, p.call10);
    if (!st.mode.DxMode) {
      Rec80& path = t.LPath[t.LIdx];
      char mark = path.col(1);
      path.clear();
      path.put(2, p.header());
      // Heard directly once, the mark stays until the entry is made anew.
      path.put(1, !p.digipeated || mark == '*' ? "*" : " ");
    }
    if (t.LIdx > 0) CountHeard(st, t.LIdx);
  }
  if (p.dest().substr(0, 2) == "ID" && t.LIdx >= 0 && basic::Right(t.LList[t.LIdx].trimmed(), 3) != "NEW") {
    st.rx.RxTag = "ID: ";
    return;
  }
  const char ch10 = p.Info(10);
  // A spot from a three-character spotter has its ":" there too; it is no message.
  const bool spot = st.mode.DxMode && dx::LineKind(p.info()) == dx::DxKind::Spot;
  if (ch10 == ':' && !spot) {
    messaging::RxMessage(st, p);
    return;
  }
  // A relayed object is stored under its own name; the L-List entry stays the relaying
  // station's, with what that station sent.
  std::string srcCall, srcInfo;
  bool relayed = false;
  if ((ch10 == '*' || ch10 == '-') && p.Info(26) == '/') {
    if (std::optional<decode::Packet> object = decode::ObjRelay(p)) {
      relayed = true;
      srcCall = p.call10;
      srcInfo = p.info();
      p = std::move(*object);
      st.rx.rxLine = p.line;
      FindP(st, p.call10);
    }
  }
  if (killMark && t.PIdx < 0) {
    st.rx.RxTag = "Kld:";
    return;
  }
  const char ch7 = p.Info(7);
  if (ch7 == ',' || ch7 == '.') {
    if (std::optional<decode::Packet> gga = gps::NmeaFieldBeacon(p)) p = std::move(*gga);
    st.rx.rxLine = p.line;
  }
  if (p.Info(1) == '$') {
    const std::string sentence(p.info());
    decode::PosResult r = gps::NmeaSentence(st, sentence, p.call10);
    UpdateLatest(st, p.call10, r.storeText ? std::string_view(r.latestText) : std::string_view(sentence));
    Found(out, r);
    return;
  }
  st.rx.RxTag = "ZOV:";
  decode::PosResult r = decode::PosRpt(st, p, t.LIdx);
  if (r.tryGrid) r = decode::GridReport(st, p, t.LIdx);
  if (!r.morse.empty()) transmit::SendMorse(st, r.morse);
  // The weather alarm test of a weather report.
  if (r.NewPos) r.alarm = wx::WxHeard(st, r.entry, *r.NewPos);
  if (relayed) UpdateLatest(st, srcCall, srcInfo);
  else UpdateLatest(st, p.call10, r.storeText ? std::string_view(r.latestText) : p.info());
  Found(out, r);
  if (st.mode.DxMode) DxPacket(st, p, out);
}

}  // namespace

RxResult DoRcvPkt(Station& st, std::string line) {
  RxResult out;
  auto& t = st.tbl;
  auto& rx = st.rx;
  t.InProc = "In DoRcvPkt";
  rx.RxTag = "Hrd:";
  if (Left(line, 4) == "pms:") line.erase(0, 4);
  for (size_t at = line.find("cmd:"); at != std::string::npos && at < 8; at = line.find("cmd:")) line.erase(0, at + 4);
  rx.rxLine = line;
  int rows = st.core.ScrRows;
  if (st.pages.Page == Page::View) {
    std::string shown = Left(line, 78);
    shown.resize(78, ' ');
    PrintAt(st, rows - 1, 2, shown, 15, 0);
    lists::ShowLinkCounts(st);
  }
  if (line.size() > 12 && TncMcr(st) != 0) BottomLine(st, 6, line);
  // The tag goes on the bottom line when the line, as it ended up, is longer than 12.
  auto finish = [&](size_t length) {
    if (length > 12) BottomLine(st, 2, rx.RxTag);
    t.InProc = "Finished RcvPkt";
    return std::move(out);
  };
  if (Left(line, 7) == "*** CON") {
    TncSession(st, "T", line);
    return finish(line.size());
  }
  if (line.size() > 128) {
    rx.RxTag = "Long";
    return finish(line.size());
  }
  // The further lines of a spot listing come without a packet header.
  if (Mid(line, 46, 2) == "Z " && dx::DxShow(st, line)) return finish(line.size());

  // NMEA and navigation input on the TNC port.
  bool gpsOnPort1 = st.cfg.gpsOnTnc || st.cfg.hsp || st.cfg.spm;
  if (gpsOnPort1 && st.mode.gpsPolling && Left(line, 1) == "$" && Col(line, 7) == ',' && !st.core.heldNmea) {
    t.PIdx = 0;
    decode::PosResult r = gps::NmeaSentence(st, line, std::string(OwnCall(st)));
    Found(out, r);
    return finish(line.size());
  }
  if (st.cfg.arnav) {
    long stx = line.find('\x02') == std::string::npos ? 0 : static_cast<long>(line.find('\x02')) + 1;
    bool placed = stx == 1 || (stx > 1 && line[stx - 2] == '\x03');
    if (stx > 0 && stx < 8 && placed) {
      line = std::string(OwnCall(st).substr(0, 9)) + ">ZOVA:" + line.substr(stx - 1);
      rx.rxLine = line;
      gps::ArnavFix fix = gps::ArnavRead(st, line);
      t.PIdx = 0;
      out.NewPos = Rec80(std::string(t.PList[0].cols(1, 17)) + fix.report);
      out.entry = 0;
      out.followOn = std::move(fix.followOn);
      rx.RxTag = "ARN:";
      return finish(fix.line.size());
    }
  }
  if (rx.Ln2Idx >= 0 && Mid(line, 4, 4) == "VTG,") {
    rx.RxTag = "LN2:";
    t.PIdx = rx.Ln2Idx;
    decode::PosResult r = gps::NmeaSentence(st, line, std::string(t.PList[t.PIdx].cols(1, 10)));
    Found(out, r);
    return finish(line.size());
  }

  if (Left(line, 7) == "ZOVA DE") {
    line = decode::DeLine(line);
    rx.rxLine = line;
  }
  decode::Packet p = decode::SplitPacket(std::move(line), st.cfg.aeaTnc);
  const int code = ParseHeader(st, p);
  if (code == 0) {
    ShowUnaccepted(st, p.line);
    return finish(p.line.size());
  }
  FindP(st, p.call10);
  if (p.Info(1) == '\x02' && st.cfg.arnav) {
    gps::ArnavFix fix = gps::ArnavRead(st, p.line);
    p = decode::Rewritten(p, std::move(fix.line));
    out.followOn = std::move(fix.followOn);
  }
  // A compressed report becomes a timed position report; the header (and so the colon's
  // column) stays as it was.
  if (code == 99) {
    if (std::optional<decode::Packet> report = decode::Czova(st, p)) {
      p = std::move(*report);
      rx.rxLine = p.line;
    }
  }
  Dispatch(st, p, out);
  return finish(p.line.size());
}

void RxLoop(Station& st) {
  auto& rx = st.rx;
  int n = st.core.tncCom;
  // Lines already read into the text not yet forming a line count as waiting too: a read can take in
  // several lines at once.
  auto waiting = [&] {
    return st.core.tncCom && (st.rx.rxPend.find('\r') != std::string::npos || st.plat.ComWaiting(n) > 0);
  };
  while (n && waiting()) {
    rx.RxTag = "Hrd:";
    std::string line = tnc::ReadLine(st);
    // A bare line end is no packet: nothing to view, count or parse.
    if (line.empty()) continue;
    rx.lineAt = st.Timer();
    for (;;) {
      rx.ViewBuf[rx.ViewPos] = line;
      rx.ViewPos = (rx.ViewPos + 1) % static_cast<int>(rx.ViewBuf.size());
      ++rx.PktCount;
      RxResult r = DoRcvPkt(st, std::move(line));
      if (r.NewPos && r.entry >= 0) lists::PositUpdate(st, r.entry, *r.NewPos);
      if (r.followOn.empty()) break;
      line = std::move(r.followOn);
      if (line.size() > 12) BottomLine(st, 6, line);
    }
  }
  st.tbl.InProc.clear();
}

void TncSession(Station& st, const std::string& kind, const std::string& banner) {
  tnc::TermTnc(st, kind, banner);
  maps::MapRedraw(st);
  StatusLine(st);
  StatusLine2(st);
  PrintAt(st, st.core.ScrRows, 1, "Enter next ZOVA command...");
}

}  // namespace zova::receive
