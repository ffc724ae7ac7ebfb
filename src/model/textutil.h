#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tessarin {

// Exact, case-sensitive replacement that searches again after each replacement, so an
// occurrence formed by a replacement and its neighbours is replaced too. When the
// replacement is empty or occurs inside find, only the first occurrence is replaced.
// When find occurs inside the replacement (and not the other way round), the search
// resumes after the inserted text, so every original occurrence is replaced once.
std::string ReplaceStr(const std::string& text, const std::string& find, const std::string& replacement);

// Case-insensitive (ASCII) single-pass replacement. A plain pattern replaces every
// occurrence without rescanning inserted text. A leading "*" scans backwards and keeps
// only the replacement plus the text after the last occurrence; a trailing "*" keeps
// the text before the first occurrence plus the replacement. Either wildcard stops at
// the first match; a pattern that never matches leaves the text unchanged.
std::string ReplacePattern(const std::string& text, const std::string& pattern,
                           const std::string& replacement);

// The text after the last "."; empty when there is no dot or the name ends with one.
std::string GetExtension(const std::string& name);

// The text after the last backslash, or the whole path when there is none.
std::string GetFileName(const std::string& path);

// The text before the last backslash; empty when there is none.
std::string GetFileDir(const std::string& path);

// The text before the last slash; empty when there is none.
std::string GetUrlDir(const std::string& path);

// Stored texts never hold a double quote (the files keep texts between double quotes), so
// each one becomes an apostrophe.
std::string NoQuotes(const std::string& text);

// The lines of a text without their CR LF or LF, empty ones left out.
std::vector<std::string> NonEmptyLines(const std::string& text);

// The text with &, <, >, " and ' written as character references, for HTML.
std::string EscapeHtml(std::string_view text);

}  // namespace tessarin
