/*
 * Reads the two forms of a server's directory listing into ListingEntry values. Both parsers cut
 * the reply into lines, take type, size and name from each, and pass the name through
 * IsPlainListedName before keeping it. A line that does not fit is skipped without a report, so a
 * caller cannot tell an empty directory from an unreadable reply.
 */
#include "ftp/ftplisting.h"

#include <cctype>
#include <sstream>

namespace tessarin {
namespace {

std::vector<std::string> Lines(const std::string& body) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < body.size()) {
    std::size_t end = body.find('\n', start);
    if (end == std::string::npos) end = body.size();
    std::string line = body.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

// Takes digits only, and at most 18 of them, since any such number fits in a long long. On failure
// size may hold the digits read so far, so it counts only when the result is true.
bool ReadSize(const std::string& text, long long& size) {
  if (text.empty() || text.size() > 18) return false;
  size = 0;
  for (const char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    size = size * 10 + (c - '0');
  }
  return true;
}

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

bool IsPlainListedName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (const char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f || c == '/' || c == '\\') return false;
  }
  return true;
}

std::vector<ListingEntry> ParseMlsd(const std::string& body) {
  std::vector<ListingEntry> entries;
  for (const std::string& line : Lines(body)) {
    // The facts end at the first blank; the name is everything after it.
    const std::size_t blank = line.find(' ');
    // Only the first blank divides, so a name with blanks stays whole: "type=file;size=12; a
    // b.txt" gives "a b.txt".
    if (blank == std::string::npos) continue;
    ListingEntry entry;
    entry.name = line.substr(blank + 1);
    std::string type;
    bool sized = false;
    std::istringstream facts(line.substr(0, blank));
    for (std::string fact; std::getline(facts, fact, ';');) {
      const std::size_t equals = fact.find('=');
      if (equals == std::string::npos) continue;
      const std::string key = Lower(fact.substr(0, equals));
      const std::string value = fact.substr(equals + 1);
      if (key == "type") type = Lower(value);
      if (key == "size") sized = ReadSize(value, entry.size);
    }
    // A directory needs no size, a file without a readable one is dropped, and other types, such
    // as cdir and pdir, are dropped too.
    if (type == "dir") {
      entry.dir = true;
    } else if (type != "file" || !sized) {
      continue;
    }
    if (IsPlainListedName(entry.name)) entries.push_back(std::move(entry));
  }
  return entries;
}

std::vector<ListingEntry> ParseLongListing(const std::string& body) {
  std::vector<ListingEntry> entries;
  for (const std::string& line : Lines(body)) {
    // The first character of the mode tells the type; this also drops a "total 8" line.
    if (line.empty() || (line[0] != '-' && line[0] != 'd')) continue;
    // Eight fields before the name: mode, links, owner, group, size, month, day, time or year.
    std::size_t at = 0;
    std::string fields[8];
    bool complete = true;
    for (std::string& field : fields) {
      while (at < line.size() && line[at] == ' ') ++at;
      // Each field must have a blank after it, so a line that ends before the name is incomplete.
      const std::size_t end = line.find(' ', at);
      if (end == std::string::npos) {
        complete = false;
        break;
      }
      field = line.substr(at, end - at);
      at = end;
    }
    if (!complete) continue;
    // Skipping just one blank keeps those that begin the name itself.
    ++at;  // the one blank before the name
    ListingEntry entry;
    entry.name = line.substr(at);
    entry.dir = line[0] == 'd';
    // Field 4, counted from 0, is the size; it must be readable for directories as well.
    if (!ReadSize(fields[4], entry.size)) continue;
    if (IsPlainListedName(entry.name)) entries.push_back(std::move(entry));
  }
  return entries;
}

}  // namespace tessarin
