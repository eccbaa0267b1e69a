// The clock: seconds after midnight with fractions (as the PC's timer counts them), the date,
// local time and its offset from UTC. A real clock reads the system time; a fake clock is
// advanced by tests. The program can set its own time of day (GPS clock lock) without
// touching the system clock: the difference is kept as an offset. A real clock can also be
// started at a given moment (--clock-start) and run on from there in real time.
#pragma once
#include <ctime>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zova::platform {

struct CivilTime {
  int year = 2000, month = 1, day = 1;  // day of month 1..31
  int hour = 0, minute = 0;
  double second = 0;                    // with fractions
};

class Clock {
 public:
  virtual ~Clock() = default;
  // Seconds after local midnight, 0 <= t < 86400, with fractions.
  virtual double Timer() = 0;
  // Local date and time of day (consistent with Timer()).
  virtual CivilTime Now() = 0;
  // Local time minus UTC, in minutes (the PC clock's zone as the system knows it).
  virtual int UtcOffsetMinutes() = 0;
  // Makes the program's clock read this local time of day from now on (today's date kept).
  virtual void SetTimeOfDay(int hour, int minute, double second) = 0;
  // A fake clock advances by the given seconds; a real clock is not changed.
  virtual bool IsFake() const { return false; }
  virtual void Advance(double /*seconds*/) {}
};

// The system clock, in the local zone of the process (TZ), plus the program's own offset.
class RealClock : public Clock {
 public:
  RealClock() = default;
  // A clock that reads startUtcSeconds (seconds since 1970-01-01 UTC) now and runs on from
  // it at the system clock's pace; dates, local time and zone follow from the shifted time.
  explicit RealClock(double startUtcSeconds);
  double Timer() override;
  CivilTime Now() override;
  int UtcOffsetMinutes() override;
  void SetTimeOfDay(int hour, int minute, double second) override;
  // The program's time as seconds since 1970-01-01 UTC, with fractions.
  double UtcSeconds() const;

 private:
  // The local date and time of a whole second of the program's time, worked out once per
  // second: the station reads the clock for every line it receives.
  const std::tm& LocalTime(std::time_t second);

  double offset_ = 0;  // seconds added to the system time (start moment, SetTimeOfDay)
  std::time_t cachedSecond_ = 0;
  bool cached_ = false;
  std::tm cachedTm_{};
};

// A start moment as given on a command line: "YYYY-MM-DDTHH:MM[:SS[.fff]]" followed by "Z"
// for UTC or by an offset from UTC ("+02:00", "-0500", "+01"). Returns seconds since
// 1970-01-01 UTC, or nothing with the reason in *error.
std::optional<double> ParseClockStart(std::string_view text, std::string* error = nullptr);

// A clock that moves only when told: tests set a date and time and advance it.
class FakeClock : public Clock {
 public:
  explicit FakeClock(CivilTime start = {}, int utcOffsetMinutes = 0);
  double Timer() override;
  CivilTime Now() override;
  int UtcOffsetMinutes() override { return utcOffset_; }
  void SetTimeOfDay(int hour, int minute, double second) override;
  bool IsFake() const override { return true; }
  void Advance(double seconds) override;
  void Set(CivilTime t);

 private:
  int64_t days_ = 0;      // days since 1970-01-01 of the current date
  double secOfDay_ = 0;   // seconds after midnight
  int utcOffset_ = 0;
};

// Days since 1970-01-01 of a civil date, and back (proleptic Gregorian).
int64_t DaysFromCivil(int year, int month, int day);
void CivilFromDays(int64_t days, int& year, int& month, int& day);
// The number of days of a month (1..12), February of leap years included.
int DaysInMonth(int year, int month);

}  // namespace zova::platform
