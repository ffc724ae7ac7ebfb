/*
 * Splits the raw path at "/" first and decodes each part afterwards, so an escape cannot add a
 * separator. A single refused part refuses the whole path.
 */
#include "preview/requestpath.h"

namespace tessarin {
namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Decodes one part (no "/" in it); nothing when an escape is broken or stands for a separator.
std::optional<std::string> DecodePart(std::string_view raw) {
  std::string part;
  part.reserve(raw.size());
  for (std::size_t i = 0; i < raw.size(); ++i) {
    char c = raw[i];
    if (c == '%') {
      // Both digits must lie inside the part: "%4" stops here, "%41" goes on and becomes 4 * 16 +
      // 1 = 65, "A".
      if (i + 2 >= raw.size()) return std::nullopt;
      const int high = HexValue(raw[i + 1]);
      const int low = HexValue(raw[i + 2]);
      if (high < 0 || low < 0) return std::nullopt;
      c = static_cast<char>(high * 16 + low);
      i += 2;
    }
    // Tested after decoding, so "%2F" is refused just as a plain separator inside a part would be.
    if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return std::nullopt;
    part += c;
  }
  // The decoded text counts here too: "%2e%2e" is refused like "..".
  if (part.empty() || part.front() == '.') return std::nullopt;
  return part;
}

}  // namespace

std::string RequestPath::Joined() const {
  std::string joined;
  for (const std::string& part : parts) {
    if (!joined.empty()) joined += '/';
    joined += part;
  }
  return joined;
}

std::optional<RequestPath> ParseRequestPath(std::string_view raw) {
  if (raw.empty() || raw.front() != '/') return std::nullopt;
  RequestPath path;
  std::size_t start = 1;
  while (start < raw.size()) {
    std::size_t end = raw.find('/', start);
    if (end == std::string_view::npos) end = raw.size();
    std::optional<std::string> part = DecodePart(raw.substr(start, end - start));
    if (!part) return std::nullopt;
    path.parts.push_back(std::move(*part));
    // "/a/b" ends here as a file. For "/a/" the start reaches the size after "a", the loop ends
    // and folder is set; "/" skips the loop and is a folder without parts.
    if (end == raw.size()) return path;
    start = end + 1;
  }
  path.folder = true;
  return path;
}

}  // namespace tessarin
