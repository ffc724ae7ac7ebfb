#pragma once

#include <cstddef>
#include <string>

namespace tessarin {

class WebObj;

// The longest a page line may grow while its tokens are replaced. A line that grows past
// it ends the page with the page's failure message, so reference texts that keep forming
// new tokens can neither run on without end nor exhaust memory.
inline constexpr std::size_t kMaxLineBytes = std::size_t{16} << 20;

// Replaces the reference tokens in the lines of one page. Each token object is applied in
// a fixed order: the page's descendants depth first (each object before its own children,
// an object reached along several paths once per path, a link that leads back to an
// object on the current path skipped), then the page itself, then, unless only children
// count as tokens, every object with a reference text or an include file, in site order.
class TokenReplacer {
 public:
  virtual ~TokenReplacer() = default;
  // Prepares for the lines of `page`; fileDir is the directory part of its Filename
  // (backslash form, empty in the site root).
  virtual void BeginPage(WebObj& page, const std::string& fileDir) = 0;
  // Replaces the tokens of one line in place; false when the line grew past the limit.
  virtual bool ReplaceTokens(std::string& line) = 0;
};

}  // namespace tessarin
