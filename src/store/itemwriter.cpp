#include "store/itemwriter.h"

#include <charconv>

namespace tessarin {
namespace {

void AppendDigits(std::string& out, int value, int width) {
  char buf[16];
  const auto [end, error] = std::to_chars(buf, buf + sizeof buf, value);
  for (auto written = static_cast<int>(end - buf); written < width; ++written) out += '0';
  out.append(buf, end);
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
  for (std::size_t i = start; i < out_.size(); ++i) {
    if (out_[i] == '"') out_[i] = '\'';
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
  const DateParts p = SplitDateTime(stamp);
  const bool hasDate = DayNumber(stamp) != 0;
  const bool hasTime = p.hour != 0 || p.minute != 0 || p.second != 0 || !hasDate;
  out_ += '#';
  if (hasDate) {
    AppendDigits(out_, p.year, 4);
    out_ += '-';
    AppendDigits(out_, p.month, 2);
    out_ += '-';
    AppendDigits(out_, p.day, 2);
  }
  if (hasDate && hasTime) out_ += ' ';
  if (hasTime) {
    AppendDigits(out_, p.hour, 2);
    out_ += ':';
    AppendDigits(out_, p.minute, 2);
    out_ += ':';
    AppendDigits(out_, p.second, 2);
  }
  out_ += '#';
  return *this;
}

void ItemWriter::EndLine() {
  out_ += "\r\n";
  lineStarted_ = false;
}

}  // namespace tessarin
