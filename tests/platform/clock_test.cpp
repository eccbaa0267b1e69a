// The clocks: the fake clock across midnight, month and year ends; setting the time of
// day on both clocks; the real clock's timer against its own date and time; the start
// moment of a real clock (its text and the values refused), and a started clock running
// on in real time across midnight, month and year ends.
#include "platform/clock.h"

#include <stdlib.h>
#include <time.h>

#include <chrono>
#include <cmath>
#include <optional>
#include <string>
#include <thread>
#include <vector>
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

TEST(CivilDays, MonthLengths) {
  struct Case {
    int y, m, days;
  };
  const Case cases[] = {{2026, 1, 31}, {2026, 4, 30}, {2026, 12, 31}, {2023, 2, 28},
                        {2024, 2, 29}, {1900, 2, 28}, {2000, 2, 29}, {2026, 13, 0}};
  for (const auto& c : cases) EXPECT_EQ(DaysInMonth(c.y, c.m), c.days) << c.y << "-" << c.m;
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

// Seconds since 1970 UTC of a UTC date and time, by the C library.
double Utc(int y, int mo, int d, int h, int mi, double s) {
  std::tm tm{};
  tm.tm_year = y - 1900;
  tm.tm_mon = mo - 1;
  tm.tm_mday = d;
  tm.tm_hour = h;
  tm.tm_min = mi;
  return static_cast<double>(timegm(&tm)) + s;
}

TEST(ClockStart, ReadsUtcAndOffsetsFromUtc) {
  struct Case {
    const char* text;
    double utc;
  };
  const double t = Utc(2026, 12, 23, 14, 0, 0);
  const Case cases[] = {
      {"2026-12-23T14:00:00Z", t},
      {"2026-12-23T14:00Z", t},
      {"2026-12-23t14:00:00z", t},
      {"2026-12-23 14:00:00Z", t},
      {"2026-12-23T16:00:00+02:00", t},
      {"2026-12-23T09:00:00-0500", t},
      {"2026-12-23T19:30+05:30", t},
      {"2026-12-23T15:00:00+01", t},
      {"2026-12-24T00:30:00+10:30", t},  // the date in UTC is the day before
      {"2024-02-29T23:59:59.25Z", Utc(2024, 2, 29, 23, 59, 59.25)},
      {"1970-01-01T00:00:00Z", 0},
  };
  for (const auto& c : cases) {
    std::string why;
    auto start = ParseClockStart(c.text, &why);
    ASSERT_TRUE(start.has_value()) << c.text << ": " << why;
    EXPECT_NEAR(*start, c.utc, 1e-6) << c.text;
  }
}

TEST(ClockStart, RefusesWhatIsNoMomentAndSaysWhy) {
  struct Case {
    const char* text;
    const char* reason;
  };
  const Case cases[] = {
      {"", "YYYY-MM-DDTHH:MM:SSZ"},
      {"yesterday", "YYYY-MM-DDTHH:MM:SSZ"},
      {"2026-12-23", "YYYY-MM-DDTHH:MM:SSZ"},
      {"2026-1-3T14:00Z", "YYYY-MM-DDTHH:MM:SSZ"},
      {"2026-12-23T14:00:00Zjunk", "YYYY-MM-DDTHH:MM:SSZ"},
      {"2026-12-23T14:00:00+02:", "YYYY-MM-DDTHH:MM:SSZ"},
      {"2026-12-23T14:00:00.Z", "YYYY-MM-DDTHH:MM:SSZ"},
      {"2026-12-23T14:00:00", "the time zone is missing: end the time with Z for UTC"},
      {"2026-13-01T00:00Z", "there is no month 13"},
      {"2026-00-10T00:00Z", "there is no month 0"},
      {"2026-02-29T00:00Z", "there is no day 29 in February 2026"},
      {"2026-04-31T00:00Z", "there is no day 31 in April 2026"},
      {"2026-04-00T00:00Z", "there is no day 0 in April 2026"},
      {"2026-12-23T24:00Z", "the time of day runs from 00:00:00 to 23:59:59"},
      {"2026-12-23T12:60Z", "the time of day runs from 00:00:00 to 23:59:59"},
      {"2026-12-23T12:00:60Z", "the time of day runs from 00:00:00 to 23:59:59"},
      {"2026-12-23T14:00:00+15:00", "no time zone is that far from UTC"},
      {"1969-12-31T23:59Z", "give a year from 1970 on"},
  };
  for (const auto& c : cases) {
    std::string why;
    EXPECT_FALSE(ParseClockStart(c.text, &why).has_value()) << c.text;
    EXPECT_EQ(why.rfind("\"" + std::string(c.text) + "\": ", 0), 0u) << "names what was given: " << why;
    EXPECT_NE(why.find(c.reason), std::string::npos) << c.text << ": " << why;
  }
}

TEST_F(ZoneTest, StartedRealClockRunsOnFromItsStartInTheLocalZone) {
  struct Case {
    const char* tz;
    int y, m, d, hour, minute, offset;
  };
  // 2026-12-23 14:00 UTC in three zones.
  const Case cases[] = {{"UTC0", 2026, 12, 23, 14, 0, 0},
                        {"EST5", 2026, 12, 23, 9, 0, -300},
                        {"IST-5:30", 2026, 12, 23, 19, 30, 330},
                        {"NZST-13", 2026, 12, 24, 3, 0, 780}};
  const double start = Utc(2026, 12, 23, 14, 0, 0);
  for (const auto& c : cases) {
    UseZone(c.tz);
    const auto before = std::chrono::steady_clock::now();
    RealClock clock(start);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const CivilTime n = clock.Now();
    const double ran = clock.UtcSeconds() - start;
    const double timer = clock.Timer() - (c.hour * 3600 + c.minute * 60);
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - before).count();
    // It has run on by the time that passed, no less and no more.
    EXPECT_GE(ran, 0.05) << c.tz;
    EXPECT_LE(ran, elapsed + 0.01) << c.tz;
    EXPECT_GE(timer, ran - 1e-6) << c.tz;
    EXPECT_LE(timer, elapsed + 0.01) << c.tz;
    EXPECT_EQ(n.year * 10000 + n.month * 100 + n.day, c.y * 10000 + c.m * 100 + c.d) << c.tz;
    EXPECT_EQ(n.hour * 60 + n.minute, c.hour * 60 + c.minute) << c.tz;
    EXPECT_EQ(clock.UtcOffsetMinutes(), c.offset) << c.tz;
  }
}

