// Outgoing messages and bulletins: the queue of up to 10 lines, their numbering 1..9, the
// composition dialog, the message pass that keeps one unacknowledged line per addressee on
// the air with growing retry intervals, and the erase command.
#pragma once
#include <string>

namespace zova {
struct Station;
}  // namespace zova

namespace zova::messaging {

// The queue's capacity and the lines incoming and outgoing share on the MSGS page.
inline constexpr int kMaxOut = 10;
inline constexpr int kMaxIn = 22;

// The next message number: the last one + 1, wrapping from 9 to 1 (kept in MsgNum).
int NextMsgNum(Station& st);
// The send-message command (key S).
void ComposeMessage(Station& st);
// The addressee the composition proposes (9 characters): the station chosen on the map,
// else the previous outgoing line's addressee, else the newest incoming line's sender; a
// bulletin addressee is advanced to the next bulletin digit.
std::string ProposedAddressee(Station& st);
// Queues a line (prefix "To " or a path code + " ", addressee, text) as the composition
// does once the operator has answered; returns false when nothing was queued (empty text,
// or a message from a SLAVE station). The slot must already be counted in OutCnt.
bool QueueLine(Station& st, const std::string& prefix, const std::string& addressee, const std::string& text);
// The erase command (key E): one line deleted (acknowledged or rejected lines first; from
// the composition only those). Returns whether a line was deleted.
bool EraseOut(Station& st, bool fromCompose);
// Deletes outgoing line k, moving the later lines and their timing down.
void DeleteOut(Station& st, int k);
// The packet of an outgoing line: the line from column 4.
std::string OutPacket(const std::string& line);
// An outgoing line is acknowledged ("*ACK* " at columns 14-19).
bool IsAcked(const std::string& line);
// An outgoing line is a bulletin (addressee "BLN...").
bool IsBulletinLine(const std::string& line);

// The message pass: filter "" all, "M" messages only, "U" bulletins only.
void MsgPass(Station& st, const std::string& filter);
// Midnight: every outgoing line's due time becomes its interval counted from midnight.
void MsgRebase(Station& st);
// Outgoing lines exist and the last message pass found one unacknowledged (the countdown's
// " M" field).
bool MsgPending(Station& st);

}  // namespace zova::messaging
