// A station for the messaging tests: the transmission test station (own callsign KB1ABC-9,
// a memory TNC that records its packets, fake clock), with helpers to hear a packet, type
// an answer and read a screen row.
#pragma once
#include <string>
#include <vector>

#include "messaging/outgoing.h"
#include "platform/keys.h"
#include "transmit/tx_station.h"

namespace zova::test {

struct MsgStation : TxStation {
  // Keys typed ahead: each character of text, then Enter.
  void Type(const std::string& text) {
    for (char c : text) ts.plat().TypeAhead(std::string(1, c));
    ts.plat().TypeAhead(std::string(1, keys::kEnter));
  }
  // The packets the TNC was given in converse mode, oldest first.
  std::vector<std::string> Packets() const {
    std::vector<std::string> out;
    for (const auto& p : tnc->packets) out.push_back(p.text);
    return out;
  }
  std::string Row(int r) { return st().scr().TextRow(r); }
  // The whole text layer.
  std::string Screen() { return st().scr().TextDump(); }
  // An outgoing line queued as the composition would queue it.
  bool Queue(const std::string& to, const std::string& text, const std::string& prefix = "To ") {
    ++st().msg.OutCnt;
    return messaging::QueueLine(st(), prefix, to, text);
  }
};

}  // namespace zova::test
