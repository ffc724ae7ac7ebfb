#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "platform/datetime.h"

namespace tessarin {

// Builds the text of the site, types and options files: items separated by single commas,
// every line ended by CR LF.
class ItemWriter {
 public:
  // A text between double quotes. A text item cannot hold a double quote, so any that
  // reaches the writer is written as an apostrophe and the file stays readable.
  ItemWriter& Text(std::string_view text);
  ItemWriter& Integer(long long value);
  ItemWriter& Bool(bool value);
  // #yyyy-mm-dd hh:mm:ss#; only the time on day 0, only the date at midnight.
  ItemWriter& Date(DateTime stamp);
  void EndLine();

  const std::string& Contents() const { return out_; }
  std::string TakeContents() { return std::exchange(out_, std::string()); }

 private:
  // An unquoted item, with the comma before every item of a line but the first.
  void Bare(std::string_view item);
  void Separate();

  std::string out_;
  bool lineStarted_ = false;
};

}  // namespace tessarin
