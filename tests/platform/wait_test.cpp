// The platform's wait on the real clock: it sleeps until its time is up or new input comes,
// whatever is already queued (keys typed ahead, a port buffer full with more behind it),
// measured by the CPU time it takes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/platform.h"

namespace zova::platform {
namespace {

namespace fs = std::filesystem;

double ThreadCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

double WallSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

struct Spent {
  double cpu, wall;
};
template <class F>
Spent Measure(F f) {
  const double c0 = ThreadCpuSeconds(), w0 = WallSeconds();
  f();
  return {ThreadCpuSeconds() - c0, WallSeconds() - w0};
}

class WaitTest : public ::testing::Test {
 protected:
  WaitTest()
      : dir_(fs::temp_directory_path() / ("zova-wait-test-" + std::to_string(::getpid()))),
        plat_(std::make_unique<RealClock>(), std::make_unique<Speaker>(), dir_, MakeHeadlessDisplay()) {}
  ~WaitTest() override { fs::remove_all(dir_); }
  fs::path dir_;
  Platform plat_;
};

// A spinning wait of 0.5 s takes about 0.5 s of CPU; a sleeping one next to nothing. The
// bound leaves room for a loaded machine.
constexpr double kWait = 0.5, kMostCpu = 0.15;

TEST_F(WaitTest, KeysTypedAheadDoNotEndIt) {
  plat_.TypeAhead("a");
  plat_.TypeAhead("b");
  const Spent s = Measure([&] { plat_.Wait(kWait); });
  EXPECT_GE(s.wall, kWait - 0.01);
  EXPECT_LT(s.cpu, kMostCpu);
  EXPECT_EQ(plat_.InKey(), "a") << "the keys stay queued";
  EXPECT_EQ(plat_.InKey(), "b");
}

TEST_F(WaitTest, AFullPortWithMoreInTheDriverDoesNotEndIt) {
  int master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  const std::string slave = ptsname(master);
  plat_.SetPort(1, MakeTermiosPort());
  ASSERT_EQ(plat_.com(1).Open(slave, 9600, 1024), 0);
  std::string data;
  for (int i = 0; i < 3000; ++i) data += char('A' + i % 26);
  ASSERT_EQ(write(master, data.data(), data.size()), ssize_t(data.size()));
  // The port takes what fits; the rest stays with the driver, which keeps the descriptor
  // readable. The wait sleeps all the same.
  for (int i = 0; i < 100 && plat_.ComWaiting(1) < 1024; ++i) plat_.Wait(0.01);
  ASSERT_EQ(plat_.ComWaiting(1), 1024);
  const Spent s = Measure([&] { plat_.Wait(kWait); });
  EXPECT_GE(s.wall, kWait - 0.01);
  EXPECT_LT(s.cpu, kMostCpu);
  // Nothing was lost: reading makes room for the rest, in order.
  std::string got;
  for (int i = 0; i < 200 && got.size() < data.size(); ++i) {
    got += plat_.com(1).Read(plat_.ComWaiting(1));
    if (got.size() < data.size()) plat_.Wait(0.01);
  }
  EXPECT_EQ(got, data);
  plat_.com(1).Close();
  close(master);
}

}  // namespace
}  // namespace zova::platform
