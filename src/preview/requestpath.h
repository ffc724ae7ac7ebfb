#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessarin {

// A request's path taken apart: its parts, percent escapes decoded, and whether it ends
// with "/" (a folder asked for as one).
struct RequestPath {
  std::vector<std::string> parts;
  bool folder = false;

  // The parts joined by "/", without a leading one: "" for the root.
  std::string Joined() const;
};

// The path of a request as the client sent it (without the query), or nothing when it may
// not name a file of the site: it must start with "/"; a "%" must begin a valid escape; no
// escape may stand for "/", "\" or a NUL; no part may be empty, begin with "." (which also
// refuses "." and ".."), or hold a "\" or a control character.
std::optional<RequestPath> ParseRequestPath(std::string_view raw);

}  // namespace tessarin
