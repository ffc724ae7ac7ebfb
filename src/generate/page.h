#pragma once

#include <string>

#include "platform/datetime.h"

namespace tessarin {

class AppState;
class TokenReplacer;
class WebObj;

// Writes the generated file of a page: each source line with its tokens replaced, then
// the page's attributes, %file%, %desc% and %date% filled in, followed by CR LF. Both paths
// are native; the generated one lies in the source directory. The new file replaces the
// old one only when complete. A source that cannot be read, a file that cannot be written
// (or would be written through a link) or a line that outgrows the line limit ends the page
// with a message and leaves the old generated file as it was; false then.
bool GeneratePage(AppState& state, const std::string& sourcePath, const std::string& generatedPath,
                  WebObj& page, TokenReplacer& replacer);

// The %date% text: the local date and time in the locale's format.
std::string DateText(DateTime stamp);

}  // namespace tessarin
