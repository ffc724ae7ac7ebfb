#pragma once

#include <cstdint>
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

// Reads the items of the site, types and options files, from a whole text held in memory or
// from an open file a piece at a time. Items follow one another across commas and line ends
// alike (CR LF, CR or LF); spaces before an item are skipped. A quoted text runs to the next
// double quote, line breaks included, and whatever follows it up to the next separator is
// skipped. Bytes pass through untouched.
class ItemReader {
 public:
  explicit ItemReader(std::string data) : data_(std::move(data)), held_(data_.size()) {}
  // Reads the file open at the descriptor (which stays the caller's) from its start, `piece`
  // bytes at a time, so a large file never sits in memory whole. A failed read ends the
  // input; ReadFailure tells.
  ItemReader(int fd, std::size_t piece) : fd_(fd), piece_(piece == 0 ? 1 : piece) {}

  // True when every byte has been consumed.
  bool AtEnd();
  // The error number of a read of the file that failed, or 0.
  int ReadFailure() const { return readFailure_; }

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
  // The raw text of the next unquoted item, trailing blanks removed; valid until the next read.
  std::string_view ReadBare();
  // Moves past the bytes for which `skipped` holds, reading the file on as needed.
  template <class Skipped>
  void SkipWhile(Skipped skipped);
  void SkipBlanks();
  void SkipToSeparator();
  // Moves to the comma or line end that ends the current item, or to the end of the text.
  void SkipToEndOfItem();
  // Consumes the separator at the current place, if any.
  void ConsumeSeparator();
  void StartItem();
  // Appends the next piece of the file to data_; false when there is no more.
  bool More();
  // True when data_ holds the byte at `at`, reading more of the file when needed.
  bool Has(std::size_t at) { return at < held_ || (More() && at < held_); }
  // The place of the first `c` held from `from` on, or npos.
  std::size_t Find(char c, std::size_t from) const;

  // The text from pos_ to held_; data_ beyond held_ is room for the next piece, kept from
  // one piece to the next so that it is neither cleared nor moved for each.
  std::string data_;
  std::size_t held_ = 0;
  std::size_t pos_ = 0;
  int fd_ = -1;  // -1: data_ is the whole text
  std::size_t piece_ = 0;
  std::uint64_t dropped_ = 0;  // the offset in the file of data_'s first byte
  int readFailure_ = 0;
};

// Parses a whole text as an integer item; false when it is not one.
bool ParseInteger(std::string_view text, long long& value);

}  // namespace tessarin
