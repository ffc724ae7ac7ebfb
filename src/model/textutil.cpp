/*
 * Replaces, cuts, splits and escapes text, with each function returning a new string and keeping
 * no state. The two replacers differ: ReplaceStr is exact and may search its own output again,
 * while ReplacePattern ignores ASCII case, passes over the text once and understands a "*" at
 * either end. GetFileName and NoQuotes are built on them.
 */
#include "model/textutil.h"

namespace tessarin {
namespace {

// Only a to z change, so the result does not depend on the locale and bytes outside ASCII stay as
// they are.
char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// The caller must make sure that start + pattern.size() lies within the text. An empty pattern
// matches everywhere.
bool EqualsIgnoringCase(const std::string& text, std::size_t start, const std::string& pattern) {
  for (std::size_t k = 0; k < pattern.size(); ++k) {
    if (Upper(text[start + k]) != Upper(pattern[k])) return false;
  }
  return true;
}

std::string TextBeforeLast(const std::string& path, char separator) {
  const std::size_t at = path.rfind(separator);
  return at == std::string::npos ? std::string() : path.substr(0, at);
}

}  // namespace

std::string ReplaceStr(const std::string& text, const std::string& find, const std::string& replacement) {
  if (text.empty() || find.empty()) return text;
  // Replacing two spaces by one in a run of three therefore leaves two. A replacement equal to
  // find also counts as inside it, so that call ends after one replacement.
  const bool oneOccurrence = replacement.empty() || find.find(replacement) != std::string::npos;
  const bool resumeAfterInsert = !oneOccurrence && replacement.find(find) != std::string::npos;

  std::string current = text;
  std::size_t searchFrom = 0;
  for (;;) {
    const std::size_t at = current.find(find, searchFrom);
    if (at == std::string::npos) return current;
    current.replace(at, find.size(), replacement);
    if (oneOccurrence) return current;
    // Turning "a" into "aa" has to skip the inserted text, or it would match forever. Turning
    // "abc" into "cab" in "xxabcc" gives "xxcabc"; the match was at 2, so the search goes back to
    // 2 - 2 = 0 and finds the new "abc" at 3.
    if (resumeAfterInsert) {
      searchFrom = at + replacement.size();
    } else {
      // Nothing before `at` matched, so a new occurrence must overlap the inserted
      // text: searching from here finds what a search from the start would.
      searchFrom = at >= find.size() - 1 ? at - (find.size() - 1) : 0;
    }
  }
}

std::string ReplacePattern(const std::string& text, const std::string& pattern,
                           const std::string& replacement) {
  std::string plain = pattern;
  bool backwards = false;
  bool oneShot = false;
  if (!plain.empty() && plain.front() == '*') {
    plain.erase(0, 1);
    backwards = true;
    oneShot = true;
  }
  if (!plain.empty() && plain.back() == '*') {
    plain.pop_back();
    oneShot = true;
  }
  const std::size_t n = text.size();
  const std::size_t m = plain.size();

  if (backwards) {
    // `end` moves down from the end of the text, so the first hit is the last occurrence. For "*\"
    // and "a\b\c.htm" it stops just after the second backslash and keeps "c.htm".
    for (std::size_t end = n; end > 0; --end) {
      // The window ends at end - 1; one that would begin before the text is a mismatch.
      if (end >= m && EqualsIgnoringCase(text, end - m, plain)) return replacement + text.substr(end);
    }
    return text;
  }

  // An empty pattern would match without moving `i` forward, and the loop below would not end.
  if (m == 0 && !oneShot) return text;
  std::string result;
  result.reserve(n);
  std::size_t i = 0;
  while (i < n) {
    // The length test comes first, since the comparison does not check the end of the text itself.
    if (i + m <= n && EqualsIgnoringCase(text, i, plain)) {
      if (oneShot) return result + replacement;
      result += replacement;
      i += m;
    } else {
      result += text[i];
      ++i;
    }
  }
  return result;
}

std::string GetExtension(const std::string& name) {
  const std::size_t dot = name.rfind('.');
  return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

std::string GetFileName(const std::string& path) { return ReplacePattern(path, "*\\", ""); }

std::string GetFileDir(const std::string& path) { return TextBeforeLast(path, '\\'); }

std::string GetUrlDir(const std::string& path) { return TextBeforeLast(path, '/'); }

// Neither character contains the other, so ReplaceStr replaces every occurrence and not just the
// first.
std::string NoQuotes(const std::string& text) { return ReplaceStr(text, "\"", "'"); }

std::string EscapeHtml(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  // Each source character is looked at once, so the & of an inserted reference is not escaped
  // again.
  for (const char c : text) {
    switch (c) {
      case '&':
        escaped += "&amp;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      case '"':
        escaped += "&quot;";
        break;
      case '\'':
        escaped += "&#39;";
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}

std::vector<std::string> NonEmptyLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    // A last line without a line break runs to the end of the text; `start` then passes the size
    // and the loop ends.
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    // The CR goes before the empty test, so a line holding only CR LF is left out: "a\r\n\r\nb"
    // gives "a" and "b".
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

}  // namespace tessarin
