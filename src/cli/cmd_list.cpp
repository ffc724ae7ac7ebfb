// list: the site as the grid draws it with every object expanded.

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "cli/command.h"
#include "model/objectlist.h"

namespace tessarin::cli {
namespace {

// A cell stays on its line and in its column: tabs and line ends in it become spaces.
char* CopyCell(char* out, std::string_view text) {
  for (const char c : text) *out++ = c == '\t' || c == '\r' || c == '\n' ? ' ' : c;
  return out;
}

// The rows drawn so far, written out a large block at a time: a site of many objects is
// many short rows, and a system call for every few of them cost more than drawing them.
class Rows {
 public:
  explicit Rows(std::FILE* out) : out_(out) { text_.reserve(kBlock + 4096); }
  Rows(const Rows&) = delete;
  Rows& operator=(const Rows&) = delete;
  ~Rows() { Flush(); }

  void Add(int level, const WebObj* obj) {
    // A child name that names no object has empty texts.
    std::array<std::string_view, 6> cells{};
    if (obj != nullptr) {
      const std::array<DateTime, 3> stamps{obj->Updated, obj->Generated, obj->Uploaded};
      for (std::size_t i = 0; i < stamps.size(); ++i) {
        if (!datesFilled_ || stamps[i] != dateStamps_[i]) {
          dateStamps_[i] = stamps[i];
          dateTexts_[i] = FormatIso(stamps[i]);
        }
      }
      datesFilled_ = true;
      cells = {obj->Name, obj->Filename, obj->RefName, dateTexts_[0], dateTexts_[1], dateTexts_[2]};
    }
    // Every object is expanded, so the marker is always the expanded one.
    constexpr std::string_view marker = "|__";
    const auto indent = static_cast<std::size_t>(2 * (level - 1));
    // A tab before each cell, and the line end.
    std::size_t length = indent + marker.size() + cells.size() + 1;
    for (const std::string_view cell : cells) length += cell.size();
    const std::size_t start = text_.size();
    text_.resize(start + length);
    char* out = std::fill_n(text_.data() + start, indent, ' ');
    out = std::copy(marker.begin(), marker.end(), out);
    for (const std::string_view cell : cells) {
      *out++ = '\t';
      out = CopyCell(out, cell);
    }
    *out = '\n';
    if (text_.size() >= kBlock) Flush();
  }

  void Flush() {
    std::fwrite(text_.data(), 1, text_.size(), out_);
    text_.clear();
  }

 private:
  static constexpr std::size_t kBlock = std::size_t{64} << 10;

  std::FILE* out_;
  std::string text_;
  // The date cells of the row drawn last: the rows of a site mostly repeat them.
  std::array<DateTime, 3> dateStamps_{};
  std::array<std::string, 3> dateTexts_;
  bool datesFilled_ = false;
};

// Draws the root at `rootPlace` and everything beneath it, depth first. A name that is
// already on the path (a loop in a hand-edited file) is drawn once more but not followed again.
void PrintTree(Run& run, int rootPlace, Rows& rows) {
  const ObjectList& objects = run.state.SiteObjects;
  struct Step {
    const WebObj* obj;
    std::size_t nextChild;
  };
  const WebObj& root = objects.Item(rootPlace);
  std::vector<Step> path{{&root, 0}};
  rows.Add(1, &root);
  while (!path.empty()) {
    Step& top = path.back();
    if (top.nextChild >= top.obj->Children().size()) {
      path.pop_back();
      continue;
    }
    const std::string& childRef = top.obj->Children()[top.nextChild++];
    const int at = objects.FindIndex(childRef);
    const int level = static_cast<int>(path.size()) + 1;
    if (at == 0) {
      rows.Add(level, nullptr);
      continue;
    }
    const WebObj& child = objects.Item(at);
    rows.Add(level, &child);
    const bool onPath = std::any_of(path.begin(), path.end(), [&](const Step& s) { return s.obj == &child; });
    if (!onPath) path.push_back({&child, 0});
  }
}

int RunList(Run& run) {
  const ObjectList& objects = run.state.SiteObjects;
  Rows rows(run.out);
  for (int i = 1; i <= objects.NoOfObjects(); ++i) {
    if (objects.Item(i).NoOfParents() == 0) PrintTree(run, i, rows);
  }
  return 0;
}

}  // namespace

extern const Command kList{
    "list",
    "",
    "the site as the grid draws it with every object expanded, one row per line,\n"
    "tab-separated: tree prefix, Name, Filename, RefName, Updated, Generated, Uploaded",
    0,
    0,
    {},
    RunList,
};

}  // namespace tessarin::cli
