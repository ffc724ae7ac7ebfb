#pragma once

#include <string>

namespace tessarin {

// The media type a file is served with, from its name's extension (any letter case);
// "application/octet-stream" for an extension it does not know.
std::string ContentTypeFor(const std::string& name);

// True for the media type of HTML pages, which get the reload script.
bool IsHtml(const std::string& contentType);

}  // namespace tessarin
