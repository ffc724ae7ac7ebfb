#pragma once

#include <string>

namespace tessarin {

// The demo site shipped with the program: its folder (demo.site and src/), found in an
// installation's program files (AppPath/demo) or, for a program run from its build tree,
// in examples/demo beside that tree; empty when there is none.
std::string FindDemo(const std::string& appPath, const std::string& binPath);

// Where the working copy of the demo goes: "Tessarin Demo" in the home folder; empty when
// HOME names no absolute folder.
std::string DemoWorkingFolder();

// The site file of a working copy of the demo in folder: made there (the sources in src/,
// an empty target in site/, the site file naming both) unless a copy is there already,
// which is kept with the user's changes. Empty, with the reason in error, when it cannot be
// made.
std::string MakeDemoCopy(const std::string& demoDir, const std::string& folder, std::string& error);

}  // namespace tessarin
