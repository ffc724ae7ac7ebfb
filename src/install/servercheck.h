#pragma once

#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "install/install.h"
#include "install/installresults.h"
#include "install/targetlisting.h"
#include "model/appstate.h"

namespace tessarin {

// How the files at the target compare with the files the site installs, by name and size.
struct ServerCheck {
  std::unordered_set<const WebObj*> resend;  // installed again whatever the stamps say
  std::size_t missing = 0;                   // site files not at the target
  std::size_t differ = 0;                    // site files at the target with another size
  std::vector<std::string> extra;            // target files that no object installs
  std::unordered_set<std::string> folders;   // the folders the site installs, as listed
  std::size_t listed = 0;                    // files at the target
};

// Compares the listing with every file the site installs: each object of a type that is
// installed, with a file name that stays beneath TargetDir and a local file to compare with.
// Folder objects are not files and are left to their children.
ServerCheck CompareWithTarget(AppState& state, const std::vector<ListedFile>& listing);

// The plan of Install All after a check: every object due by its stamps, and every object
// the check resends, each after its parents.
InstallPlan MakeVerifiedInstallPlan(AppState& state, const ServerCheck& check);

// "N to upload, M differ, K on the server that the site does not have".
std::string ServerCheckSummary(const InstallPlan& plan, const ServerCheck& check);

// Check Server, up to the question: the target listed and compared, the plan made and its
// summary. nullopt after a message when the target cannot be listed.
struct ServerCheckPlan {
  ServerCheck check;
  InstallPlan install;
  std::string summary;
};
std::optional<ServerCheckPlan> PlanServerCheck(AppState& state);

// Deletes the files at the target that the check found and no object installs, then the
// folders they leave empty; one result per file.
std::vector<FileResult> DeleteWhatTheSiteDoesNotHave(AppState& state, const ServerCheck& check);

// Check Server of the window (and Install All with the site's option to check first): the
// plan is shown with OK and Cancel and a check box that offers to delete the files on the
// server that the site does not have. On OK the plan is installed and then, when the box was
// ticked, those files deleted; a count over the guard that `install --delete` keeps is asked
// about once more, No by default, and No deletes nothing. nullopt when the target could not
// be listed or the plan was cancelled.
std::optional<InstallResults> CheckServerCmd(AppState& state);

// Test Connection in the site options: logs in with the settings given (not yet stored)
// and lists their target folder, as Check Server does; the outcome in plain words.
std::string TestConnection(AppState& state, const SiteSettings& site);

}  // namespace tessarin
