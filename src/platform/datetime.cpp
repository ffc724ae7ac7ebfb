/*
 * Converts day-count stamps to and from calendar fields, system time and ISO text. Taking a stamp
 * apart begins with TotalSeconds, so SplitDateTime, DayNumber and RoundToSecond agree on which
 * second, and therefore which day, a stamp falls in. Building one from fields ends in
 * MakeDateTime, which does not check them; ParseIso does so before calling it.
 */
#include "platform/datetime.h"

#include <chrono>
#include <cmath>
#include <cstdio>

namespace tessarin {
namespace {

namespace chrono = std::chrono;

// Day 0 of a stamp.
constexpr chrono::sys_days kDayZero = chrono::year{1899} / chrono::December / 30;

// Rounding to an integer first absorbs the error of a binary fraction, which could otherwise show
// a time one second early. Halves round away from zero.
chrono::seconds TotalSeconds(DateTime stamp) { return chrono::seconds{std::llround(stamp * kSecondsPerDay)}; }

chrono::year_month_day CalendarDate(int year, int month, int day) {
  return {chrono::year{year}, chrono::month{static_cast<unsigned>(month)},
          chrono::day{static_cast<unsigned>(day)}};
}

}  // namespace

// A day past the month's end carries over: 2026-02-30 becomes the stamp of 2026-03-02. The month
// must be 1 to 12. Hours, minutes and seconds are simply summed, so hour 24 lands on the next day.
DateTime MakeDateTime(int year, int month, int day, int hour, int minute, int second) {
  const auto days =
      static_cast<std::int64_t>((chrono::sys_days{CalendarDate(year, month, day)} - kDayZero).count());
  const std::int64_t seconds =
      static_cast<std::int64_t>(hour) * 3600 + static_cast<std::int64_t>(minute) * 60 + second;
  return static_cast<double>(days) + static_cast<double>(seconds) / kSecondsPerDay;
}

DateTime MakeDateTime(const DateParts& p) {
  return MakeDateTime(p.year, p.month, p.day, p.hour, p.minute, p.second);
}

DateParts SplitDateTime(DateTime stamp) {
  const chrono::seconds total = TotalSeconds(stamp);
  // Floor, not truncation, keeps the time of day non-negative before day 0: -0.25 is -21600
  // seconds, so day -1 with 64800 seconds left, which reads as 1899-12-29 18:00:00.
  const auto days = chrono::floor<chrono::days>(total);
  const chrono::year_month_day date{kDayZero + days};
  const chrono::hh_mm_ss time{total - days};
  DateParts p;
  p.year = static_cast<int>(date.year());
  p.month = static_cast<int>(static_cast<unsigned>(date.month()));
  p.day = static_cast<int>(static_cast<unsigned>(date.day()));
  p.hour = static_cast<int>(time.hours().count());
  p.minute = static_cast<int>(time.minutes().count());
  p.second = static_cast<int>(time.seconds().count());
  return p;
}

std::int64_t DayNumber(DateTime stamp) {
  return static_cast<std::int64_t>(chrono::floor<chrono::days>(TotalSeconds(stamp)).count());
}

// Both sides are floored to their dates first, so from 23:59:59 to 00:00:00 one second later
// counts as 1.
std::int64_t DaysBetween(DateTime a, DateTime b) { return DayNumber(b) - DayNumber(a); }

DateTime AddDays(DateTime stamp, std::int64_t days) { return stamp + static_cast<double>(days); }

DateTime RoundToSecond(DateTime stamp) {
  return static_cast<double>(TotalSeconds(stamp).count()) / kSecondsPerDay;
}

DateTime FromTimeT(std::time_t moment) {
  std::tm local{};
  localtime_r(&moment, &local);
  return MakeDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                      local.tm_sec);
}

std::time_t ToTimeT(DateTime stamp) {
  const DateParts p = SplitDateTime(stamp);
  std::tm local{};
  local.tm_year = p.year - 1900;
  local.tm_mon = p.month - 1;
  local.tm_mday = p.day;
  local.tm_hour = p.hour;
  local.tm_min = p.minute;
  local.tm_sec = p.second;
  // A stamp carries no daylight-saving flag; -1 makes mktime work out from the local zone whether
  // it applies.
  local.tm_isdst = -1;
  return std::mktime(&local);
}

