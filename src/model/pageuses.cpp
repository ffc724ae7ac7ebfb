#include "model/pageuses.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/atomicfile.h"
#include "platform/filebytes.h"

namespace tessarin {
namespace {

constexpr std::string_view kFirstLine = "tessarin-deps 1";
constexpr std::string_view kPage = "page\t";
constexpr std::string_view kUses = "uses\t";

}  // namespace

std::string PageUses::Text() const {
  std::vector<const std::string*> pages;
  pages.reserve(uses_.size());
  for (const auto& entry : uses_) pages.push_back(&entry.first);
  std::sort(pages.begin(), pages.end(), [](const std::string* a, const std::string* b) { return *a < *b; });
  std::string text(kFirstLine);
  text += '\n';
  for (const std::string* page : pages) {
    text.append(kPage).append(*page) += '\n';
    for (const std::string& used : uses_.at(*page)) text.append(kUses).append(used) += '\n';
  }
  return text;
}

bool PageUses::ReadText(std::string_view text) {
  uses_.clear();
  std::vector<std::string>* current = nullptr;
  bool first = true;
  bool ok = true;
  while (ok && !text.empty()) {
    const std::size_t end = text.find('\n');
    // A file cut short in its last line was not written whole.
    if (end == std::string_view::npos) {
      ok = false;
      break;
    }
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end + 1);
    if (first) {
      ok = line == kFirstLine;
      first = false;
    } else if (line.starts_with(kPage)) {
      current = &uses_[std::string(line.substr(kPage.size()))];
      current->clear();
    } else if (line.starts_with(kUses) && current != nullptr) {
      current->emplace_back(line.substr(kUses.size()));
    } else {
      ok = false;
    }
  }
  if (first || !ok) uses_.clear();
  return !first && ok;
}

std::string PageUsesPath(const std::string& sitePath) {
  const std::size_t slash = sitePath.rfind('/');
  const std::size_t name = slash == std::string::npos ? 0 : slash + 1;
  return sitePath.substr(0, name) + "." + sitePath.substr(name) + ".deps";
}

void ReadPageUses(const std::string& sitePath, PageUses& uses) {
  std::string text;
  if (!ReadWholeFile(PageUsesPath(sitePath), text) || !uses.ReadText(text)) uses.Clear();
}

int WritePageUses(const std::string& sitePath, const PageUses& uses) {
  const std::string path = PageUsesPath(sitePath);
  if (uses.Empty()) return ::unlink(path.c_str()) == 0 || errno == ENOENT ? 0 : errno;
  return WriteWholeFile(path, uses.Text());
}

}  // namespace tessarin
