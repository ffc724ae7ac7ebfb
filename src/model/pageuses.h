#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tessarin {

// What each page used when it was last generated: the reference names of the objects whose
// tokens were replaced in it, include fragments (and fragments inside fragments) among them.
// A page without a record is judged by its source and the site's fragment files alone.
//
// It is kept beside the site file in a hidden text file, ".NAME.deps" for the site file
// NAME, saved and read with the site. The file holds a first line "tessarin-deps 1", then
// for each page a line "page\tREF" followed by one line "uses\tREF" per object it used.
// A reference name holds neither a tab nor a line break, so every name reads back as it
// was written.
//
// Pages of one site use mostly the same names, so each name is kept once and a page's record
// is a list of numbers standing for names (NameOf gives the name back).
class PageUses {
 public:
  void Record(const std::string& page, const std::vector<std::string>& uses);
  void Forget(const std::string& page) { uses_.erase(page); }
  void Clear();
  // The numbers of the names the page used; null when the page has no record.
  const std::vector<int>* Find(const std::string& page) const {
    const auto it = uses_.find(page);
    return it == uses_.end() ? nullptr : &it->second;
  }
  const std::string& NameOf(int name) const { return names_[static_cast<std::size_t>(name)]; }
  bool Empty() const { return uses_.empty(); }

  // The file's text, pages in name order so that an unchanged record saves the same bytes.
  std::string Text() const;
  // Replaces the record with the one the text holds; false (and an empty record) when the
  // text is not such a file.
  bool ReadText(std::string_view text);

 private:
  int Number(std::string_view name);

  std::deque<std::string> names_;  // a deque keeps each name in place as names are added
  std::unordered_map<std::string_view, int> numbers_;
  std::unordered_map<std::string, std::vector<int>> uses_;
};

// ".NAME.deps" in the site file's directory.
std::string PageUsesPath(const std::string& sitePath);

// Reads the record kept beside the site file; a missing or unreadable file leaves it empty,
// so the next generation builds it again.
void ReadPageUses(const std::string& sitePath, PageUses& uses);

// Saves the record through the safe writer, or removes the file when the record is empty;
// 0, or the error number of what failed.
int WritePageUses(const std::string& sitePath, const PageUses& uses);

}  // namespace tessarin
