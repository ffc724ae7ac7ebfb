#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/datetime.h"

namespace tessarin {

// An item that cannot be read as the kind its field needs, or a read past the end.
class ReadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads the items of the site, types and options files from a whole file held in memory.
// Items follow one another across commas and line ends alike (CR LF, CR or LF); spaces
// before an item are skipped. A quoted text runs to the next double quote, line breaks
// included, and whatever follows it up to the next separator is skipped. Bytes pass
// through untouched.
class ItemReader {
 public:
  explicit ItemReader(std::string data) : data_(std::move(data)) {}

  // True when every byte has been consumed.
  bool AtEnd() const { return pos_ >= data_.size(); }

  // A quoted or unquoted text.
  std::string ReadText();
  // Decimal digits, a minus sign first when negative.
  long long ReadInteger();
  int ReadInt();
  // #TRUE# or #FALSE#.
  bool ReadBool();
  // #yyyy-mm-dd hh:mm:ss#, #yyyy-mm-dd# or #hh:mm:ss#.
  DateTime ReadDate();

 private:
  // The raw text of the next unquoted item, trailing blanks removed.
  std::string_view ReadBare();
  void SkipBlanks();
  void SkipToSeparator();
  void StartItem();

  std::string data_;
  std::size_t pos_ = 0;
};

// Parses a whole text as an integer item; false when it is not one.
bool ParseInteger(std::string_view text, long long& value);

}  // namespace tessarin
