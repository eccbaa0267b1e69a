// The headless display: no window, no input of its own. The canvas lives only in memory;
// keys come from the control script.
#include <deque>
#include <memory>
#include <string>

#include "platform/display.h"

namespace zova::platform {
namespace {

class HeadlessDisplay final : public Display {
 public:
  bool Headless() const override { return true; }
  void Present(const Canvas& /*canvas*/) override {}
  void Pump(std::deque<std::string>& /*keys*/, std::deque<MouseEvent>& /*mouse*/) override {}
  int EventFd() const override { return -1; }
};

}  // namespace

std::unique_ptr<Display> MakeHeadlessDisplay() { return std::make_unique<HeadlessDisplay>(); }

}  // namespace zova::platform
