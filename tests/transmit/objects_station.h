// Helpers of the object tests: replies typed at the editor's prompts, and keys.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/keys.h"
#include "transmit/objects.h"
#include "transmit/scheduler.h"
#include "transmit/tx_station.h"

namespace zova::test {

using namespace zova::transmit;

using test::TxStation;

constexpr const char* kObjTail = "151200z4100.00N/07300.00W/object";

// Types each reply followed by Enter (a one-key answer is given as it stands when marked).
inline void Type(TxStation& s, const std::vector<std::string>& replies) {
  for (const auto& r : replies) {
    for (char c : r) s.ts.plat().TypeAhead(std::string(1, c));
    s.ts.plat().TypeAhead(std::string(1, keys::kEnter));
  }
}
inline void Keys(TxStation& s, const std::vector<std::string>& keys) {
  for (const auto& k : keys) s.ts.plat().TypeAhead(k);
}

}  // namespace zova::test
