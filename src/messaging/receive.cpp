// Reception of messages, acks and rejects, the immediate answer to every copy, and the
// MAIL ring of the traffic between other stations.
#include "messaging/receive.h"

#include <algorithm>

#include "core/basic.h"
#include "core/screen.h"
#include "core/station.h"
#include "core/tables.h"
#include "decode/decoders.h"
#include "messaging/bulletins.h"
#include "messaging/outgoing.h"
#include "messaging/pages.h"
#include "transmit/scheduler.h"
#include "transmit/send.h"

namespace zova::messaging {

using basic::Left;
using basic::Mid;
using basic::RTrim;
using basic::UCase;

namespace {

constexpr int kMailLines = 23;
constexpr int kStoredText = 67;   // characters of a message kept from its ":"
constexpr int kDupeWarnAfter = 3; // copies beyond this suggest our acks are lost

bool Beeps(const Station& st) { return !st.cfg.beepsOff; }

std::string Pad9(const std::string& s) {
  std::string r = Left(s, 9);
  r.resize(9, ' ');
  return r;
}

// A short mark in the message colour at the left of the bottom row: something went by
// that was not for this station.
void PassingMark(Station& st) {
  auto& scr = st.scr();
  const int y = st.core.ScrRows * scr.CellHeight() - 2;
  scr.Line(0, y, 31, y, 5);
}

// The warning after the fourth copy of one message: the sender keeps repeating it, so our
// acks do not reach it.
void AckRouteWarning(Station& st, const std::string& source) {
  if (Beeps(st)) st.plat.speaker().Sound(500, 2);
  std::string w = " Your ACKS to " + RTrim(source) + "may not be routed correctly.  Check your digipeater path";
  const int row = std::max(1, st.core.ScrRows - 3);
  ClearRow(st, row);
  PrintAt(st, row, 1, Left(w, 80), 12, 0);
  if (Beeps(st)) st.plat.speaker().Sound(500, 2);
}

}  // namespace

std::string MsgAddressee(const std::string& line, int c) {
  long b = basic::Instr(line, " ", c + 3);
  if (b < 2 || b > c + 9) b = c + 9;
  return UCase(Mid(line, c + 1, b - c - 1));
}

void RxMessage(Station& st, const decode::Packet& p, bool talk) {
  auto& t = st.tbl;
  auto& m = st.msg;
  const std::string& line = p.line;
  const int c = p.c;
  st.rx.RxTag = "Msg:";
  const std::string& source = p.call10;
  const std::string addressee = MsgAddressee(line, c);
  const std::string own = RTrim(OwnCall(st).substr(0, 9));
  if (addressee != own) {
    if (Left(addressee, 3) == "BLN") StoreBltn(st, line, c, source, addressee);
    else MailLog(st, line, c, source, addressee);
    if (st.pages.Page != Page::View) PassingMark(st);
    return;
  }
  const std::string kind = talk ? "" : UCase(Mid(line, c + 11, 3));
  if (kind == "?ZO") {
    // A directed query: this station's replies go out without the random spread. The
    // query's text starts after the addressee's ":"; on the VIEW page a mark shows it.
    if (st.pages.Page == Page::View) LineUnder(st, st.core.ScrRows - 1, 10, 8);
    decode::AreaQuery(st, Mid(line, c + 11), 0);
    if (static_cast<long>(line.size()) < c + 17) return;
  } else if (kind == "ACK") {
    AckMatch(st, source, Mid(line, c + 14, 1));
    return;
  } else if (kind == "REJ") {
    if (Beeps(st))
      for (double f : {800.0, 1900.0, 500.0}) st.plat.speaker().Sound(f, 3);
    return;
  }

  const std::string s = Pad9(source) + Left(Mid(line, c + 10), kStoredText);
  int k = 0;
  for (int i = 1; i <= m.InCnt; ++i)
    if (m.InMsg[i] == s) k = i;
  const long n = static_cast<long>(line.size());
  const std::string number = n >= 2 && line[n - 2] == '{' ? line.substr(n - 1) : "";
  std::string reply = ":ack" + number;
  if (k > 0) {
    ++m.InDupes[k];
    st.rx.RxTag = "DUPE[" + basic::NumText(static_cast<float>(m.InDupes[k])) + "] " + Left(line, 70);
    if (m.InDupes[k] > kDupeWarnAfter) AckRouteWarning(st, source);
  } else if (m.InCnt + 1 > kMaxIn - m.OutCnt) {
    // The incoming and outgoing lines share the page; when it is full, say so on the air.
    reply = ":rej" + number;
  } else {
    ++m.InCnt;
    m.InMsg[m.InCnt] = s;
    m.InDupes[m.InCnt] = 0;
    ShowMsgs(st);
    if (st.mode.morseOn && t.AllCnt > 0) {
      const Rec120& last = t.AllBcns[std::min(t.AllCnt, kListSize - 1)];
      transmit::SendMorse(st, "de " + std::string(last.cols(1, 9)) + RTrim(std::string(last.from(25))));
    }
    if (Beeps(st)) st.plat.speaker().Sound(1000, 3);
    if (!st.mode.DxMode) AddAll(st, Left(s, 9) + " " + Mid(s, 10, std::max(0L, static_cast<long>(s.size()) - 12)));
  }
  if (st.mode.NetRole != -1 && !talk) transmit::SendLine(st, Pad9(source) + reply);
}

int AckMatch(Station& st, const std::string& source, const std::string& number) {
  auto& m = st.msg;
  const std::string from = Pad9(source);
  for (int k = 1; k <= m.OutCnt; ++k) {
    std::string& line = m.OutMsg[k];
    if (Mid(line, 4, 9) != from || basic::Right(line, 1) != number || Mid(line, 18, 2) == "* ") continue;
    if (line.size() < 19) line.resize(19, ' ');
    line.replace(13, 6, "*ACK* ");
    ShowMsgs(st);
    if (!st.cfg.beepsOff) st.plat.speaker().Sound(500, 2);
    // The next line to the same station has waited for this ack: it goes out now.
    const double now = st.Timer();
    for (int j = k + 1; j <= m.OutCnt; ++j) {
      if (Mid(m.OutMsg[j], 4, 9) != from) continue;
      m.MsgNextTx[j] = now - 1;
      m.MsgPer[j] = 8;
      MsgPass(st, "");
    }
    return k;
  }
  return 0;
}

void MailLog(Station& st, const std::string& line, int c, const std::string& source, const std::string& addressee) {
  auto& m = st.msg;
  const std::string text = Mid(line, c + 10);
  if (UCase(Left(text, 4)) == ":ACK") return;
  const std::string probe = Left(text, 68);
  for (int i = 1; i <= kMailLines; ++i)
    if (Mid(std::string(m.Mail[i].trimmed()), 12, 68) == probe) return;
  if (++m.MailIdx > kMailLines || m.MailIdx < 1) m.MailIdx = 1;
  const std::string from = RTrim(source);
  const long len = std::min<long>(static_cast<long>(from.size()), 9);
  const std::string head = Left(from + ">" + basic::Right(addressee, 10 - len) + "    ", 11);
  m.Mail[m.MailIdx] = head + Left(text, 71);
  if (st.pages.Page == Page::Mail) ShowMail(st);
}

}  // namespace zova::messaging
