#pragma once

#include <string>
#include <string_view>

namespace tessarin {

// The path of the server's stream of reload events. It begins with a hidden part, so no
// file of a site can be served under it.
inline constexpr std::string_view kEventsPath = "/.tessarin/events";

// Adds to an HTML page what makes the browser reload it when the server says so: a script
// that listens to the event stream for this page (by the browser's own location), telling
// the server the change count the page was made at; before the last "</body>" (in any
// letter case), or at the end. A notice, when not empty, is shown at the same place.
void AddReloadScript(std::string& page, unsigned long long madeAt, const std::string& notice);

}  // namespace tessarin
