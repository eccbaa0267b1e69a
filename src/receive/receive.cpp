// The receive routine and the channel monitors on it.
#include "receive/receive.h"

#include <algorithm>

#include "core/basic.h"
#include "core/screen.h"
#include "core/station.h"
#include "core/statusline.h"
#include "decode/decoders.h"
#include "decode/position.h"
#include "gps/arnav.h"
#include "gps/nmea.h"
#include "lists/maintenance.h"
#include "lists/pages.h"
#include "maps/maps.h"
#include "messaging/receive.h"
#include "tnc/ports.h"
#include "tnc/terminals.h"
#include "transmit/scheduler.h"

namespace zova::receive {

using basic::Instr;
using basic::Left;
using basic::Mid;
using basic::UCase;

namespace {

// Character at 1-based column k, or NUL outside the line.
char Col(const std::string& s, long k) { return k >= 1 && k <= static_cast<long>(s.size()) ? s[k - 1] : '\0'; }

// Information column k (k = 1 is the data-type character).
char Info(const std::string& line, int c, int k) { return Col(line, c + k); }

// Destination prefixes of the packets the station takes in.
bool KnownDestination(const std::string& d2) {
  static const char* const kPrefixes[] = {"ZO", "BE", "MA", "ID", "CQ", "DF", "SK",
                                          "QS", "GP", "WX", "SP", "TE", "DR", "QT"};
  return std::any_of(std::begin(kPrefixes), std::end(kPrefixes), [&](const char* p) { return d2 == p; });
}

bool Sound(const Station& st) { return !st.cfg.beepsOff; }

int TncMcr(Station& st) {
  int n = st.core.tncCom;
  return n ? st.plat.com(n).ModemControl() : 0;
}

// The VIEW page shows lines the routine did not take in, in a colour by what was wrong.
void ShowUnaccepted(Station& st, const std::string& line) {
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

void BottomLine(Station& st, int col, const std::string& text) {
  if (st.pages.Page == Page::View || st.tbl.HookIdx >= 0) return;
  int row = st.core.ScrRows;
  if (col > 2) ClearRow(st, row);
  std::string shown = text;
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

Header ParseHeader(Station& st, const std::string& line) {
  Header h;
  st.rx.RxTag = "To?";
  long gt = Instr(line, ">", 4);
  h.s = gt > 0 ? static_cast<int>(gt - 1) : 0;
  if (h.s < 3 || h.s > 9) {
    st.rx.RxTag = "No>:";
    return h;
  }
  std::string src = Left(line, h.s);
  if (!src.empty() && src.back() == '*') src.pop_back();
  h.call10 = Call10(src);
  st.rx.RxCall = h.call10;
  long star = Instr(line, "*");
  bool digipeated = star > h.s;
  if (st.mode.directFilter && digipeated) return h;
  if (h.call10 == OwnCall(st) && !st.mode.netcon) {
    st.rx.RxTag = "My:";
    DigiConfirm(st);
    return h;
  }
  long c = Instr(line, ":", 7);
  if (c < 7 || c > static_cast<long>(line.size()) - 3) {
    st.rx.RxTag = "Hdr?";
    return h;
  }
  h.c = static_cast<int>(c);
  // An AEA TNC chains the digipeaters of a heard packet with further ">" marks; the last one
  // before the colon introduces the destination.
  long lastGt = gt;
  if (st.cfg.aeaTnc)
    for (long next = Instr(line, ">", lastGt + 5); next > 0 && next < c; next = Instr(line, ">", next + 5)) lastGt = next;
  h.destPath = Mid(line, gt + 1, c - gt - 1);
  h.dest2 = Mid(line, lastGt + 1, 2);
  std::string destFull = Mid(line, lastGt + 1, c - lastGt - 1);
  if (st.mode.hfGate && Instr(Left(line, c), "GATE", h.s + 1) > 0) {
    st.rx.RxTag = "GFL*";
    if (st.pages.Page != Page::View) Mark(st, 17, 12);
    return h;
  }
  std::string info = line.substr(c);
  int code = 0;
  if (Left(destFull, 4) == "DGPS") {
    StatusBox(st, " DGPS ACTIVE ON FREQ", 11);
    if (st.cfg.dgps && st.cfg.gpsPort2 && st.core.port2Com) st.plat.com(st.core.port2Com).Write(info + "\r");
    if (Col(line, c + 20) == '.') code = 1;
  }
  if (KnownDestination(h.dest2)) code = 1;
  if (st.mode.GridMode) code = 1;
  if (st.mode.IgnoreMode) code = (Left(destFull, 4) == "SPCL" || UCase(Mid(info, 10, 4)) == ":ACK") ? 1 : 0;
  if (st.mode.AltNet) code = h.dest2 == "AL" ? 1 : 0;
  if (st.mode.GameMode) {
    code = h.dest2 == "GA" ? 1 : 0;
    if (code) {
      PrintAt(st, 2, 35, "His #" + Mid(info, 34, 4), 15, 0);
      Mark(st, 35, 14);
    }
  }
  if (st.cfg.otherBcns) code = 1;
  if (!info.empty() && info[0] == 28 && (info.size() == 7 || Col(info, 8) == '*')) code = 99;
  h.code = code;
  if (code) st.rx.RxTag = "ZOV";
  return h;
}

namespace {

// The L-List update for a station found or added: call10 and info are the station's own
// callsign and information field; pos may give the text to store instead.
void UpdateLatest(Station& st, const std::string& call10, std::string info, const decode::PosResult& pos = {}) {
  auto& t = st.tbl;
  int i = t.LIdx;
  if (i <= 0) return;
  if (pos.storeText) info = pos.latestText;
  bool repeat = basic::RTrim(std::string(t.LList[i].cols(18, 120))) == basic::RTrim(Left(info, 103));
  // The position registrar's "Pos:" says more than "BCN:"; it is kept.
  if (st.rx.RxTag != "Pos:") st.rx.RxTag = "BCN:";
  t.LList[i] = call10 + t.RecStamp + info;
  if (repeat) return;
  if ((st.mode.GridMode || !st.cfg.otherBcns) && !st.mode.DxMode) {
    AddAll(st, std::string(t.LList[i].str()));
    if (st.mode.morseOn) transmit::SendMorse(st, std::string(t.LList[i].trimmed()));
    st.rx.RxTag = "New:";
    if (Sound(st)) st.plat.speaker().Sound(1200, 3);
  }
  if (st.pages.Page == Page::Latest) lists::ReprintLatestRow(st, i);
}

// The dispatch of an accepted packet on its information field. Returns when done.
void Dispatch(Station& st, std::string& line, Header& h) {
  auto& t = st.tbl;
  int c = h.c;
  std::string info = line.substr(c);
  if (UCase(Left(info, 6)) == "?ZOVA?") {
    decode::AreaQuery(st, line, c, 1);
    return;
  }
  if (Left(info, 4) == "?WX?") decode::WxQuery(st);
  if (Left(info, 7) == "!ZOVA1<" && static_cast<int>(line.size()) == c + 24) {
    st.rx.lastIdent = info.substr(7);
    st.cfg.ssidSyms = Left(st.rx.lastIdent, 15);
    return;
  }
  if (Left(info, 6) == "Ping! ") {
    double now = st.Timer();
    if (std::abs(now - st.rx.lastPingAlert) > 15 && Sound(st)) {
      st.rx.lastPingAlert = now;
      for (double f : {1000.0, 2500.0, 1500.0}) st.plat.speaker().Sound(f, 0.5);
      st.plat.speaker().Sound(3000, 1);
    }
    return;
  }
  // Remote weather reports: the weather decoder is not built yet, and such a report is
  // neither decoded nor listed.
  if (info[0] == '#' || (info[0] == '*' && info.size() == 14)) return;

  st.rx.destPath = h.destPath;
  if (st.mode.SpaceMode && Instr(Mid(h.destPath, 6), basic::RTrim(h.call10)) > 0) st.rx.watchedAt = st.Timer();
  bool killMark = Info(line, c, 10) == '_';
  if (killMark) line[c + 9] = '-';
  st.rx.rxLine = line;
  FindL(st, h.call10);
  if (!killMark || t.LIdx >= 0) {
    if (t.LIdx < 0) AddL(st, h.call10);
    if (!st.mode.DxMode) {
      Rec80& path = t.LPath[t.LIdx];
      bool direct = Instr(line, "*") <= h.s;
      char mark = path.col(1);
      path = " " + Left(line, c) + std::string(30, ' ');
      // Heard directly once, the mark stays until the entry is made anew.
      path.put(1, direct || mark == '*' ? "*" : " ");
    }
    if (t.LIdx > 0) CountHeard(st, t.LIdx);
  }
  if (h.dest2 == "ID" && t.LIdx >= 0 && basic::Right(std::string(t.LList[t.LIdx].trimmed()), 3) != "NEW") {
    st.rx.RxTag = "ID: ";
    return;
  }
  char ch10 = Info(line, c, 10);
  if (ch10 == ':') {
    messaging::RxMessage(st, line, c);
    return;
  }
  // A relayed object is stored under its own name; the L-List entry stays the relaying
  // station's, with what that station sent.
  const std::string srcCall = h.call10, srcInfo = line.substr(c);
  bool relayed = false;
  if (ch10 == '*' || ch10 == '-') {
    if (Info(line, c, 26) == '/' && decode::ObjRelay(st, line, h.s, c, h.call10)) {
      relayed = true;
      h.c = c;
      st.rx.RxCall = h.call10;
      st.rx.rxLine = line;
      FindP(st, h.call10);
    }
  }
  if (killMark && t.PIdx < 0) {
    st.rx.RxTag = "Kld:";
    return;
  }
  char ch7 = Info(line, c, 7);
  if (ch7 == ',' || ch7 == '.') {
    gps::NmeaFieldBeacon(st, line, c);
    st.rx.rxLine = line;
  }
  info = line.substr(c);
  if (!info.empty() && info[0] == '$') {
    decode::PosResult r = gps::NmeaSentence(st, info, h.call10);
    if (r.accepted) st.rx.posUpdate = true;
    UpdateLatest(st, h.call10, info, r);
    return;
  }
  st.rx.RxTag = "ZOV:";
  decode::PosResult r = decode::PosRpt(st, line, c);
  if (r.tryGrid) r = decode::GridReport(st, line, c);
  if (!r.morse.empty()) transmit::SendMorse(st, r.morse);
  if (r.accepted) st.rx.posUpdate = true;
  if (relayed) UpdateLatest(st, srcCall, srcInfo);
  else UpdateLatest(st, h.call10, line.substr(c), r);
}

}  // namespace

void DoRcvPkt(Station& st, std::string line) {
  auto& t = st.tbl;
  auto& core = st.core;
  t.InProc = "In DoRcvPkt";
  st.rx.RxTag = "Hrd:";
  if (Left(line, 4) == "pms:") line.erase(0, 4);
  for (size_t at = line.find("cmd:"); at != std::string::npos && at < 8; at = line.find("cmd:")) line.erase(0, at + 4);
  st.rx.rxLine = line;
  int rows = core.ScrRows;
  if (st.pages.Page == Page::View) {
    std::string shown = Left(line, 78);
    shown.resize(78, ' ');
    PrintAt(st, rows - 1, 2, shown, 15, 0);
    lists::ShowLinkCounts(st);
  }
  if (line.size() > 12 && TncMcr(st) != 0) BottomLine(st, 6, line);
  auto finish = [&] {
    if (line.size() > 12) BottomLine(st, 2, st.rx.RxTag);
    t.InProc = "Finished RcvPkt";
  };
  if (Left(line, 7) == "*** CON") {
    TncSession(st, "T", line);
    return finish();
  }
  if (line.size() > 128) {
    st.rx.RxTag = "Long";
    return finish();
  }

  // NMEA and navigation input on the TNC port.
  bool gpsOnPort1 = st.cfg.gpsOnTnc || st.cfg.hsp || st.cfg.spm;
  if (gpsOnPort1 && st.mode.gpsPolling && Left(line, 1) == "$" && Col(line, 7) == ',' && !core.heldNmea) {
    t.PIdx = 0;
    if (gps::NmeaSentence(st, line, std::string(OwnCall(st))).accepted) st.rx.posUpdate = true;
    return finish();
  }
  if (st.cfg.arnav) {
    long stx = line.find('\x02') == std::string::npos ? 0 : static_cast<long>(line.find('\x02')) + 1;
    bool placed = stx == 1 || (stx > 1 && line[stx - 2] == '\x03');
    if (stx > 0 && stx < 8 && placed) {
      line = std::string(OwnCall(st).substr(0, 9)) + ">ZOVA:" + line.substr(stx - 1);
      st.rx.rxLine = line;
      std::string report = gps::ArnavRead(st, line);
      t.PIdx = 0;
      st.rx.posUpdate = true;
      t.NewPos = std::string(t.PList[0].cols(1, 17)) + report;
      st.rx.RxTag = "ARN:";
      return finish();
    }
  }
  if (st.rx.Ln2Idx >= 0 && Mid(line, 4, 4) == "VTG,") {
    st.rx.RxTag = "LN2:";
    t.PIdx = st.rx.Ln2Idx;
    if (gps::NmeaSentence(st, line, std::string(t.PList[t.PIdx].cols(1, 10))).accepted) st.rx.posUpdate = true;
    return finish();
  }

  if (Left(line, 7) == "ZOVA DE") {
    decode::DeLine(st, line);
    st.rx.rxLine = line;
  }
  Header h = ParseHeader(st, line);
  if (h.code == 0) {
    ShowUnaccepted(st, line);
    return finish();
  }
  FindP(st, h.call10);
  char type = line[h.c];
  if (type == '\x02' && st.cfg.arnav) gps::ArnavRead(st, line);
  // A compressed report is rewritten in place as a timed position report; the header (and
  // so the colon's column) stays as it was.
  if (h.code == 99) {
    std::string rewritten = decode::Czova(st, Mid(line, h.s + 2, 6), line);
    if (!rewritten.empty()) {
      line = rewritten;
      st.rx.rxLine = line;
    }
  }
  Dispatch(st, line, h);
  finish();
}

void RxLoop(Station& st) {
  auto& rx = st.rx;
  auto& t = st.tbl;
  int n = st.core.tncCom;
  // Lines already read into the text not yet forming a line count as waiting too: a read can take in
  // several lines at once.
  auto waiting = [&] {
    return st.core.tncCom && (st.rx.rxPend.find('\r') != std::string::npos || st.plat.ComWaiting(n) > 0);
  };
  while (n && waiting()) {
    rx.posUpdate = false;
    st.rx.RxTag = "Hrd:";
    std::string line = tnc::ReadLine(st);
    // A bare line end is no packet: nothing to view, count or parse.
    if (line.empty()) continue;
    for (;;) {
      rx.ViewBuf[rx.ViewPos] = line;
      rx.ViewPos = (rx.ViewPos + 1) % static_cast<int>(rx.ViewBuf.size());
      ++rx.PktCount;
      rx.followOn.clear();
      DoRcvPkt(st, line);
      if (rx.posUpdate && t.PIdx >= 0) lists::PositUpdate(st);
      rx.posUpdate = false;
      if (rx.followOn.empty()) break;
      line.swap(rx.followOn);
      rx.followOn.clear();
      if (line.size() > 12) BottomLine(st, 6, line);
    }
  }
  t.InProc.clear();
}

void TncSession(Station& st, const std::string& kind, const std::string& banner) {
  tnc::TermTnc(st, kind, banner);
  maps::MapRedraw(st);
  StatusLine(st);
  StatusLine2(st);
  PrintAt(st, st.core.ScrRows, 1, "Enter next ZOVA command...");
}

}  // namespace zova::receive
