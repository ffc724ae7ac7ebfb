/*
 * Decides whether a run's site goes back to its file. Saving switched off, a partly read site and
 * a file changed by another program each end the attempt before the site's text is even built;
 * CloseFile is reached only when that text differs from what the file holds.
 */
#include "cli/command.h"

namespace tessarin::cli {

void Run::WriteBack() {
  if (options.noSave) return;
  if (opened == OpenOutcome::PartlyLoaded) {
    state.ui.MessageBox("The site was only partly read, so it is not written back to " + siteFile +
                            ": the objects that could not be read would be lost.",
                        MsgStyle::Exclamation);
    return;
  }
  if (ChangedSince(siteStamp, siteFile)) {
    state.ui.MessageBox("The site file " + siteFile +
                            " was changed by another program while this run worked on it, so it is not "
                            "written back: that program's changes would be lost.",
                        MsgStyle::Exclamation);
    return;
  }
  // A command that changed nothing leaves the file alone: no write, no flush, same stamp.
  const std::string text = SiteText(state);
  // The file already matches the state, so the changed mark is cleared as a save would leave
  // nothing more to write.
  if (SiteFileHolds(state, siteFile, text)) {
    state.fSiteChanged = false;
    return;
  }
  CloseFile(state, siteFile, passwords, text);
}

}  // namespace tessarin::cli
