#pragma once

#include <string>

#include "linkcheck/linkcheck.h"

namespace tessarin {

// One self-contained HTML page on a link check of the site `title` names: a summary (pages,
// links, broken links, external links not checked), then the broken links grouped by page,
// every text escaped.
std::string LinkReportHtml(const LinkCheckResult& result, const std::string& title);

}  // namespace tessarin
