// A station on the fake platform for unit tests: fake clock, recording speaker, headless
// screen and a fresh temporary station directory that is removed afterwards.
#pragma once
#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include <unistd.h>

#include "core/station.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/platform.h"
#include "platform/serial.h"
#include "platform/speaker.h"

namespace zova::test {

class TestStation {
 public:
  explicit TestStation(platform::CivilTime start = {2024, 6, 15, 12, 0, 0}, int utcOffsetMinutes = 0)
      : dir_(MakeDir()) {
    auto clock = std::make_unique<platform::FakeClock>(start, utcOffsetMinutes);
    clock_ = clock.get();
    plat_ = std::make_unique<platform::Platform>(std::move(clock), std::make_unique<platform::Speaker>(),
                                                 dir_, platform::MakeHeadlessDisplay());
    st_ = std::make_unique<Station>(*plat_);
  }
  ~TestStation() {
    st_.reset();
    plat_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  TestStation(const TestStation&) = delete;
  TestStation& operator=(const TestStation&) = delete;

  Station& st() { return *st_; }
  platform::Platform& plat() { return *plat_; }
  platform::FakeClock& clock() { return *clock_; }
  // Puts an open memory port in COM1 and makes it the TNC port; returns it so the test can
  // feed what the TNC says and read what it was sent.
  platform::MemoryPort* AttachTnc() {
    auto port = std::make_unique<platform::MemoryPort>();
    auto* tnc = port.get();
    plat_->SetPort(1, std::move(port));
    tnc->Open("mem", 9600, 2048);
    st_->core.tncCom = 1;
    return tnc;
  }
  const std::filesystem::path& dir() const { return dir_; }

 private:
  static std::filesystem::path MakeDir() {
    static std::atomic<int> serial{0};
    auto d = std::filesystem::temp_directory_path() /
             ("zova-test-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
    std::filesystem::remove_all(d);
    std::filesystem::create_directories(d);
    return d;
  }

  std::filesystem::path dir_;
  platform::FakeClock* clock_ = nullptr;
  std::unique_ptr<platform::Platform> plat_;
  std::unique_ptr<Station> st_;
};

}  // namespace zova::test
