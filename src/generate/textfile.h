#pragma once

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

namespace tessarin {

// Calls fn(line) for each line of a text. CR LF, a lone CR and a lone LF each end a line
// and are not part of it; text after the last line end is a last line of its own.
template <class Fn>
void ForEachLine(std::string_view text, Fn&& fn) {
  const char* const data = text.data();
  const std::size_t n = text.size();
  // The next LF is remembered until a line passes it, so a text whose lines end with a
  // lone CR is not searched to its end for every line.
  std::size_t nextLf = 0;
  bool lfKnown = false;
  std::size_t start = 0;
  while (start < n) {
    if (!lfKnown || nextLf < start) {
      const void* lf = std::memchr(data + start, '\n', n - start);
      nextLf = lf != nullptr ? static_cast<std::size_t>(static_cast<const char*>(lf) - data) : n;
      lfKnown = true;
    }
    const void* cr = std::memchr(data + start, '\r', nextLf - start);
    const std::size_t end =
        cr != nullptr ? static_cast<std::size_t>(static_cast<const char*>(cr) - data) : nextLf;
    fn(text.substr(start, end - start));
    start = end + (end + 1 < n && data[end] == '\r' && data[end + 1] == '\n' ? 2 : 1);
  }
}

}  // namespace tessarin
