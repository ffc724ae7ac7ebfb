/*
 * Finds or replaces text line by line over a string view. ForEachLine does the splitting for both
 * public functions and hands each line to a callback, whose false result stops the walk: the
 * search stops at its first hit, the replacement goes through to the end.
 */
#include "edit/linereplace.h"

namespace tessarin {
namespace {

// Calls line(text) for each line of contents, without its line end, until it returns false.
template <class Line>
void ForEachLine(std::string_view contents, Line line) {
  while (!contents.empty()) {
    const std::size_t end = contents.find_first_of("\r\n");
    if (!line(contents.substr(0, end))) return;
    if (end == std::string_view::npos) return;
    // CR LF is taken as one end, otherwise "a\r\nb" would count an empty line between a and b. The
    // length test guards a CR that is the last byte.
    const bool crLf = contents[end] == '\r' && end + 1 < contents.size() && contents[end + 1] == '\n';
    contents.remove_prefix(end + (crLf ? 2 : 1));
  }
}

}  // namespace

int FirstLineContaining(std::string_view contents, std::string_view text) {
  if (text.empty()) return 0;
  int number = 0;
  int found = 0;
  ForEachLine(contents, [&](std::string_view line) {
    ++number;
    if (line.find(text) == std::string_view::npos) return true;
    found = number;
    return false;
  });
  return found;
}

ReplacedLines ReplaceFirstInEachLine(std::string_view contents, std::string_view find,
                                     std::string_view replacement) {
  ReplacedLines result;
  // The result's contents are empty here, not a copy of the input, so a caller must look at
  // NoOfReplaced before using them.
  if (find.empty()) return result;
  result.contents.reserve(contents.size() + contents.size() / 16);
  ForEachLine(contents, [&](std::string_view line) {
    const std::size_t at = line.find(find);
    if (at == std::string_view::npos) {
      result.contents.append(line);
    } else {
      // Replacing x by y turns "axbx" into "aybx" and counts one.
      result.contents.append(line.substr(0, at)).append(replacement).append(line.substr(at + find.size()));
      ++result.NoOfReplaced;
    }
    result.contents.append("\r\n");
    return true;
  });
  return result;
}

}  // namespace tessarin
