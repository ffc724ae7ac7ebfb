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
void AppendCell(std::string& row, std::string_view text) {
  const std::size_t start = row.size();
  row.resize(start + 1 + text.size());
  char* out = row.data() + start;
  *out++ = '\t';
  for (const char c : text) *out++ = c == '\t' || c == '\r' || c == '\n' ? ' ' : c;
}

// The date cells of the row drawn last: the rows of a site mostly repeat them.
struct DateCells {
  std::array<DateTime, 3> stamps{};
  std::array<std::string, 3> texts;
  bool filled = false;
};

// `row` is room for the line, reused from one row to the next.
void PrintRow(std::FILE* out, int level, const WebObj* obj, std::string& row, DateCells& dates) {
  // Every object is expanded, so the marker is always the expanded one.
  row.assign(static_cast<std::size_t>(2 * (level - 1)), ' ');
  row += "|__";
  if (obj != nullptr) {
    for (const std::string* text : {&obj->Name, &obj->Filename, &obj->RefName}) AppendCell(row, *text);
    const std::array<DateTime, 3> stamps{obj->Updated, obj->Generated, obj->Uploaded};
    for (std::size_t i = 0; i < stamps.size(); ++i) {
      if (!dates.filled || stamps[i] != dates.stamps[i]) {
        dates.stamps[i] = stamps[i];
        dates.texts[i] = FormatIso(stamps[i]);
      }
      AppendCell(row, dates.texts[i]);
    }
    dates.filled = true;
  } else {
    row += std::string(6, '\t');  // a child name that names no object: empty texts
  }
  row += '\n';
  std::fwrite(row.data(), 1, row.size(), out);
}

// Draws the root at `rootPlace` and everything beneath it, depth first. A name that is
// already on the path (a loop in a hand-edited file) is drawn once more but not followed again.
void PrintTree(Run& run, int rootPlace) {
  const ObjectList& objects = run.state.SiteObjects;
  struct Step {
    const WebObj* obj;
    std::size_t nextChild;
    int guess;  // where the next child is looked for first: after the one found last
  };
  const WebObj& root = objects.Item(rootPlace);
  std::vector<Step> path{{&root, 0, rootPlace + 1}};
  std::string row;
  DateCells dates;
  PrintRow(run.out, 1, &root, row, dates);
  while (!path.empty()) {
    Step& top = path.back();
    if (top.nextChild >= top.obj->Children().size()) {
      path.pop_back();
      continue;
    }
    const std::string& childRef = top.obj->Children()[top.nextChild++];
    const int at = objects.FindIndex(childRef, top.guess);
    const int level = static_cast<int>(path.size()) + 1;
    if (at == 0) {
      PrintRow(run.out, level, nullptr, row, dates);
      continue;
    }
    top.guess = at + 1;
    const WebObj& child = objects.Item(at);
    PrintRow(run.out, level, &child, row, dates);
    const bool onPath = std::any_of(path.begin(), path.end(), [&](const Step& s) { return s.obj == &child; });
    if (!onPath) path.push_back({&child, 0, at + 1});
  }
}

int RunList(Run& run) {
  const ObjectList& objects = run.state.SiteObjects;
  for (int i = 1; i <= objects.NoOfObjects(); ++i) {
    if (objects.Item(i).NoOfParents() == 0) PrintTree(run, i);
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
