// The clocks: the fake clock across midnight, month and year ends; setting the time of
// day on both clocks; the real clock's timer against its own date and time.
#include "platform/clock.h"

#include <stdlib.h>
#include <time.h>

#include <cmath>
#include <optional>
#include <string>
#include <gtest/gtest.h>

namespace zova::platform {
namespace {

TEST(CivilDays, RoundTripAndKnownDates) {
  struct Case {
    int y, m, d;
    int64_t days;
  };
  const Case cases[] = {
      {1970, 1, 1, 0},      {1969, 12, 31, -1},  {2000, 2, 29, 11016},
      {2000, 3, 1, 11017},  {1900, 3, 1, -25508}, {2024, 12, 31, 20088},
      {1600, 1, 1, -135140},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DaysFromCivil(c.y, c.m, c.d), c.days) << c.y << "-" << c.m << "-" << c.d;
    int y, m, d;
    CivilFromDays(c.days, y, m, d);
    EXPECT_EQ(y * 10000 + m * 100 + d, c.y * 10000 + c.m * 100 + c.d) << c.days;
  }
}

TEST(FakeClock, AdvanceCrossesMidnightIntoTheNextDate) {
  struct Case {
    CivilTime start;
    double advance;
    int y, m, d, hour, minute;
    double second;
  };
  const Case cases[] = {
      {{2024, 6, 15, 23, 59, 50}, 15, 2024, 6, 16, 0, 0, 5},       // midnight
      {{2024, 1, 31, 23, 0, 0}, 7200.5, 2024, 2, 1, 1, 0, 0.5},    // month end
      {{2023, 2, 28, 23, 59, 59}, 1, 2023, 3, 1, 0, 0, 0},         // no leap day
      {{2024, 2, 28, 23, 59, 59}, 1, 2024, 2, 29, 0, 0, 0},        // leap day
      {{1999, 12, 31, 23, 59, 59.5}, 0.75, 2000, 1, 1, 0, 0, 0.25}, // year end
      {{2024, 3, 10, 12, 0, 0}, 3 * 86400.0, 2024, 3, 13, 12, 0, 0},
      {{2024, 3, 1, 0, 0, 10}, -20, 2024, 2, 29, 23, 59, 50},      // backwards
  };
  for (const auto& c : cases) {
    FakeClock clock(c.start);
    clock.Advance(c.advance);
    CivilTime t = clock.Now();
    EXPECT_EQ(t.year * 10000 + t.month * 100 + t.day, c.y * 10000 + c.m * 100 + c.d)
        << c.start.year << "-" << c.start.month << "-" << c.start.day << " +" << c.advance;
    EXPECT_EQ(t.hour, c.hour);
    EXPECT_EQ(t.minute, c.minute);
    EXPECT_NEAR(t.second, c.second, 1e-6);
    EXPECT_NEAR(clock.Timer(), c.hour * 3600 + c.minute * 60 + c.second, 1e-6);
    EXPECT_TRUE(clock.IsFake());
  }
}

TEST(FakeClock, TimerStaysInsideTheDay) {
  FakeClock clock({2024, 5, 5, 23, 59, 59});
  for (int i = 0; i < 30; ++i) {
    clock.Advance(0.1);
    double t = clock.Timer();
    EXPECT_GE(t, 0);
    EXPECT_LT(t, 86400);
  }
  EXPECT_EQ(clock.Now().day, 6);
}

TEST(FakeClock, WaitsBelowItsResolutionStillMoveItOn) {
  // Late in the day a double holds about 1e-11 s: a sleep until a due time a hair away
  // must still reach it (a wait loop would spin for ever otherwise).
  FakeClock clock({2024, 5, 5, 23, 59, 59});
  clock.Advance(0.9);
  const double before = clock.Timer();
  clock.Advance(1e-13);
  EXPECT_GT(clock.Timer(), before);
  double due = before + 1e-11, waits = 0;
  while (clock.Timer() < due && waits < 100) {
    clock.Advance(due - clock.Timer());
    ++waits;
  }
  EXPECT_GE(clock.Timer(), due);
  EXPECT_LT(waits, 100);
}

TEST(FakeClock, SetTimeOfDayKeepsTheDateAndOffset) {
  FakeClock clock({2024, 7, 4, 10, 30, 0}, -300);
  clock.SetTimeOfDay(23, 15, 7.25);
  CivilTime t = clock.Now();
  EXPECT_EQ(t.year * 10000 + t.month * 100 + t.day, 20240704);
  EXPECT_EQ(t.hour, 23);
  EXPECT_EQ(t.minute, 15);
  EXPECT_NEAR(t.second, 7.25, 1e-9);
  EXPECT_NEAR(clock.Timer(), 23 * 3600 + 15 * 60 + 7.25, 1e-9);
  EXPECT_EQ(clock.UtcOffsetMinutes(), -300);
  clock.Advance(45 * 60);
  EXPECT_EQ(clock.Now().day, 5);  // the date then follows as time runs on
}

// Runs a test body under a fixed time zone and restores the process's zone afterwards.
class ZoneTest : public ::testing::Test {
 protected:
  void UseZone(const char* tz) {
    setenv("TZ", tz, 1);
    tzset();
  }
  void TearDown() override {
    if (saved_) setenv("TZ", saved_->c_str(), 1);
    else unsetenv("TZ");
    tzset();
  }
  std::optional<std::string> saved_ =
      getenv("TZ") ? std::optional<std::string>(getenv("TZ")) : std::nullopt;
};

TEST_F(ZoneTest, RealClockFollowsTheZone) {
  struct Case {
    const char* tz;
    int offset;
  };
  const Case cases[] = {{"UTC0", 0}, {"EST5", -300}, {"IST-5:30", 330}};
  for (const auto& c : cases) {
    UseZone(c.tz);
    RealClock clock;
    EXPECT_EQ(clock.UtcOffsetMinutes(), c.offset) << c.tz;
    // Local seconds of day equal UTC seconds of day shifted by the zone's offset.
    double utc = std::fmod(static_cast<double>(time(nullptr)), 86400.0);
    double expect = std::fmod(utc + c.offset * 60 + 86400.0, 86400.0);
    double diff = std::fabs(clock.Timer() - expect);
    EXPECT_LT(std::min(diff, 86400 - diff), 2.0) << c.tz;
  }
}

TEST_F(ZoneTest, RealClockTimerAgreesWithNow) {
  UseZone("UTC0");
  RealClock clock;
  EXPECT_FALSE(clock.IsFake());
  double t = clock.Timer();
  CivilTime n = clock.Now();
  EXPECT_GE(t, 0);
  EXPECT_LT(t, 86400);
  double fromNow = n.hour * 3600 + n.minute * 60 + n.second;
  double diff = std::fabs(fromNow - t);
  EXPECT_LT(std::min(diff, 86400 - diff), 1.0);
  EXPECT_GE(n.year, 2020);
  EXPECT_GE(n.month, 1);
  EXPECT_LE(n.month, 12);
  EXPECT_GE(n.day, 1);
  EXPECT_LE(n.day, 31);
}

TEST_F(ZoneTest, RealClockSetTimeOfDayMovesOnlyTheProgramsClock) {
  UseZone("UTC0");
  RealClock clock;
  RealClock untouched;
  CivilTime before = clock.Now();
  // Pick a time far from the present one, on the same date.
  int hour = before.hour < 12 ? before.hour + 6 : before.hour - 6;
  clock.SetTimeOfDay(hour, 42, 30.5);
  EXPECT_NEAR(clock.Timer(), hour * 3600 + 42 * 60 + 30.5, 0.5);
  CivilTime after = clock.Now();
  EXPECT_EQ(after.hour, hour);
  EXPECT_EQ(after.minute, 42);
  EXPECT_EQ(after.year * 10000 + after.month * 100 + after.day,
            before.year * 10000 + before.month * 100 + before.day);
  // Another clock still reads the system time.
  double diff = std::fabs(untouched.Timer() - (before.hour * 3600 + before.minute * 60 + before.second));
  EXPECT_LT(std::min(diff, 86400 - diff), 2.0);
}

}  // namespace
}  // namespace zova::platform
