// A station on the fake platform for unit tests: fake clock, recording speaker, headless
// screen, and a station directory: a fresh temporary folder that is removed afterwards, or
// (Files::InMemory) a directory in memory that the test lays out and reads back.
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
#include "platform/memorydir.h"
#include "platform/platform.h"
#include "platform/serial.h"
#include "platform/speaker.h"

namespace zova::test {

enum class Files { OnDisk, InMemory };

class TestStation {
 public:
  explicit TestStation(platform::CivilTime start = {2024, 6, 15, 12, 0, 0}, int utcOffsetMinutes = 0,
                       Files files = Files::OnDisk) {
    auto clock = std::make_unique<platform::FakeClock>(start, utcOffsetMinutes);
    clock_ = clock.get();
    std::unique_ptr<platform::StationDir> dir;
    if (files == Files::InMemory) {
      auto memory = std::make_unique<platform::MemoryDir>();
      files_ = memory.get();
      dir = std::move(memory);
    } else {
      dir_ = MakeDir();
      dir = std::make_unique<platform::DiskDir>(dir_);
    }
    plat_ = std::make_unique<platform::Platform>(std::move(clock), std::make_unique<platform::Speaker>(),
                                                 std::move(dir), platform::MakeHeadlessDisplay());
    st_ = std::make_unique<Station>(*plat_);
  }
  explicit TestStation(Files files) : TestStation({2024, 6, 15, 12, 0, 0}, 0, files) {}
  ~TestStation() {
    st_.reset();
    plat_.reset();
    std::error_code ec;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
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
  // The temporary folder of a station on disk.
  const std::filesystem::path& dir() const { return dir_; }
  // The directory of a station in memory.
  platform::MemoryDir& files() { return *files_; }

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
  platform::MemoryDir* files_ = nullptr;
  platform::FakeClock* clock_ = nullptr;
  std::unique_ptr<platform::Platform> plat_;
  std::unique_ptr<Station> st_;
};

}  // namespace zova::test
