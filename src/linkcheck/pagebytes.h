#pragma once

#include <string>

namespace tessarin {

class AppState;
class WebObj;

// The bytes installation would put on the target for an installed object: its generated
// file as generation made it, or as generation would make it now when it is due or was
// never made; for an object without a generated file, its source. False when they cannot
// be had. Reads the site and changes nothing, so pages may be read on several threads.
bool PageBytes(const AppState& state, const WebObj& obj, std::string& bytes);

}  // namespace tessarin
