// check-links: the links of the pages installation puts on the target, without changing
// anything.

#include <cstdio>
#include <cstring>

#include "cli/command.h"
#include "linkcheck/linkcheck.h"
#include "linkcheck/linkreport.h"
#include "platform/atomicfile.h"

namespace tessarin::cli {
namespace {

// Returns 1 for broken links, for wrong arguments and for a report that could not be written; the
// message shown tells the latter two apart from the first.
int RunCheckLinks(Run& run) {
  AppState& state = run.state;
  const bool report = run.options.Flag("--report");
  // Catches both mistakes at once: --report without a file name, and a file name without --report.
  // The flag is declared without a value, so the name arrives as an ordinary argument.
  if (report != !run.args.empty()) {
    state.ui.MessageBox("check-links: --report needs the name of the file to write, and only it");
    return 1;
  }
  LinkCheckSettings settings;
  settings.external = run.options.Flag("--external");
  const LinkCheckResult result = CheckLinks(state, settings);
  // Printed before the report is written, so the result is not lost if writing fails.
  std::fputs(BrokenLines(result).c_str(), run.out);
  if (report) {
    const std::string& path = run.args.front();
    // Zero means success; any other value is an error number that strerror can put into words.
    if (const int error = WriteWholeFile(path, LinkReportHtml(result, run.siteFile)); error != 0) {
      state.ui.MessageBox("Could not write the report " + path + ": " + std::strerror(error));
      return 1;
    }
  }
  return result.broken.empty() ? 0 : 1;
}

}  // namespace

extern const Command kCheckLinks{
    "check-links",
    "[--report FILE.html] [--external]",
    "check the links of every page installation puts on the target, as it would put it there\n"
    "(pages not generated yet are made in memory): each relative URL, or one beginning with\n"
    "the base URL, must name an installed file or a folder with an index page, and its\n"
    "#fragment an anchor of that page; one line per broken link, PAGE, LINE, URL and REASON\n"
    "separated by tabs; exit 1 if any",
    0,
    1,
    {{"--report", "also write the result as an HTML page to FILE.html"},
     {"--external", "also ask the servers of http(s) links (8 at once, 10 s each)"}},
    RunCheckLinks,
};

}  // namespace tessarin::cli
