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
  // the rest. A file of many megabytes then never sits in memory whole.
  explicit ItemWriter(Sink sink) : sink_(std::move(sink)) { out_.reserve(2 * kPiece); }

  // A text between double quotes. A text item cannot hold a double quote, so any that
  // reaches the writer is written as an apostrophe and the file stays readable.
  ItemWriter& Text(std::string_view text);
  ItemWriter& Integer(long long value);
  ItemWriter& Bool(bool value);
  // #yyyy-mm-dd hh:mm:ss#; only the time on day 0, only the date at midnight.
  ItemWriter& Date(DateTime stamp);
  void EndLine();
  void Finish();

  const std::string& Contents() const { return out_; }
  std::string TakeContents() { return std::move(out_); }

 private:
  static constexpr std::size_t kPiece = 1 << 20;
  void Separate();

  Sink sink_;
  std::string out_;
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
