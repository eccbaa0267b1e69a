// A messaging station whose TNC prints monitored lines that the receive routine takes, for
// the tests of messages and bulletins as they arrive.
#pragma once
#include <string>

#include "messaging/msg_station.h"
#include "receive/receive.h"

namespace zova::test {

struct HeardStation : MsgStation {
  void Hear(const std::string& line) { receive::DoRcvPkt(st(), line); }
};

}  // namespace zova::test
