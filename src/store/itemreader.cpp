#include "store/itemreader.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <limits>

namespace tessarin {
namespace {

// Bytes still to read that are moved to the front of the room at the start of an item.
constexpr std::size_t kFewBytes = 4096;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

int NarrowToInt(long long value) {
  if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
    throw ReadError("integer out of range");
  }
  return static_cast<int>(value);
}

}  // namespace

bool ParseInteger(std::string_view text, long long& value) {
  if (text.empty()) return false;
  const char* first = text.data();
  const char* last = text.data() + text.size();
  const auto [end, error] = std::from_chars(first, last, value);
  return error == std::errc() && end == last;
}

// Only appends: places in data_ stay valid across it.
bool ItemReader::More() {
  if (fd_ < 0) return false;
  if (data_.size() < held_ + piece_) data_.resize(held_ + piece_);
  for (;;) {
    const ssize_t got = pread(fd_, data_.data() + held_, piece_, static_cast<off_t>(dropped_ + held_));
    if (got < 0 && errno == EINTR) continue;
    if (got > 0) {
      held_ += static_cast<std::size_t>(got);
      return true;
    }
    if (got < 0) readFailure_ = errno;
    fd_ = -1;
    return false;
  }
}

bool ItemReader::AtEnd() { return !Has(pos_); }

std::size_t ItemReader::Find(char c, std::size_t from) const {
  const void* found = std::memchr(data_.data() + from, c, held_ - from);
  return found == nullptr ? std::string::npos
                          : static_cast<std::size_t>(static_cast<const char*>(found) - data_.data());
}

template <class Skipped>
void ItemReader::SkipWhile(Skipped skipped) {
  // Scans the bytes held without asking for more at each one; only at their end is the file
  // read on.
  do {
    const char* at = data_.data() + pos_;
    const char* const held = data_.data() + held_;
    while (at != held && skipped(*at)) ++at;
    pos_ = static_cast<std::size_t>(at - data_.data());
  } while (pos_ == held_ && More());
}

void ItemReader::SkipBlanks() { SkipWhile(IsBlank); }

void ItemReader::StartItem() {
  // What was read before this item is no longer needed: reading a file keeps a few pieces
  // in memory, however long the file. The bytes still to read move to the front only when
  // they are few, as they are just before the next piece is read, or when three pieces lie
  // behind them (items too long to leave few).
  if (fd_ >= 0 && pos_ >= piece_ && (held_ - pos_ <= kFewBytes || pos_ >= 3 * piece_)) {
    std::memmove(data_.data(), data_.data() + pos_, held_ - pos_);
    held_ -= pos_;
    dropped_ += pos_;
    pos_ = 0;
  }
  if (pos_ < held_ && !IsBlank(data_[pos_])) return;
  SkipBlanks();
  // A file that ends after a separator has no further item.
  if (AtEnd()) throw ReadError("read past the end of the file");
}

// Consumes the rest of the current item and the separator after it: a comma or one line end.
void ItemReader::SkipToSeparator() {
  SkipToEndOfItem();
  ConsumeSeparator();
}

void ItemReader::ConsumeSeparator() {
  // At the end of the text the file has been read to its end already.
  if (pos_ == held_) return;
  const char c = data_[pos_++];
  if (c == '\r' && Has(pos_) && data_[pos_] == '\n') ++pos_;
}

void ItemReader::SkipToEndOfItem() {
  SkipWhile([](char c) { return c != ',' && !IsLineEnd(c); });
}

std::string_view ItemReader::ReadBare() {
  const std::size_t start = pos_;
  SkipToEndOfItem();
  std::size_t end = pos_;
  while (end > start && IsBlank(data_[end - 1])) --end;
  // Reading on may move the text: the view is made after.
  ConsumeSeparator();
  return std::string_view(data_.data() + start, end - start);
}

std::string ItemReader::ReadText() {
  StartItem();
  if (data_[pos_] != '"') {
    // A stored text never holds a double quote (no writer could write it back), so one
    // inside a bare item is read as the apostrophe every writer turns it into.
    std::string text(ReadBare());
    std::replace(text.begin(), text.end(), '"', '\'');
    return text;
  }
  const std::size_t start = pos_ + 1;
  std::size_t close = Find('"', start);
  while (close == std::string::npos) {
    const std::size_t searched = held_;
    if (!More()) throw ReadError("text without its closing quote");
    close = Find('"', searched);
  }
  std::string text = data_.substr(start, close - start);
  pos_ = close + 1;
  SkipToSeparator();
  return text;
}

long long ItemReader::ReadInteger() {
  StartItem();
  long long value = 0;
  if (!ParseInteger(ReadBare(), value)) throw ReadError("not an integer");
  return value;
}

int ItemReader::ReadInt() { return NarrowToInt(ReadInteger()); }

bool ItemReader::ReadBool() {
  StartItem();
  const std::string_view item = ReadBare();
  if (item == "#TRUE#") return true;
  if (item == "#FALSE#") return false;
  throw ReadError("not a Boolean");
}

DateTime ItemReader::ReadDate() {
  StartItem();
  const std::string_view item = ReadBare();
  DateTime stamp = 0;
  if (item.size() < 2 || item.front() != '#' || item.back() != '#' ||
      !ParseIso(item.substr(1, item.size() - 2), stamp)) {
    throw ReadError("not a date-time");
  }
  return stamp;
}

}  // namespace tessarin
