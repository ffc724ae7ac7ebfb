#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tessarin {

// Calls fn(line) for each line of a text. CR LF, a lone CR and a lone LF each end a line
// and are not part of it; text after the last line end is a last line of its own.
template <class Fn>
void ForEachLine(std::string_view text, Fn&& fn) {
  std::size_t start = 0;
  const std::size_t n = text.size();
  while (start < n) {
    std::size_t end = start;
    while (end < n && text[end] != '\r' && text[end] != '\n') ++end;
    fn(text.substr(start, end - start));
    if (end < n && text[end] == '\r' && end + 1 < n && text[end + 1] == '\n') ++end;
    start = end + 1;
  }
}

}  // namespace tessarin
