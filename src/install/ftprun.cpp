/*
 * Runs the FTP program once on a fresh script and boils the result down to a status, its two
 * outputs and a one-line error. The script gets the login lines, then the caller's commands, and
 * must be closed before the program starts, since lines are held in memory until then. While the
 * program runs, a callback keeps the progress window alive and watches its Cancel flag.
 */
#include "install/ftprun.h"

#include <unistd.h>

#include <memory>

#include "install/ftpscript.h"
#include "install/ftpwords.h"
#include "install/install.h"
#include "platform/paths.h"
#include "platform/process.h"

namespace tessarin {

std::string RemoteRoot(const SiteSettings& site) {
  // The size test keeps the root itself: "/www/site//" becomes "/www/site", but "/" stays "/".
  std::string root = ToNativePath(site.TargetDir);
  while (root.size() > 1 && root.back() == '/') root.pop_back();
  return root;
}

FtpRunOutcome RunFtpCommands(AppState& state, const std::vector<std::string>& commands,
                             const std::string& caption, const std::string& text) {
  return RunFtpCommands(state, state.SiteOptions, commands, caption, text);
}

FtpRunOutcome RunFtpCommands(AppState& state, const SiteSettings& site,
                             const std::vector<std::string>& commands, const std::string& caption,
                             const std::string& text) {
  FtpRunOutcome outcome;
  std::unique_ptr<FtpScript> script = FtpScript::Create();
  if (!script) {
    outcome.error = "Error Opening FTP File";
    return outcome;
  }
  script->WriteLine(FtpOpenLine(site.Machine));
  script->WriteLine(FtpUserLine(site.Username, site.Password));
  for (const std::string& command : commands) script->WriteLine(command);
  // WriteLine reports nothing itself, so a failed write of an earlier line shows up here. The
  // status is still -1 on this return.
  if (!script->Close()) {
    outcome.error = "Error Opening FTP File";
    return outcome;
  }
  // A Cancel left over from an earlier command would otherwise stop this run at the first poll.
  state.fCancel = false;
  state.ui.SetBusy(true);
  state.ui.ShowProgress(caption, state.fCancel);
  state.ui.ProgressText(text);
  outcome.status = RunAndWaitUnless(FtpProgramPath(state),
                                    {"-n", "-i", "-v", std::string("-s:") + FtpScript::kProgramPath}, "", "",
                                    [&state] {
                                      state.ui.DoEvents();
                                      return state.fCancel;
                                    },
                                    {{script->Fd(), FtpScript::kProgramFd},
                                     {script->ErrorFd(), STDERR_FILENO},
                                     {script->OutputFd(), STDOUT_FILENO}});
  state.ui.SetBusy(false);
  state.ui.CloseProgress();
  // The outputs are copied out now because the script closes their memory files when it is
  // destroyed on return.
  outcome.output = script->Output();
  outcome.errors = script->Errors();
  if (outcome.status == 0) return outcome;
  // The first error line, past the warning about a password sent without TLS.
  std::string first;
  // Goes on while the line found is blank or the notice: the notice, an empty line and "530 Login
  // incorrect" give the last one, without its CR.
  for (std::size_t start = 0;
       start < outcome.errors.size() && (first.empty() || first == kFtpSentUnencryptedLine);) {
    std::size_t end = outcome.errors.find('\n', start);
    if (end == std::string::npos) end = outcome.errors.size();
    first = outcome.errors.substr(start, end - start);
    if (!first.empty() && first.back() == '\r') first.pop_back();
    start = end + 1;
  }
  // The loop also ends when the notice was the last line; cleared, it gives way to the exit status
  // message.
  if (first == kFtpSentUnencryptedLine) first.clear();
  // A cancelled run is told apart first, so that it is not taken for a program that could not
  // start.
  outcome.error = outcome.status == kRunStopped ? "cancelled"
                  : outcome.status < 0          ? "Could not run ftp: " + state.ProgramOptions.FtpProgram
                  : first.empty() ? "FTP failed (exit status " + std::to_string(outcome.status) + ")"
                                  : first;
  return outcome;
}

}  // namespace tessarin
