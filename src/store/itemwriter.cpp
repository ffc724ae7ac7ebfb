/*
 * Items are written straight into the room at the end of out_. Each writing method asks Room for
 * the most bytes it can need, lets Separate put the comma where one is due, and moves used_
 * forward with Used. Room may reallocate out_, so a pointer from it holds only until the next
 * call. With a sink, a full piece is handed over at a line end and the same room is filled again.
 */
#include "store/itemwriter.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace tessarin {
namespace {

// Pads with zeros on the left: 7 at width 2 gives "07". A number wider than `width` is written
// whole.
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

// A text item cannot hold a double quote: each one becomes an apostrophe.
void QuotesToApostrophes(char* at, char* end) {
  while ((at = static_cast<char*>(std::memchr(at, '"', static_cast<std::size_t>(end - at)))) != nullptr)
    *at++ = '\'';
}

}  // namespace

// At least doubling keeps the number of reallocations small; the second bound covers a single item
// larger than that.
void ItemWriter::Grow(std::size_t size) { out_.resize(std::max(2 * out_.size(), used_ + size + 64)); }

ItemWriter& ItemWriter::Text(std::string_view text) {
  // Three more bytes: a possible comma and the two quotes.
  char* at = Separate(Room(text.size() + 3));
  *at++ = '"';
  if (!text.empty()) std::memcpy(at, text.data(), text.size());
  QuotesToApostrophes(at, at + text.size());
  at += text.size();
  *at++ = '"';
  Used(at);
  return *this;
}

void ItemWriter::Bare(std::string_view item) {
  char* at = Separate(Room(item.size() + 1));
  std::memcpy(at, item.data(), item.size());
  Used(at + item.size());
}

ItemWriter& ItemWriter::Integer(long long value) {
  constexpr std::size_t kDigits = 20;  // a minus sign and nineteen digits at most
  char* at = Separate(Room(kDigits + 1));
  at = std::to_chars(at, at + kDigits, value).ptr;
  Used(at);
  return *this;
}

ItemWriter& ItemWriter::Bool(bool value) {
  Bare(value ? "#TRUE#" : "#FALSE#");
  return *this;
}

ItemWriter& ItemWriter::Date(DateTime stamp) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &stamp, sizeof bits);
  // The top four bits of the product give a place from 0 to 15, matching the 16 entries of dates_.
  // Two stamps that share a place simply replace each other.
  DateItem& known = dates_[(bits * 0x9E3779B97F4A7C15ULL) >> 60];
  // The length is tested too, because a stamp whose bits are all zero would otherwise match an
  // empty place.
  if (known.length == 0 || known.bits != bits) {
    const DateParts p = SplitDateTime(stamp);
    const bool hasDate = DayNumber(stamp) != 0;
    // Without a date the time is written even at midnight, so day 0 at midnight gives #00:00:00#
    // and never an empty ##.
    const bool hasTime = p.hour != 0 || p.minute != 0 || p.second != 0 || !hasDate;
    std::string item = "#";
    if (hasDate) AppendTriple(item, p.year, p.month, p.day, 4, '-');
    if (hasDate && hasTime) item += ' ';
    if (hasTime) AppendTriple(item, p.hour, p.minute, p.second, 2, ':');
    item += '#';
    if (item.size() > sizeof known.text) {
      Bare(item);  // a year beyond four digits: too long to keep
      return *this;
    }
    known.bits = bits;
    known.length = static_cast<std::uint8_t>(item.size());
    std::memcpy(known.text, item.data(), item.size());
  }
  Bare(std::string_view(known.text, known.length));
  return *this;
}

void ItemWriter::EndLine() {
  char* at = Room(2);
  *at++ = '\r';
  *at++ = '\n';
  Used(at);
  lineStarted_ = false;
  // Checked only here, after the line end, so a piece can exceed piece_ by part of a line but
  // never splits one.
  if (sink_ && used_ >= piece_) Finish();
}

ItemWriter& ItemWriter::Lines(std::string_view text) {
  // Lines that would fill the piece go to the sink as they are, without a copy.
  if (sink_ && used_ + text.size() >= piece_) {
    // The text already held comes before these lines, so it must reach the sink first.
    if (used_ > 0) Finish();
    if (!text.empty()) sink_(text);
    return *this;
  }
  char* at = Room(text.size());
  if (!text.empty()) std::memcpy(at, text.data(), text.size());
  Used(at + text.size());
  return *this;
}

// Without a sink this does nothing and the text stays for Contents.
void ItemWriter::Finish() {
  if (!sink_) return;
  sink_(std::string_view(out_.data(), used_));
  used_ = 0;
}

}  // namespace tessarin
