#pragma once

#include <string>
#include <string_view>

namespace tessarin {

// Search and replace on the bytes of a text file, line by line. A line ends at CR LF, at a
// lone LF or at a lone CR; a last line without an end counts.
// Only the first occurrence of the text in a line is found or replaced, case counting.

// The number (from 1) of the first line that contains `text`; 0 when none does. An empty
// text is in no line.
int FirstLineContaining(std::string_view contents, std::string_view text);

struct ReplacedLines {
  std::string contents;  // every line followed by CR LF
  int NoOfReplaced = 0;  // lines changed
};

// Replaces the first occurrence of `find` in every line by `replacement`. An empty find
// changes nothing.
ReplacedLines ReplaceFirstInEachLine(std::string_view contents, std::string_view find,
                                     std::string_view replacement);

}  // namespace tessarin
