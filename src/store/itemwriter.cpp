/*
 * Builds the text that ItemReader reads back, appending each item to `out_`. Separate runs once
 * before each item and puts a comma before all but the first of a line; EndLine ends the line and
 * resets that state.
 */
#include "store/itemwriter.h"

#include <algorithm>
#include <charconv>

namespace tessarin {
namespace {

void AppendDigits(std::string& out, int value, int width) {
  char buf[16];
  const auto [end, error] = std::to_chars(buf, buf + sizeof buf, value);
  // Pads with zeros on the left: 7 at width 2 gives "07", while a longer number is kept whole.
  for (auto written = static_cast<int>(end - buf); written < width; ++written) out += '0';
  out.append(buf, end);
}

// "yyyy-mm-dd" or "hh:mm:ss": three numbers, the first of `firstWidth` digits, the others of two.
void AppendTriple(std::string& out, int first, int second, int third, int firstWidth, char separator) {
  AppendDigits(out, first, firstWidth);
  out += separator;
  AppendDigits(out, second, 2);
  out += separator;
  AppendDigits(out, third, 2);
}

}  // namespace

void ItemWriter::Separate() {
  if (lineStarted_) out_ += ',';
  lineStarted_ = true;
}

ItemWriter& ItemWriter::Text(std::string_view text) {
  Separate();
  out_ += '"';
  const std::size_t start = out_.size();
  out_ += text;
  // Starts at this item's text, so the quotes around earlier items stay. A double quote inside
  // would end the text early when read.
  std::replace(out_.begin() + static_cast<std::ptrdiff_t>(start), out_.end(), '"', '\'');
  out_ += '"';
  return *this;
}

void ItemWriter::Bare(std::string_view item) {
  Separate();
  out_ += item;
}

ItemWriter& ItemWriter::Integer(long long value) {
  char digits[24];
  const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
  Bare(std::string_view(digits, static_cast<std::size_t>(end - digits)));
  return *this;
}

ItemWriter& ItemWriter::Bool(bool value) {
  Bare(value ? "#TRUE#" : "#FALSE#");
  return *this;
}

ItemWriter& ItemWriter::Date(DateTime stamp) {
  const DateParts p = SplitDateTime(stamp);
  const bool hasDate = DayNumber(stamp) != 0;
  // Midnight is left out after a date, but day number 0 at midnight gives #00:00:00#, so the item
  // is never empty.
  const bool hasTime = p.hour != 0 || p.minute != 0 || p.second != 0 || !hasDate;
  Separate();
  out_ += '#';
  if (hasDate) AppendTriple(out_, p.year, p.month, p.day, 4, '-');
  if (hasDate && hasTime) out_ += ' ';
  if (hasTime) AppendTriple(out_, p.hour, p.minute, p.second, 2, ':');
  out_ += '#';
  return *this;
}

void ItemWriter::EndLine() {
  out_ += "\r\n";
  lineStarted_ = false;
}

}  // namespace tessarin
