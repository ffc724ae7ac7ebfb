#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

namespace tessarin {

// A local date and time as a day count since 1899-12-30 00:00:00, the time of day
// being the fraction. The program keeps whole seconds only, so every stamp it makes
// survives the trip through the text form unchanged.
using DateTime = double;

struct DateParts {
  int year = 1899;
  int month = 12;
  int day = 30;
  int hour = 0;
  int minute = 0;
  int second = 0;
};

inline constexpr int kSecondsPerDay = 86400;

// Builds a stamp from calendar fields (proleptic Gregorian calendar).
DateTime MakeDateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
DateTime MakeDateTime(const DateParts& parts);

// The calendar fields of a stamp, rounded to the nearest whole second.
DateParts SplitDateTime(DateTime stamp);

// The whole day number of a stamp (its calendar date).
std::int64_t DayNumber(DateTime stamp);

// Number of calendar-day boundaries from a to b: b's date minus a's date, times ignored.
std::int64_t DaysBetween(DateTime a, DateTime b);

// Adds whole days, keeping the time of day.
DateTime AddDays(DateTime stamp, std::int64_t days);

// Rounds a stamp to a whole second.
DateTime RoundToSecond(DateTime stamp);

// Converts a moment of the system clock to a local stamp, and back.
DateTime FromTimeT(std::time_t moment);
std::time_t ToTimeT(DateTime stamp);

// "yyyy-mm-dd hh:mm:ss"
std::string FormatIso(DateTime stamp);

// The years a date-time text can hold: four digits. Every stamp in this range survives
// FormatIso and ParseIso, and the files' date-time items, unchanged.
inline constexpr int kFirstStorableYear = 0;
inline constexpr int kLastStorableYear = 9999;
bool IsStorableDate(DateTime stamp);

// Reads "yyyy-mm-dd hh:mm:ss", "yyyy-mm-dd" or "hh:mm:ss"; false when the text is none of
// them or names a day the calendar does not have.
bool ParseIso(std::string_view text, DateTime& stamp);

// The fixed stamp 1996-01-01 00:01:00 that stands for "never generated" and "never installed".
DateTime NeverDate();

}  // namespace tessarin
