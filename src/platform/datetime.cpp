/*
 * Turns calendar fields into a day count with a fraction, and back. MakeDateTime goes in through
 * DaysFromCivil; SplitDateTime comes out through TotalSeconds and CivilFromDays, and both shift by
 * kEpochOffsetDays because the civil functions count from 1970. The text and time_t conversions
 * are built on these two. Stamps are rounded to seconds before they are split, so a fraction that
 * binary cannot hold exactly still gives its own second.
 */
#include "platform/datetime.h"

#include <cmath>
#include <cstdio>

namespace tessarin {
namespace {

// Days from 1970-01-01 for a civil date (Howard Hinnant's algorithm).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  // Years run from March here, which puts the leap day last; January and February belong to the
  // year before. 1970-01-01 becomes year 1969, era 4, yoe 369, doy 306 and doe 135080, and 4 *
  // 146097 + 135080 - 719468 is 0.
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void CivilFromDays(std::int64_t z, int& year, int& month, int& day) {
  z += 719468;
  // Division truncates toward zero, so a negative z is lowered first to get the era below it.
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // Takes out the leap days before dividing by 365. The last term keeps the final day of an era in
  // year 399: for doe 146096 it is 145999 / 365, where 146000 / 365 would give 400.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(y + (month <= 2));
}

// 1899-12-30 counted from 1970-01-01.
constexpr std::int64_t kEpochOffsetDays = -25569;

// Rounds instead of truncating, since a stamp just under its second would otherwise lose that
// second.
std::int64_t TotalSeconds(DateTime stamp) {
  return static_cast<std::int64_t>(std::llround(stamp * kSecondsPerDay));
}

}  // namespace

DateTime MakeDateTime(int year, int month, int day, int hour, int minute, int second) {
  const std::int64_t days =
      DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) - kEpochOffsetDays;
  // The time fields are summed, not checked: hour 24 carries into the next day. 1899-12-31
  // 06:00:00 gives day 1 and 21600 seconds, which is 1.25.
  const std::int64_t seconds = static_cast<std::int64_t>(hour) * 3600 + minute * 60 + second;
  return static_cast<double>(days) + static_cast<double>(seconds) / kSecondsPerDay;
}

DateTime MakeDateTime(const DateParts& p) {
  return MakeDateTime(p.year, p.month, p.day, p.hour, p.minute, p.second);
}

DateParts SplitDateTime(DateTime stamp) {
  const std::int64_t total = TotalSeconds(stamp);
  std::int64_t days = total / kSecondsPerDay;
  std::int64_t rest = total % kSecondsPerDay;
  // Before 1899-12-30 the remainder is negative, so a day is borrowed. The stamp -0.25 is -21600
  // seconds, which becomes day -1 with 64800 left: 1899-12-29 18:00:00.
  if (rest < 0) {
    rest += kSecondsPerDay;
    --days;
  }
  DateParts p;
  CivilFromDays(days + kEpochOffsetDays, p.year, p.month, p.day);
  p.hour = static_cast<int>(rest / 3600);
  p.minute = static_cast<int>(rest / 60 % 60);
  p.second = static_cast<int>(rest % 60);
  return p;
}

std::int64_t DayNumber(DateTime stamp) {
  const std::int64_t total = TotalSeconds(stamp);
  std::int64_t days = total / kSecondsPerDay;
  // Rounds down as SplitDateTime does, so that -0.25 is in day -1 and not in day 0.
  if (total % kSecondsPerDay < 0) --days;
  return days;
}

std::int64_t DaysBetween(DateTime a, DateTime b) { return DayNumber(b) - DayNumber(a); }

DateTime AddDays(DateTime stamp, std::int64_t days) { return stamp + static_cast<double>(days); }

DateTime RoundToSecond(DateTime stamp) { return static_cast<double>(TotalSeconds(stamp)) / kSecondsPerDay; }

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
  // Lets mktime work out whether daylight saving time holds at that date; 0 would claim standard
  // time.
  local.tm_isdst = -1;
  return std::mktime(&local);
}

std::string FormatIso(DateTime stamp) {
  const DateParts p = SplitDateTime(stamp);
  if (p.year >= 0 && p.year <= 9999) {
    // Every year a file can hold: digits placed directly, as listing a large site formats
    // three dates a row.
    std::string text = "0000-00-00 00:00:00";
    // Writes from the last digit back, over the zeros of the template, so short values keep their
    // leading zeros.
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
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", p.year, p.month, p.day, p.hour, p.minute,
                p.second);
  return buf;
}

namespace {

// pos moves on only when all the digits were read; value may be left partly built on failure.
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

// The month must be 1 to 12, as it indexes the table; ReadDate checks it before calling.
int DaysInMonth(int year, int month) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

// A date that is not in the calendar (2026-02-30) is refused rather than carried into the
// next month.
bool ReadDate(std::string_view text, std::size_t& pos, DateParts& p) {
  return ReadNumber(text, pos, 4, p.year) && Expect(text, pos, '-') && ReadNumber(text, pos, 2, p.month) &&
         Expect(text, pos, '-') && ReadNumber(text, pos, 2, p.day) && p.month >= 1 && p.month <= 12 &&
         p.day >= 1 && p.day <= DaysInMonth(p.year, p.month);
}

bool ReadTime(std::string_view text, std::size_t& pos, DateParts& p) {
  return ReadNumber(text, pos, 2, p.hour) && Expect(text, pos, ':') && ReadNumber(text, pos, 2, p.minute) &&
         Expect(text, pos, ':') && ReadNumber(text, pos, 2, p.second) && p.hour < 24 && p.minute < 60 &&
         p.second < 60;
}

}  // namespace

bool ParseIso(std::string_view text, DateTime& stamp) {
  DateParts p;
  std::size_t pos = 0;
  // The length alone picks the form. A time without a date keeps the default date of DateParts,
  // which is day 0, so "06:00:00" gives 0.25.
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
  // The year is taken after rounding, so a stamp within half a second of year 10000 is refused.
  const DateParts p = SplitDateTime(stamp);
  return p.year >= kFirstStorableYear && p.year <= kLastStorableYear;
}

DateTime NeverDate() { return MakeDateTime(1996, 1, 1, 0, 1, 0); }

}  // namespace tessarin
