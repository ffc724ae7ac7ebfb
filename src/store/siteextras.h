#pragma once

#include <string>

#include "model/appstate.h"

namespace tessarin {

// The site settings that the site file has no item for live in a small file beside it, the
// site file's path followed by ".options": one line per setting, its name and its value in
// the site file's item syntax. Every program version reads the site file as before, and a
// site that keeps every such setting at its default has no such file.

std::string SiteExtrasPath(const std::string& sitePath);

// Sets the settings from the file beside the site file; those it does not name (all of them
// when there is no file) take their defaults. A line that cannot be read, or names a
// setting this version does not know, is passed over.
void ReadSiteExtras(const std::string& sitePath, SiteSettings& options);

// The file's text for the settings; empty when all of them have their defaults.
std::string SiteExtrasText(const SiteSettings& options);

// Writes the file through the safe writer, or removes it when every setting has its
// default; 0, or the error number of what failed.
int WriteSiteExtras(const std::string& sitePath, const SiteSettings& options);

}  // namespace tessarin
