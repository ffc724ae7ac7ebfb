// site-options: print the site options, or change them through the Site Options dialog's checks.

#include "cli/sitewords.h"

namespace tessarin::cli {
namespace {

// Prints the options or changes them. A change starts from the current values, so options not
// named keep theirs, and a failure at any step returns before WriteBack.
int RunSiteOptions(Run& run) {
  // The password flag alone counts as a change, so it does not print the options.
  if (run.args.empty() && !run.options.Flag("--password-stdin")) {
    std::fputs(FormatSiteWords(run.state.SiteOptions).c_str(), run.out);
    return 0;
  }
  SiteOptionsInput input = InputFrom(run.state.SiteOptions);
  if (!ApplySiteWords(run, run.args, input)) return kExitUsage;
  if (!ReadPasswordIfAsked(run, input.Password) || !StoreSiteOptions(run, input)) return 1;
  run.WriteBack();
  return 0;
}

}  // namespace

// SiteWordsHelp runs while globals are being initialised, so it must not depend on another file's
// dynamically initialised globals.
extern const Command kSiteOptions{
    "site-options",
    "[NAME=VALUE]...",
    "without words, print the site options, one NAME=VALUE a line (never the password);\n"
    "with words, change them through the Site Options dialog's checks and save the site:\n" +
        SiteWordsHelp(),
    0,
    -1,
    {{"--password-stdin", "take the FTP password from the first line of standard input"}},
    RunSiteOptions,
};

}  // namespace tessarin::cli
