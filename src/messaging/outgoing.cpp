// The outgoing queue: composition, numbering, the message pass with its retry intervals
// and one unacknowledged line per addressee, and the erase command.
#include "messaging/outgoing.h"

#include <algorithm>
#include <vector>

#include "core/basic.h"
#include "core/screen.h"
#include "core/station.h"
#include "core/tables.h"
#include "messaging/bulletins.h"
#include "messaging/pages.h"
#include "transmit/scheduler.h"
#include "transmit/send.h"

namespace zova::messaging {

using basic::Left;
using basic::Mid;
using basic::RTrim;
using basic::UCase;

namespace {

constexpr int kMaxText = 67;
constexpr int kShortText = 6;    // shorter texts get four blanks, so the ack marker fits
constexpr double kFirstPer = 8;  // a new line's interval before its first retry

std::string Pad9(const std::string& s) {
  std::string r = Left(s, 9);
  r.resize(9, ' ');
  return r;
}

// The row the composition asks on: the one above the queue's first line.
int ComposeRow(const Station& st) {
  const auto& m = st.msg;
  // With 25 rows, 3 incoming and 2 outgoing lines this is row 18; OutCnt must already include the
  // slot being composed.
  return std::max(1, st.core.ScrRows - 1 - m.InCnt - m.OutCnt - 1);
}

void BufferFull(Station& st) {
  Beep(st);
  const int row = std::max(1, st.core.ScrRows - 1);
  ClearRow(st, row);
  PrintAt(st, row, 1, " *** Outgoing MSG buffer full!   ", 12, 0);
}

// The slot being composed is given up.
void CancelSlot(Station& st) {
  // The slot being composed is the last one, so no other line has to move.
  auto& m = st.msg;
  m.OutMsg[m.OutCnt].clear();
  m.MsgNextTx[m.OutCnt] = m.MsgPer[m.OutCnt] = 0;
  --m.OutCnt;
}

}  // namespace

// Columns 1-3 of a queued line hold "To " or a path code, 4-12 the addressee, 13 the colon, and
// the text starts at 14. The other column numbers here rest on this layout.
std::string OutPacket(const std::string& line) { return Mid(line, 4); }
bool IsAcked(const std::string& line) { return UCase(Mid(line, 14, 6)) == "*ACK* "; }
bool IsBulletinLine(const std::string& line) { return Mid(line, 4, 3) == "BLN"; }

int NextMsgNum(Station& st) {
  int& n = st.msg.MsgNum;
  n = n >= 9 ? 1 : n + 1;
  return n;
}

std::string ProposedAddressee(Station& st) {
  auto& m = st.msg;
  std::string p;
  if (m.target >= 0 && m.target < kListSize) {
    p = std::string(st.tbl.PList[m.target].cols(1, 9));
    // The choice on the map serves one composition only.
    m.target = -1;
  } else {
    // Slot OutCnt is the new, still empty line, so the previous one is at OutCnt - 1.
    if (m.OutCnt > 1) p = Mid(m.OutMsg[m.OutCnt - 1], 4, 9);
    if (RTrim(p).empty() && m.InCnt > 0) p = Left(m.InMsg[m.InCnt], 9);
  }
  p = Pad9(p);
  // BLN3 becomes BLN4 and BLN9 becomes BLN0. The padding above guarantees that p[3] exists.
  if (Left(p, 3) == "BLN") p[3] = p[3] >= '9' ? '0' : static_cast<char>(p[3] + 1);
  return p;
}

bool QueueLine(Station& st, const std::string& prefix, const std::string& addressee, const std::string& text) {
  auto& m = st.msg;
  const std::string to = Pad9(UCase(addressee));
  if (to == "LOG      ") {
    // A note for the log only: what the operator typed, as a line to "LOG" would read,
    // without a number since nothing goes on the air.
    if (!text.empty()) AddAll(st, ">" + to + ":" + Left(text, kMaxText));
    CancelSlot(st);
    return false;
  }
  // With NetRole -1 only bulletins may be queued.
  if (text.empty() || (st.mode.NetRole == -1 && Left(to, 3) != "BLN")) {
    CancelSlot(st);
    return false;
  }
  std::string body = text;
  if (body.size() < kShortText) body += "    ";
  const int k = m.OutCnt;
  // The text is cut before the brace is added, so the number is never lost. It is taken only here,
  // so a cancelled line uses none up.
  m.OutMsg[k] = prefix + to + ":" + Left(body, kMaxText) + "{" + std::to_string(NextMsgNum(st));
  // One second in the past, because MsgPass sends only what is due strictly before now; the call
  // below can then send the line at once.
  m.MsgNextTx[k] = st.Timer() - 1;
  m.MsgPer[k] = kFirstPer;
  MsgPass(st, "");
  if (!st.mode.DxMode) AddAll(st, ">" + OutPacket(m.OutMsg[k]));
  return true;
}

void ComposeMessage(Station& st) {
  auto& m = st.msg;
  bool freed = false;
  // With nine lines queued, an acknowledged or rejected one is erased to make room; if there is
  // none, the new message is refused.
  if (m.OutCnt >= kMaxOut - 1) freed = EraseOut(st, true);
  if ((!freed && m.OutCnt >= kMaxOut - 1) || m.OutCnt + m.InCnt > kMaxIn - 1) {
    BufferFull(st);
    return;
  }
  // The slot is counted first because ProposedAddressee, ComposeRow and QueueLine all take OutCnt
  // as the line being composed.
  ++m.OutCnt;
  m.OutMsg[m.OutCnt].clear();
  ShowMsgs(st);
  std::string to = ProposedAddressee(st);
  const int row = ComposeRow(st);
  std::string reply = LineInput(st, row, 1, "To:" + to + " ", 20);
  if (!reply.empty() && reply[0] == ' ') reply.erase(0, 1);
  std::string prefix = "To ";
  // "ABCDEF/n1" gives the prefix "N1 " and the addressee ABCDEF; "/n1" alone keeps the proposed
  // addressee. The prefix is always three columns wide, so the addressee stays at column 4.
  if (long slash = basic::Instr(reply, "/"); slash > 0) {
    prefix = UCase(Mid(reply, slash + 1, 2));
    prefix.resize(2, ' ');
    prefix += " ";
    reply = Left(reply, slash - 1);
  }
  if (!reply.empty()) to = Pad9(UCase(reply));
  std::string text = LineInput(st, row, 1, "Entr MsgText:           ", kMaxText);
  QueueLine(st, prefix, to, text);
  ShowMsgs(st);
}

void MsgPass(Station& st, const std::string& filter) {
  auto& m = st.msg;
  auto& tx = st.tx;
  if (!tx.XmitNow && !tx.XmitOn) return;
  // The latest time for the next pass; an earlier due time found below brings it forward.
  tx.MsgNext = st.Timer() + 750;
  m.unacked = false;
  std::vector<std::string> seen;
  for (int k = 1; k <= m.OutCnt; ++k) {
    std::string& line = m.OutMsg[k];
    if (IsAcked(line)) continue;
    const std::string to = Mid(line, 4, 9);
    // Only the first unacknowledged line to a station is on the air; the others wait.
    if (std::find(seen.begin(), seen.end(), to) != seen.end()) continue;
    m.unacked = true;
    double now = st.Timer();
    if (m.MsgNextTx[k] - now > 0 && m.MsgNextTx[k] - now < tx.MsgNext - now) tx.MsgNext = m.MsgNextTx[k];
    const bool bulletin = IsBulletinLine(line);
    bool due = m.MsgNextTx[k] < now || tx.XmitNow;
    // The filter only holds back the sending: the line still counts as unacknowledged and still
    // blocks later lines to the same addressee.
    if ((filter == "M" && bulletin) || (filter == "U" && !bulletin)) due = false;
    if (due) {
      const std::string prefix = Left(line, 3);
      if (prefix != "To ") {
        bool found = false;
        std::string path = transmit::AltPath(st, Left(prefix, 2), &found);
        if (found) {
          tx.WantPath = path;
          transmit::PathSync(st);
        }
      } else {
        // Back to UnPath, so that a path chosen for an earlier line does not carry over to this
        // one.
        tx.WantPath = tx.UnPath;
        transmit::PathSync(st);
      }
      transmit::SendLine(st, OutPacket(line));
      transmit::SendingIndication(st);
      // A forced transmission leaves the retry timing as it was.
      if (!tx.XmitNow) {
        now = st.Timer();
        // From 8 the interval grows to 14, 23 and 36.5 seconds, and so on up to MaxPer.
        m.MsgPer[k] = std::min(1.5 * m.MsgPer[k] + 2, tx.MaxPer);
        m.MsgNextTx[k] = now + m.MsgPer[k];
        tx.MsgNext = now + m.MsgPer[k];
      }
    }
    // Own bulletins join the table whether or not they were sent in this pass; StoreBltn ignores a
    // text it already holds.
    if (bulletin) StoreBltn(st, line, 3, std::string(OwnCall(st).substr(0, 9)), Mid(line, 4, 4));
    seen.push_back(to);
  }
}

void MsgRebase(Station& st) {
  auto& m = st.msg;
  // The timer restarts from zero at midnight, so a due time from late evening would otherwise lie
  // almost a day ahead.
  for (int k = 1; k <= kMaxOut; ++k) m.MsgNextTx[k] = m.MsgPer[k];
}

bool MsgPending(Station& st) { return st.msg.OutCnt > 0 && st.msg.unacked; }

void DeleteOut(Station& st, int k) {
  auto& m = st.msg;
  if (k < 1 || k > m.OutCnt) return;
  // Taken before the count drops: the shorter list starts one row lower, and this row would keep
  // its old text.
  const int oldTop = std::max(1, st.core.ScrRows - 1 - m.InCnt - m.OutCnt);
  for (int j = k; j < m.OutCnt; ++j) {
    m.OutMsg[j] = m.OutMsg[j + 1];
    m.MsgNextTx[j] = m.MsgNextTx[j + 1];
    m.MsgPer[j] = m.MsgPer[j + 1];
  }
  m.OutMsg[m.OutCnt].clear();
  m.MsgNextTx[m.OutCnt] = m.MsgPer[m.OutCnt] = 0;
  --m.OutCnt;
  if (st.pages.Page == Page::Msgs) ClearRow(st, oldTop);
}

bool EraseOut(Station& st, bool fromCompose) {
  auto& m = st.msg;
  int k = 0;
  // The search stops at the first match, so the oldest finished line goes first. Failing that, the
  // E key takes the oldest message, and a bulletin only when nothing else is left.
  for (int i = 1; i <= m.OutCnt && k == 0; ++i) {
    const std::string mark = UCase(Mid(m.OutMsg[i], 14, 6));
    if (mark == "*ACK* " || mark == "*REJ* ") k = i;
  }
  if (k == 0 && !fromCompose)
    for (int i = 1; i <= m.OutCnt && k == 0; ++i)
      if (!IsBulletinLine(m.OutMsg[i])) k = i;
  bool first = false;
  if (k == 0 && !fromCompose && m.OutCnt > 0) {
    k = 1;
    first = true;
  }
  if (k == 0) return false;
  DeleteOut(st, k);
  if (first && m.OutCnt > 0) {
    // Only bulletins were left: the next one goes out at once.
    m.MsgNextTx[1] = st.Timer();
    m.MsgPer[1] = kFirstPer;
    MsgPass(st, "");
  }
  ShowMsgs(st);
  return true;
}

}  // namespace zova::messaging
