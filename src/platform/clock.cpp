// The system clock in the process's local zone with the program's own offset, the fake
// clock tests advance, the start moment of a shifted real clock, and the civil-date
// arithmetic they use.
#include "platform/clock.h"

#include <algorithm>
#include <cmath>
#include <ctime>

namespace zova::platform {

namespace {

// Timer values stay below this bound. A day counts as exactly 86400 seconds here, so a leap second
// has to be folded into the day.
constexpr double kDay = 86400.0;

// The program's time: system time plus offset, split into whole and fractional seconds.
struct LocalNow {
  std::tm tm{};
  double fraction = 0;
};

// A double still resolves present-day epoch seconds to less than a microsecond, so the fraction
// survives in one number.
double SystemSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  return static_cast<double>(ts.tv_sec) + ts.tv_nsec / 1e9;
}

// The program's time (system time plus offset) as a whole second and its fraction.
struct Split {
  time_t second;
  double fraction;
};
// Reads the clock once, so the second and the fraction belong to the same instant. Floor, unlike a
// plain cast, keeps the fraction in 0..1 before 1970 too: -0.25 becomes second -1 and fraction
// 0.75.
Split ReadSplit(double offset) {
  double t = SystemSeconds() + offset;
  double whole = std::floor(t);
  return {static_cast<time_t>(whole), t - whole};
}

double SecondsOfDay(const LocalNow& n) {
  // A leap second (tm_sec 60) still stays inside the day.
  double s = n.tm.tm_hour * 3600.0 + n.tm.tm_min * 60.0 + n.tm.tm_sec + n.fraction;
  // During 23:59:60.5 the sum is 86400.5, so the largest double below 86400 is returned instead.
  return s < kDay ? s : std::nextafter(kDay, 0.0);
}

}  // namespace

// Days since 1970-01-01 (Howard Hinnant's days_from_civil).
int64_t DaysFromCivil(int year, int month, int day) {
  // Years are counted from March, so January and February belong to the year before and a leap day
  // falls at the year's end, where it shifts no later month.
  int64_t y = static_cast<int64_t>(year) - (month <= 2 ? 1 : 0);
  // An era is 400 years, or 146097 days. Division truncates toward zero, so negative years are
  // lowered by 399 first to round down.
  int64_t era = (y >= 0 ? y : y - 399) / 400;
  int64_t yoe = y - era * 400;
  int64_t mp = (month + 9) % 12;  // March = 0
  // Gives the days before each month, counted from March: 0 for March, 31 for April, 61 for May.
  int64_t doy = (153 * mp + 2) / 5 + day - 1;
  int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 719468 is the number of days from 0000-03-01 to 1970-01-01. For 2000-03-01, era is 5 and doe
  // 0, so the result is 730485 - 719468 = 11017.
  return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t days, int& year, int& month, int& day) {
  int64_t z = days + 719468;
  int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  int64_t doe = z - era * 146097;
  // Takes the leap days out before dividing by 365. The last term matters on the final day of an
  // era: doe 146096 gives 145999 / 365 = 399, where 146000 would give year 400.
  int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // Inverts the month formula. Day 0 gives doy 306, so mp is 10, which is January, and the year
  // goes up by one again.
  int64_t mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
}

int DaysInMonth(int year, int month) {
  if (month < 1 || month > 12) return 0;
  const int next = month == 12 ? 1 : month + 1;
  // Subtracts the first of this month from the first of the next, so the leap year rule stays in
  // DaysFromCivil: February 2000 gives 11017 - 10988 = 29.
  return static_cast<int>(DaysFromCivil(month == 12 ? year + 1 : year, next, 1) - DaysFromCivil(year, month, 1));
}

// Walks the text once with the cursor "at", checking the form first and the ranges afterwards, so
// that a well-formed but impossible date gets its own message.
std::optional<double> ParseClockStart(std::string_view text, std::string* error) {
  auto fail = [&](const std::string& why) -> std::optional<double> {
    if (error) *error = "\"" + std::string(text) + "\": " + why;
    return std::nullopt;
  };
  const std::string form = "give the time as YYYY-MM-DDTHH:MM:SSZ (UTC), for example 2026-12-23T14:00:00Z";
  size_t at = 0;
  // Reads exactly count digits and moves the cursor only on success.
  auto digits = [&](size_t count, int& out) {
    if (at + count > text.size()) return false;
    out = 0;
    for (size_t i = 0; i < count; ++i) {
      const char c = text[at + i];
      if (c < '0' || c > '9') return false;
      out = out * 10 + (c - '0');
    }
    at += count;
    return true;
  };
  // Consumes one character if it is among those given, which also makes optional parts simple to
  // test.
  auto take = [&](std::string_view any) {
    if (at < text.size() && any.find(text[at]) != std::string_view::npos) {
      ++at;
      return true;
    }
    return false;
  };
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  if (!digits(4, year) || !take("-") || !digits(2, month) || !take("-") || !digits(2, day) || !take("Tt ") ||
      !digits(2, hour) || !take(":") || !digits(2, minute))
    return fail(form);
  double fraction = 0;
  if (take(":")) {
    if (!digits(2, second)) return fail(form);
    if (take(".")) {
      double scale = 0.1;
      size_t first = at;
      for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at, scale /= 10) fraction += (text[at] - '0') * scale;
      if (at == first) return fail(form);
    }
  }
  int zoneMinutes = 0;
  // This check must come before text[at] is read below, since the cursor may be at the end.
  if (at == text.size()) return fail("the time zone is missing: end the time with Z for UTC (or an offset such as +02:00)");
  if (!take("Zz")) {
    const char sign = text[at];
    if (!take("+-")) return fail(form);
    int zh = 0, zm = 0;
    if (!digits(2, zh)) return fail(form);
    const bool colon = take(":");
    // Minutes may be left out only when nothing follows the hours: "+01" passes, "+01:" does not.
    if ((colon || at < text.size()) && !digits(2, zm)) return fail(form);
    if (zh > 14 || zm > 59) return fail("no time zone is that far from UTC");
    zoneMinutes = (sign == '-' ? -1 : 1) * (zh * 60 + zm);
  }
  if (at != text.size()) return fail(form);
  static constexpr const char* kMonths[12] = {"January", "February", "March",     "April",   "May",      "June",
                                              "July",    "August",   "September", "October", "November", "December"};
  if (year < 1970) return fail("give a year from 1970 on");
  if (month < 1 || month > 12) return fail("there is no month " + std::to_string(month));
  // The month has been checked by now, so it can index kMonths.
  if (day < 1 || day > DaysInMonth(year, month))
    return fail("there is no day " + std::to_string(day) + " in " + kMonths[month - 1] + " " + std::to_string(year));
  if (hour > 23 || minute > 59 || second > 59) return fail("the time of day runs from 00:00:00 to 23:59:59");
  // Local time is ahead of UTC for a positive offset, so the offset is subtracted: 14:00+02:00 is
  // 12:00 UTC.
  return static_cast<double>(DaysFromCivil(year, month, day)) * kDay + hour * 3600.0 + minute * 60.0 + second +
         fraction - zoneMinutes * 60.0;
}

