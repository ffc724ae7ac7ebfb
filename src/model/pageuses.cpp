/*
 * Keeps the names each page used as small numbers, and turns that record into text beside the site
 * file and back. Record and ReadText both get their numbers from Number, so a name keeps one
 * number until Clear. ReadPageUses and WritePageUses join the text form to the disk, and a text
 * that cannot be read whole ends as an empty record.
 */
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

int PageUses::Number(std::string_view name) {
  const auto known = numbers_.find(name);
  if (known != numbers_.end()) return known->second;
  const int number = static_cast<int>(names_.size());
  names_.emplace_back(name);
  // The key must view the text kept in names_, not the caller's, which may be gone by the next
  // lookup.
  numbers_.emplace(names_.back(), number);
  return number;
}

void PageUses::Record(const std::string& page, const std::vector<std::string>& uses) {
  std::vector<int>& numbers = uses_[page];
  // A page that used nothing still gets a record, an empty list, which Find tells apart from no
  // record.
  numbers.clear();
  numbers.reserve(uses.size());
  for (const std::string& name : uses) numbers.push_back(Number(name));
}

void PageUses::Clear() {
  uses_.clear();
  // The keys are views into names_, so they go before the text they point to.
  numbers_.clear();
  names_.clear();
}

std::string PageUses::Text() const {
  std::vector<const std::string*> pages;
  pages.reserve(uses_.size());
  for (const auto& entry : uses_) pages.push_back(&entry.first);
  std::sort(pages.begin(), pages.end(), [](const std::string* a, const std::string* b) { return *a < *b; });
  std::string text(kFirstLine);
  text += '\n';
  for (const std::string* page : pages) {
    text.append(kPage).append(*page) += '\n';
    for (const int used : uses_.at(*page)) text.append(kUses).append(NameOf(used)) += '\n';
  }
  return text;
}

bool PageUses::ReadText(std::string_view text) {
  Clear();
  std::vector<int>* current = nullptr;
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
      // The pointer stays good as pages are added, since an unordered_map does not move its
      // elements.
      current = &uses_[std::string(line.substr(kPage.size()))];
      current->clear();
    } else if (line.starts_with(kUses) && current != nullptr) {
      current->push_back(Number(line.substr(kUses.size())));
    } else {
      ok = false;
    }
  }
  // Here first is still set when no whole line was read, as with an empty text.
  if (first || !ok) Clear();
  return !first && ok;
}

std::string PageUsesPath(const std::string& sitePath) {
  const std::size_t slash = sitePath.rfind('/');
  const std::size_t name = slash == std::string::npos ? 0 : slash + 1;
  // For /w/shop.site the name starts at 3, giving /w/.shop.site.deps.
  return sitePath.substr(0, name) + "." + sitePath.substr(name) + ".deps";
}

void ReadPageUses(const std::string& sitePath, PageUses& uses) {
  std::string text;
  if (!ReadWholeFile(PageUsesPath(sitePath), text) || !uses.ReadText(text)) uses.Clear();
}

int WritePageUses(const std::string& sitePath, const PageUses& uses) {
  const std::string path = PageUsesPath(sitePath);
  // A file that was not there counts as removed.
  if (uses.Empty()) return ::unlink(path.c_str()) == 0 || errno == ENOENT ? 0 : errno;
  return WriteWholeFile(path, uses.Text());
}

}  // namespace tessarin
