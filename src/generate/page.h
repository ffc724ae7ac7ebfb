#pragma once

#include <string>

#include "platform/datetime.h"

namespace tessarin {

class AppState;
class TokenReplacer;
class WebObj;

// Writes the generated file of a page: each source line with its tokens replaced, then
// the page's attributes, %file%, %desc% and %date% filled in, followed by CR LF. Both paths
// are native. A file that cannot be read or written, or a line that outgrows the line
// limit, ends the page with a message; what was written before stays.
void GeneratePage(AppState& state, const std::string& sourcePath, const std::string& generatedPath,
                  WebObj& page, TokenReplacer& replacer);

// The %date% text: the local date and time in the locale's format.
std::string DateText(DateTime stamp);

}  // namespace tessarin
