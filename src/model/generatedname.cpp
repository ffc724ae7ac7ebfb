/*
 * Swaps the source extension at the end of a name for the generated one, ignoring letter case, and
 * hands the name back as it was when there is nothing to swap.
 */
#include "model/generatedname.h"

#include <algorithm>
#include <cctype>

#include "model/typeobj.h"

namespace tessarin {
namespace {

bool EndsWithIgnoringCase(const std::string& text, const std::string& end) {
  // Without this test the iterator below would start before the beginning of a shorter text.
  if (end.size() > text.size()) return false;
  return std::equal(
      end.begin(), end.end(), text.end() - static_cast<std::ptrdiff_t>(end.size()), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
      });
}

}  // namespace

std::string GeneratedName(const std::string& name, const TypeObj& type) {
  std::string extension = type.Extension;
  // Lets a type store its extension as "txt" or ".txt" alike.
  if (!extension.empty() && extension.front() == '.') extension.erase(0, 1);
  if (type.GenerateExt.empty() || extension.empty()) return name;
  const std::string dotted = "." + extension;
  if (!EndsWithIgnoringCase(name, dotted)) return name;
  // With Extension "txt" and GenerateExt "html", "Page.TXT" loses its last four characters and
  // becomes "Page.html".
  return name.substr(0, name.size() - dotted.size()) + "." + type.GenerateExt;
}

}  // namespace tessarin
