// list: the site as the grid draws it with every object expanded.

#include <cstdio>

#include "cli/command.h"
#include "model/griddrawing.h"
#include "services/consoleservices.h"

namespace tessarin::cli {
namespace {

int RunList(Run& run) {
  GridDrawing drawing(run.state, true, [&run](const GridRow& row) {
    // A child name that names no object draws a row with empty texts, dates included.
    const auto date = [&row](DateTime stamp) {
      return row.RefName.empty() ? std::string() : FormatIso(stamp);
    };
    std::fprintf(run.out, "%s\t%s\t%s\t%s\t%s\t%s\t%s\n", row.Prefix.c_str(), EscapedLine(row.Name).c_str(),
                 EscapedLine(row.Filename).c_str(), EscapedLine(row.RefName).c_str(),
                 date(row.Updated).c_str(), date(row.Generated).c_str(), date(row.Uploaded).c_str());
  });
  drawing.DrawSite();
  return 0;
}

}  // namespace

extern const Command kList{
    "list",
    "",
    "the site as the grid draws it with every object expanded, one row per line,\n"
    "tab-separated: tree prefix, Name, Filename, RefName, Updated, Generated, Uploaded\n"
    "(control characters in them shown escaped: \\t, \\n, \\r, \\xNN)",
    0,
    0,
    {},
    RunList,
};

}  // namespace tessarin::cli