TEST_F(ZoneTest, StartedRealClockRollsTheDateMonthAndYear) {
  struct Case {
    const char* tz;
    const char* start;  // a quarter of a second before a local midnight
    int y, m, d;        // the local date after it
  };
  const Case cases[] = {
      {"UTC0", "2026-06-15T23:59:59.75Z", 2026, 6, 16},
      {"UTC0", "2026-04-30T23:59:59.75Z", 2026, 5, 1},
      {"UTC0", "2026-01-31T23:59:59.75Z", 2026, 2, 1},
      {"UTC0", "2027-02-28T23:59:59.75Z", 2027, 3, 1},
      {"UTC0", "2028-02-28T23:59:59.75Z", 2028, 2, 29},
      {"UTC0", "2026-12-31T23:59:59.75Z", 2027, 1, 1},
      {"EST5", "2027-03-01T04:59:59.75Z", 2027, 3, 1},  // local February ends after UTC's
  };
  // The clocks start together and are read after midnight in their zones (a clock reads
  // the zone when it is read).
  std::vector<RealClock> clocks;
  for (const auto& c : cases) clocks.emplace_back(*ParseClockStart(c.start));
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    RealClock& clock = clocks[i];
    UseZone(c.tz);
    const CivilTime n = clock.Now();
    EXPECT_EQ(n.year * 10000 + n.month * 100 + n.day, c.y * 10000 + c.m * 100 + c.d) << c.start << " " << c.tz;
    EXPECT_EQ(n.hour * 60 + n.minute, 0) << c.start;
    EXPECT_LT(clock.Timer(), 60) << "seconds after the new midnight: " << c.start;
  }
}

TEST_F(ZoneTest, StartedRealClockTakesATimeOfDayAndKeepsItsDate) {
  UseZone("EST5");
  const double start = *ParseClockStart("2026-03-31T14:00:00Z");  // 09:00 local
  RealClock clock(start);
  clock.SetTimeOfDay(22, 15, 30);
  const CivilTime n = clock.Now();
  EXPECT_EQ(n.year * 10000 + n.month * 100 + n.day, 20260331);
  EXPECT_EQ(n.hour * 60 + n.minute, 22 * 60 + 15);
  EXPECT_NEAR(clock.Timer(), 22 * 3600 + 15 * 60 + 30, 0.5);
  EXPECT_NEAR(clock.UtcSeconds() - start, 13 * 3600 + 15 * 60 + 30, 0.5);
}

}  // namespace
}  // namespace zova::platform
