#pragma once

#include <string>
#include <vector>

namespace tessarin {

class AppState;

// The texts a generation command inserts besides plain reference texts, gathered once
// before its first page: the include table (each include object's RefName beside its
// file's text, every line followed by CR LF) and the new and updated marker texts.
struct GatheredTokens {
  std::string NewMarkerText;
  std::string UpdatedMarkerText;
  std::vector<std::string> IncludeRefs;
  std::vector<std::string> IncludeTexts;  // parallel to IncludeRefs

  int NoOfIncludes() const { return static_cast<int>(IncludeTexts.size()); }
};

// Reads the include files of the site in site order and builds the marker texts. An
// include file that cannot be read is reported and ends the gathering; its object keeps
// the part read before the failure, and the include objects after it are left out.
GatheredTokens GatherTokens(AppState& state);
// The same, with the message of an include file that cannot be read put in `failure` instead
// of being shown (empty when every file was read).
GatheredTokens GatherTokens(AppState& state, std::string& failure);

}  // namespace tessarin
