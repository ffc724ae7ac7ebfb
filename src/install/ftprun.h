#pragma once

#include <string>
#include <vector>

#include "model/appstate.h"

namespace tessarin {

// What one run of the FTP program on a script of its own gave.
struct FtpRunOutcome {
  int status = -1;     // the exit status; -1 when it could not run, kRunStopped when cancelled
  std::string output;  // its standard output
  std::string errors;  // its error output
  std::string error;   // empty when it ended with status 0, else one line saying why not
};

// Runs the FTP program on the site's login lines followed by `commands`, with the progress
// window showing `caption` and `text`, whose Cancel stops it. The site's FTP settings must
// have been checked (StartPlan) first.
FtpRunOutcome RunFtpCommands(AppState& state, const std::vector<std::string>& commands,
                             const std::string& caption, const std::string& text);
// The same with the login of `site` (settings not yet stored, as Test Connection has them).
FtpRunOutcome RunFtpCommands(AppState& state, const SiteSettings& site,
                             const std::vector<std::string>& commands, const std::string& caption,
                             const std::string& text);

// The remote folder TargetDir names, without a trailing slash unless it is the root.
std::string RemoteRoot(const SiteSettings& site);

}  // namespace tessarin
