// new-site: write a new, empty site with the given options.

#include <filesystem>

#include "cli/sitewords.h"
#include "store/uselock.h"

namespace tessarin::cli {
namespace {

// Settles every refusal before anything is written: the path is claimed first, then defaults from
// SiteInit are overlaid with the words and the password, and CloseFile comes last. A failure on
// the way therefore returns before the save.
int RunNewSite(Run& run) {
  const std::string& path = run.args.front();
  // Held until the file is written, so that two runs never make the same site at once.
  const UseLock lock(path, std::chrono::seconds(5), "The site");
  std::error_code error;
  if (!lock.MayRun()) {
    run.state.ui.MessageBox(lock.Refusal() + " Nothing was done.", MsgStyle::Exclamation);
    return 1;
  }
  // symlink_status looks at the link itself, so a dangling link counts as existing. A status that
  // cannot be read is refused as well, since only not_found passes.
  if (std::filesystem::symlink_status(path, error).type() != std::filesystem::file_type::not_found) {
    run.state.ui.MessageBox(path + " already exists: new-site never writes over a file",
                            MsgStyle::Exclamation);
    return 1;
  }
  SiteInit(run.state);
  SiteOptionsInput input = InputFrom(run.state.SiteOptions);
  // Set before the words are applied, so that src= can override it. The path is made absolute
  // first because a bare name such as my.site has an empty parent_path.
  input.SrcDir = std::filesystem::absolute(path, error).parent_path().string();
  input.BaseUrl = NormaliseBaseUrl(input.BaseUrl);
  if (!ApplySiteWords(run, {run.args.begin() + 1, run.args.end()}, input)) return kExitUsage;
  if (!ReadPasswordIfAsked(run, input.Password) || !StoreSiteOptions(run, input)) return 1;
  if (run.options.noSave) return 0;
  return CloseFile(run.state, path, run.passwords) == SaveOutcome::Saved ? 0 : 1;
}

}  // namespace

extern const Command kNewSite{
    "new-site",
    "SITEFILE [NAME=VALUE]...",
    "write a new site with no objects and the given site options (as site-options takes\n"
    "them; the source folder is the site file's own unless src= names one), through the\n"
    "Site Options dialog's checks; an existing file is never written over",
    1,
    -1,
    {{"--password-stdin", "take the FTP password from the first line of standard input"}},
    RunNewSite,
};

}  // namespace tessarin::cli
