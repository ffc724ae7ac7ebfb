/*
 * Maps a file name to a media type by searching a fixed table for the lowercased text after the
 * last dot.
 */
#include "preview/contenttypes.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <utility>

namespace tessarin {
namespace {

// Keys must be lowercase and without the dot, since only the name's side is lowercased before
// comparing.
constexpr std::pair<std::string_view, std::string_view> kTypes[] = {
    {"htm", "text/html"},      {"html", "text/html"},      {"css", "text/css"},
    {"js", "text/javascript"}, {"mjs", "text/javascript"}, {"json", "application/json"},
    {"txt", "text/plain"},     {"xml", "application/xml"}, {"svg", "image/svg+xml"},
    {"gif", "image/gif"},      {"png", "image/png"},       {"jpg", "image/jpeg"},
    {"jpeg", "image/jpeg"},    {"webp", "image/webp"},     {"ico", "image/x-icon"},
    {"bmp", "image/bmp"},      {"pdf", "application/pdf"}, {"woff", "font/woff"},
    {"woff2", "font/woff2"},   {"ttf", "font/ttf"},        {"mp3", "audio/mpeg"},
    {"mp4", "video/mp4"},      {"zip", "application/zip"},
};

}  // namespace

std::string ContentTypeFor(const std::string& name) {
  const std::size_t dot = name.rfind('.');
  const std::size_t slash = name.rfind('/');
  // A dot before the last slash belongs to a folder: "a.b/readme" has its dot at 1 and its slash
  // at 3, so it gets the fallback type.
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) {
    std::string extension = name.substr(dot + 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const auto& [known, type] : kTypes) {
      if (extension == known) return std::string(type);
    }
  }
  return "application/octet-stream";
}

// Only the first nine characters are compared, so "text/html; charset=utf-8" counts too.
bool IsHtml(const std::string& contentType) { return contentType.compare(0, 9, "text/html") == 0; }

}  // namespace tessarin
