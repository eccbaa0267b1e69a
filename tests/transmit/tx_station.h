// A station for the transmission tests: fake clock, own records with a position, and a
// TNC on a memory port that answers in command mode and records every packet it is given.
#pragma once
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/station.h"
#include "core/tables.h"
#include "platform/serial.h"
#include "test_station.h"

namespace zova::test {

// A TNC on a memory port. Ctrl-C puts it in command mode, where it answers each command
// line with its prompt (unless it is silent) until "conv"; lines written in converse mode
// are packets, kept with the clock time they went out.
class FakeTnc : public platform::MemoryPort {
 public:
  explicit FakeTnc(platform::Clock& clock) : clock_(clock) {}
  void Write(std::string_view text) override {
    MemoryPort::Write(text);
    for (char c : text) {
      if (c == '\x03') {
        command_ = true;
        line_.clear();
        if (answers) Feed("cmd:\r");
      } else if (c == '\r') {
        if (!command_) {
          packets.push_back({clock_.Timer(), line_});
        } else if (line_ == "conv") {
          command_ = false;
        } else if (answers) {
          Feed("cmd:\r");
        }
        line_.clear();
      } else {
        line_ += c;
      }
    }
  }
  struct Packet {
    double at;
    std::string text;
  };
  std::vector<Packet> packets;
  bool answers = true;

 private:
  platform::Clock& clock_;
  bool command_ = false;
  std::string line_;
};

constexpr const char* kOwnPos = "4012.34N/07401.23W-Home QTH";

struct TxStation {
  TestStation ts;
  FakeTnc* tnc = nullptr;
  explicit TxStation(platform::CivilTime start = {2024, 6, 15, 12, 0, 0}) : ts(start) {
    auto& s = st();
    UpdateStamps(s);
    BuildOwnRecords(s, "KB1ABC-9");
    s.tbl.PList[0].put(26, kOwnPos);
    auto port = std::make_unique<FakeTnc>(ts.clock());
    tnc = port.get();
    ts.plat().SetPort(1, std::move(port));
    tnc->Open("mem", 9600, 2048);
    s.core.tncCom = 1;
    s.tx.UnCmd = "UN ZOVA";
    s.tx.TncPath = s.tx.UnPath;
  }
  Station& st() { return ts.st(); }
  // Send times of the packets that contain the text.
  std::vector<double> TimesOf(const std::string& text) const {
    std::vector<double> t;
    for (const auto& p : tnc->packets)
      if (p.text.find(text) != std::string::npos) t.push_back(p.at);
    return t;
  }
  int Count(const std::string& text) const { return static_cast<int>(TimesOf(text).size()); }
  // An own object in a new P-List entry.
  int AddOwnObject(const std::string& name) {
    auto& t = st().tbl;
    AddP(st(), name);
    t.PList[t.PIdx].putField(18, 80, "+151200z4100.00N/07300.00W/object");
    return t.PIdx;
  }
};

}  // namespace zova::test
