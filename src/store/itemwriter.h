#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/datetime.h"

namespace tessarin {

// Builds the text of the site, types and options files: items separated by single commas,
// every line ended by CR LF.
class ItemWriter {
 public:
  using Sink = std::function<void(std::string_view)>;

  // Keeps the whole text for Contents.
  ItemWriter() = default;
  // Hands the text to the sink a large piece at a time, at line ends; Finish hands over
  // the rest. A file of many megabytes then never sits in memory whole. A sink that may stop
  // the writing early asks for smaller pieces: less is written past the point it stops at.
  static constexpr std::size_t kPiece = 1 << 20;
  explicit ItemWriter(Sink sink, std::size_t piece = kPiece) : sink_(std::move(sink)), piece_(piece) {
    out_.reserve(2 * piece_);
  }

  // A text between double quotes. A text item cannot hold a double quote, so any that
  // reaches the writer is written as an apostrophe and the file stays readable.
  ItemWriter& Text(std::string_view text);
  ItemWriter& Integer(long long value);
  ItemWriter& Bool(bool value);
  // #yyyy-mm-dd hh:mm:ss#; only the time on day 0, only the date at midnight.
  ItemWriter& Date(DateTime stamp);
  void EndLine();
  // Whole lines made by another writer, after the last line ended here.
  ItemWriter& Lines(std::string_view text);
  void Finish();

  // The text so far (the room after it is given up).
  const std::string& Contents() const {
    out_.resize(used_);
    return out_;
  }
  // The text so far, keeping the room after it; valid until the next write.
  std::string_view Made() const { return {out_.data(), used_}; }
  // Starts the text anew, keeping the room.
  void Clear() {
    used_ = 0;
    lineStarted_ = false;
  }
  std::string TakeContents() {
    out_.resize(used_);
    std::string text = std::move(out_);
    out_.clear();
    used_ = 0;
    return text;
  }

 private:
  // Room for `size` more bytes after the text, and where it starts. Items are written into
  // it directly and then counted in used_: out_ beyond used_ is room, kept from one item and
  // one piece to the next so that it is not cleared for each.
  char* Room(std::size_t size) {
    if (out_.size() - used_ < size) Grow(size);
    return out_.data() + used_;
  }
  void Grow(std::size_t size);
  // Writes the comma before every item of a line but the first.
  char* Separate(char* at) {
    if (lineStarted_) *at++ = ',';
    lineStarted_ = true;
    return at;
  }
  // An unquoted item.
  void Bare(std::string_view item);
  void Used(const char* end) { used_ = static_cast<std::size_t>(end - out_.data()); }

  Sink sink_;
  std::size_t piece_ = kPiece;
  mutable std::string out_;
  std::size_t used_ = 0;
  bool lineStarted_ = false;
  // Date items written lately, by their stamp's bits: the objects of a site share most of
  // their stamps, and making the text of one costs more than the rest of an object's line.
  struct DateItem {
    std::uint64_t bits = 0;
    std::uint8_t length = 0;  // 0: empty place
    char text[24] = {};
  };
  std::array<DateItem, 16> dates_{};
};

}  // namespace tessarin
