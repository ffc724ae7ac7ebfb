#include "store/itemwriter.h"

#include <charconv>
#include <cstring>

namespace tessarin {
namespace {

void AppendDigits(std::string& out, int value, int width) {
  char buf[16];
  const auto [end, error] = std::to_chars(buf, buf + sizeof buf, value);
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
  out_.append(text);
  for (std::size_t at = out_.find('"', start); at != std::string::npos; at = out_.find('"', at + 1)) {
    out_[at] = '\'';
  }
  out_ += '"';
  return *this;
}

ItemWriter& ItemWriter::Integer(long long value) {
  Separate();
  char buf[24];
  const auto [end, error] = std::to_chars(buf, buf + sizeof buf, value);
  out_.append(buf, end);
  return *this;
}

ItemWriter& ItemWriter::Bool(bool value) {
  Separate();
  out_ += value ? "#TRUE#" : "#FALSE#";
  return *this;
}

ItemWriter& ItemWriter::Date(DateTime stamp) {
  Separate();
  std::uint64_t bits = 0;
  std::memcpy(&bits, &stamp, sizeof bits);
  DateItem& known = dates_[(bits * 0x9E3779B97F4A7C15ULL) >> 60];
  if (known.length == 0 || known.bits != bits) {
    const DateParts p = SplitDateTime(stamp);
    const bool hasDate = DayNumber(stamp) != 0;
    const bool hasTime = p.hour != 0 || p.minute != 0 || p.second != 0 || !hasDate;
    std::string item = "#";
    if (hasDate) AppendTriple(item, p.year, p.month, p.day, 4, '-');
    if (hasDate && hasTime) item += ' ';
    if (hasTime) AppendTriple(item, p.hour, p.minute, p.second, 2, ':');
    item += '#';
    if (item.size() > sizeof known.text) {
      out_ += item;  // a year beyond four digits: too long to keep
      return *this;
    }
    known.bits = bits;
    known.length = static_cast<std::uint8_t>(item.size());
    std::memcpy(known.text, item.data(), item.size());
  }
  out_.append(known.text, known.length);
  return *this;
}

void ItemWriter::EndLine() {
  out_ += "\r\n";
  lineStarted_ = false;
  if (sink_ && out_.size() >= kPiece) Finish();
}

void ItemWriter::Finish() {
  if (!sink_) return;
  sink_(out_);
  out_.clear();
}

}  // namespace tessarin
