#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace tessarin {

class WebObj;

// The longest a page line may grow while its tokens are replaced. A line that grows past
// it ends the page with the page's failure message, so reference texts that keep forming
// new tokens can neither run on without end nor exhaust memory.
inline constexpr std::size_t kMaxLineBytes = std::size_t{16} << 20;

// A bound on the work of applying an object again in the same line, after it was applied
// there once, summed over one line: each such application counts the line's length plus a
// fixed share for finding the place. Reference texts that form their own or each other's
// tokens again are applied once more for every path to their object, and a graph can have
// more paths than any line limit allows to walk in time; such a line ends the page with
// its failure message. A line whose tokens are each replaced once is never bounded.
inline constexpr std::size_t kMaxLineWork = std::size_t{64} << 20;

// Replaces the reference tokens in the lines of one page. Each token object is applied in
// a fixed order: the page's descendants depth first (each object before its own children,
// an object reached along several paths once per path, a link that leads back to an
// object on the current path skipped), then the page itself, then, unless only children
// count as tokens, every object with a reference text or an include file, in site order.
// Before that, the line's include fragments are expanded: a name counts as a fragment when
// the object applied first for it in that order is an include object; the fragment whose
// name occurs first in the line (the longest of those beginning there) has every
// occurrence replaced by its text, the line is searched again, and so on, each fragment
// at most once per line. A fragment expanded so is not applied again in that line.
class TokenReplacer {
 public:
  virtual ~TokenReplacer() = default;
  // Prepares for the lines of `page`; fileDir is the directory part of its Filename
  // (backslash form, empty in the site root).
  virtual void BeginPage(WebObj& page, const std::string& fileDir) = 0;
  // Replaces the tokens of one line in place; false when the line grew past one of the limits.
  virtual bool ReplaceTokens(std::string& line) = 0;
  // The reference names of the objects applied or expanded in the current page's lines so
  // far, each once, in the order first met; null from a replacer that keeps no such list.
  virtual const std::vector<std::string>* UsedRefs() const { return nullptr; }
};

}  // namespace tessarin
