#pragma once

#include <string>
#include <vector>

#include "cli/cli.h"
#include "cli/command.h"
#include "model/siteoptionschecks.h"

namespace tessarin::cli {

// The NAME=VALUE words of the site options, as `site-options` prints them and `new-site`
// and `site-options` take them: src, target, url, method (copy or ftp), machine, user,
// new-token, new-days, updated-token, updated-days and check-links (yes or no: Install All
// checks the links first). The password is never a word.
std::string SiteWordsHelp();

// The site options as words, one NAME=VALUE a line, without the password.
std::string FormatSiteWords(const SiteSettings& options);

// Applies the words to the dialog's boxes, normalising the folders and the base URL as the
// boxes do when they lose the focus; a word that names no option or a method other than
// copy or ftp is a usage error (shown; false).
bool ApplySiteWords(Run& run, const std::vector<std::string>& words, SiteOptionsInput& input);

// With --password-stdin, reads the password from the first line of standard input into
// `password`; false (shown) when none could be read. Without the flag `password` is left alone.
bool ReadPasswordIfAsked(Run& run, std::string& password);

// Runs the dialog's checks on the boxes and stores them into the site options; false (after
// the refusal's message) when a check fails.
bool StoreSiteOptions(Run& run, const SiteOptionsInput& input);

}  // namespace tessarin::cli
