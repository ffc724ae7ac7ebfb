#pragma once

#include <string>

namespace tessarin {

// The open site's settings, kept at the head of the site file.
struct SiteSettings {
  std::string SrcDir;
  std::string TargetDir;
  std::string BaseUrl;
  std::string NewToken;
  std::string UpdatedToken;
  int NewDays = 0;
  int UpdatedDays = 0;
  bool fFtp = false;
  std::string Username;
  std::string Password;
  std::string Machine;
  // Install All first checks the links of the pages (kept beside the site file).
  bool fCheckLinks = false;
  // Install All first checks the server, as Check Server does (kept beside the site file).
  bool fCheckServer = false;

  bool operator==(const SiteSettings&) const = default;
};

}  // namespace tessarin