RealClock::RealClock(double startUtcSeconds) : offset_(startUtcSeconds - SystemSeconds()) {}

double RealClock::UtcSeconds() const { return SystemSeconds() + offset_; }

const std::tm& RealClock::LocalTime(std::time_t second) {
  // The flag is needed because second 0 is a valid time and would otherwise match the empty cache.
  // The returned reference is overwritten when another second is asked for, so Timer and Now copy
  // it.
  if (!cached_ || second != cachedSecond_) {
    localtime_r(&second, &cachedTm_);
    cachedSecond_ = second;
    cached_ = true;
  }
  return cachedTm_;
}

double RealClock::Timer() {
  const Split s = ReadSplit(offset_);
  return SecondsOfDay({LocalTime(s.second), s.fraction});
}

CivilTime RealClock::Now() {
  const Split s = ReadSplit(offset_);
  const LocalNow n{LocalTime(s.second), s.fraction};
  CivilTime c;
  c.year = n.tm.tm_year + 1900;
  c.month = n.tm.tm_mon + 1;
  c.day = n.tm.tm_mday;
  c.hour = n.tm.tm_hour;
  c.minute = n.tm.tm_min;
  // Keeps the field below 60 during a leap second, when tm_sec is 60.
  c.second = std::min(n.tm.tm_sec + n.fraction, 59.999999);
  return c;
}

// Uses the shifted time, so daylight saving follows the program's date and not the system's.
int RealClock::UtcOffsetMinutes() { return static_cast<int>(LocalTime(ReadSplit(offset_).second).tm_gmtoff / 60); }

void RealClock::SetTimeOfDay(int hour, int minute, double second) {
  double wanted = hour * 3600.0 + minute * 60.0 + second;
  // Timer already includes the old offset, so the difference is added to it. If the clock reads
  // 10:00:00 and 10:00:05 is wanted, the offset grows by 5.
  offset_ += wanted - Timer();
}

FakeClock::FakeClock(CivilTime start, int utcOffsetMinutes) : utcOffset_(utcOffsetMinutes) {
  Set(start);
}

void FakeClock::Set(CivilTime t) {
  days_ = DaysFromCivil(t.year, t.month, t.day);
  secOfDay_ = 0;
  // Starts from midnight and lets Advance carry any excess, so hour 25 becomes 01:00 on the next
  // day.
  Advance(t.hour * 3600.0 + t.minute * 60.0 + t.second);
}

double FakeClock::Timer() { return secOfDay_; }

CivilTime FakeClock::Now() {
  CivilTime c;
  CivilFromDays(days_, c.year, c.month, c.day);
  int whole = static_cast<int>(secOfDay_);
  c.hour = whole / 3600;
  // For 3725.5 seconds, whole is 3725: hour 1, minute 62 % 60 = 2, second 5.5.
  c.minute = whole / 60 % 60;
  c.second = secOfDay_ - (c.hour * 3600 + c.minute * 60);
  return c;
}

void FakeClock::SetTimeOfDay(int hour, int minute, double second) {
  secOfDay_ = 0;
  // Saved because Advance may carry into another day.
  int64_t today = days_;
  Advance(hour * 3600.0 + minute * 60.0 + second);
  days_ = today;  // the date stays; only the time of day is set
}

void FakeClock::Advance(double seconds) {
  double t = secOfDay_ + seconds;
  // A wait for less than the clock's resolution still moves it on, as real time would:
  // otherwise a loop that sleeps until a due time a hair away never gets there.
  if (seconds > 0 && t <= secOfDay_) t = std::nextafter(secOfDay_, kDay + 1.0);
  // Floor also handles stepping back: 10 seconds before midnight gives -1 day and 86390 seconds.
  double wholeDays = std::floor(t / kDay);
  days_ += static_cast<int64_t>(wholeDays);
  secOfDay_ = t - wholeDays * kDay;
  // A tiny negative t, such as -1e-20, gives -1 day and a sum that rounds to 86400. Carrying it
  // forward restores the same midnight.
  if (secOfDay_ >= kDay) {  // rounding right below a day boundary
    secOfDay_ = 0;
    ++days_;
  }
  if (secOfDay_ < 0) secOfDay_ = 0;
}

}  // namespace zova::platform
