// Messages received: the decision whether a message is for this station, the incoming
// store with its duplicate count and the immediate acknowledgement (or reject when the
// store is full), the acks that mark the station's own outgoing lines, and the MAIL log of
// messages passing between other stations.
#pragma once
#include <string>

#include "decode/packet.h"

namespace zova {
struct Station;
}  // namespace zova

namespace zova::messaging {

// A message packet (information column 10 ":"), sent by the packet's source. Sets RxTag. A
// talk line (from a DX cluster) is plain text: it is stored as a message but never read as
// an ack, reject or query, and never answered on the air.
void RxMessage(Station& st, const decode::Packet& p, bool talk = false);
// The addressee as the receive path reads it: upper case, ending at the first blank after
// its second character, at most 8 characters.
std::string MsgAddressee(const std::string& line, int c);
// An ack from source for message number: marks the first matching outgoing line "*ACK* "
// and sends the next queued line to that station at once. Returns the line marked, 0 when
// none matched.
int AckMatch(Station& st, const std::string& source, const std::string& number);
// A message between two other stations into the MAIL ring (acks are not logged, nor a
// message already in the ring).
void MailLog(Station& st, const std::string& line, int c, const std::string& source, const std::string& addressee);

}  // namespace zova::messaging