std::string FormatIso(DateTime stamp) {
  const DateParts p = SplitDateTime(stamp);
  if (p.year >= 0 && p.year <= 9999) {
    // Every year a file can hold: digits placed directly, as listing a large site formats
    // three dates a row.
    std::string text = "0000-00-00 00:00:00";
    // Fills from the last digit backwards, padding with zeros: put(5, 7, 2) writes '7' at 6, then
    // '0' at 5. The separators of the template stay untouched.
    const auto put = [&text](std::size_t at, int value, int digits) {
      for (int i = digits - 1; i >= 0; --i, value /= 10)
        text[at + static_cast<std::size_t>(i)] = static_cast<char>('0' + value % 10);
    };
    put(0, p.year, 4);
    put(5, p.month, 2);
    put(8, p.day, 2);
    put(11, p.hour, 2);
    put(14, p.minute, 2);
    put(17, p.second, 2);
    return text;
  }
  // Reached for negative years and those of five digits, whose text is longer than the template or
  // has a sign; ParseIso does not read these back.
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", p.year, p.month, p.day, p.hour, p.minute,
                p.second);
  return buf;
}

namespace {

// Takes exactly `digits` decimal digits, with no sign or space. The position moves only on
// success, but `value` may be changed on failure too.
bool ReadNumber(std::string_view text, std::size_t& pos, std::size_t digits, int& value) {
  if (pos + digits > text.size()) return false;
  value = 0;
  for (std::size_t i = 0; i < digits; ++i) {
    const char c = text[pos + i];
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  pos += digits;
  return true;
}

bool Expect(std::string_view text, std::size_t& pos, char c) {
  if (pos >= text.size() || text[pos] != c) return false;
  ++pos;
  return true;
}

// A date that is not in the calendar (2026-02-30) is refused rather than carried into the
// next month.
bool ReadDate(std::string_view text, std::size_t& pos, DateParts& p) {
  return ReadNumber(text, pos, 4, p.year) && Expect(text, pos, '-') && ReadNumber(text, pos, 2, p.month) &&
         Expect(text, pos, '-') && ReadNumber(text, pos, 2, p.day) &&
         CalendarDate(p.year, p.month, p.day).ok();
}

// The ranges are tested here because MakeDateTime would carry 24:00:00 into the next day. A leap
// second, 23:59:60, is refused as well.
bool ReadTime(std::string_view text, std::size_t& pos, DateParts& p) {
  return ReadNumber(text, pos, 2, p.hour) && Expect(text, pos, ':') && ReadNumber(text, pos, 2, p.minute) &&
         Expect(text, pos, ':') && ReadNumber(text, pos, 2, p.second) && p.hour < 24 && p.minute < 60 &&
         p.second < 60;
}

}  // namespace

// The length alone picks the form, and each form reads exactly that many characters, so no check
// for trailing text is needed. A time alone keeps the date defaults of DateParts, which are day 0:
// "06:00:00" gives 0.25. On failure `stamp` is left as it was.
bool ParseIso(std::string_view text, DateTime& stamp) {
  DateParts p;
  std::size_t pos = 0;
  if (text.size() == 8) {
    if (!ReadTime(text, pos, p)) return false;
  } else if (text.size() == 10) {
    if (!ReadDate(text, pos, p)) return false;
  } else if (text.size() == 19) {
    if (!ReadDate(text, pos, p) || !Expect(text, pos, ' ') || !ReadTime(text, pos, p)) return false;
  } else {
    return false;
  }
  stamp = MakeDateTime(p);
  return true;
}

bool IsStorableDate(DateTime stamp) {
  // Far outside the four-digit years; also keeps the rounding below in range.
  if (!std::isfinite(stamp) || std::fabs(stamp) > 1e7) return false;
  // The year is judged after rounding: half a second or less before the year 10000 already counts
  // as that year and is refused, since FormatIso would write five digits.
  const DateParts p = SplitDateTime(stamp);
  return p.year >= kFirstStorableYear && p.year <= kLastStorableYear;
}

DateTime NeverDate() { return MakeDateTime(1996, 1, 1, 0, 1, 0); }

}  // namespace tessarin
