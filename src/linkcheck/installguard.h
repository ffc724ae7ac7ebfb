#pragma once

#include <string>

#include "linkcheck/linkcheck.h"

namespace tessarin {

class AppState;

// The broken links shown at most in the question of the install guard.
inline constexpr std::size_t kGuardLinksShown = 20;

// The question the install guard asks about broken links: the first of them, one a line,
// and whether to install all the same.
std::string GuardQuestion(const LinkCheckResult& result);

// Install All's guard. With the site's option to check links before installing, the local
// links of the pages are checked first; when one is broken, the list is shown and the user
// asked whether to install all the same (No is the default). Cancel in the check's progress
// window stops Install All as well. True when Install All may go on.
bool LinksAllowInstallAll(AppState& state);

}  // namespace tessarin
