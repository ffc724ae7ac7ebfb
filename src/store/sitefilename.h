#pragma once

#include <string>

namespace tessarin {

// The name a site is saved under: a file name without an extension gets ".site"; a name
// with any extension, also one the user typed on purpose, stays as it is. A dot that only
// starts the name (a hidden file) is no extension.
std::string WithSiteExtension(const std::string& path);

// The folder a site file lies in, where file dialogs start; empty for a bare file name.
std::string SiteFolder(const std::string& path);

}  // namespace tessarin
