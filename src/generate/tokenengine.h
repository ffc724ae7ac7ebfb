#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "generate/tokenreplacer.h"
#include "generate/tokens.h"

namespace tessarin {

class AppState;

// The token replacer of the generation commands. Its cost follows the page text, not the
// number of objects: one automaton over every reference name finds the tokens a line holds,
// and only those objects are applied, in the order TokenReplacer fixes; after each
// replacement only the text around the inserted parts is searched again.
//
// The order of the page's descendants is never written out: an object reached along many
// paths would fill it with one entry per path. Instead, the site's links are collected once,
// when the engine is built, and shared by all its pages: the next place of an object after a
// given place is found by following the links down from that place, into the first branch
// from which the object can be reached without passing an object already on the branch. So a
// page's cost follows the part of the site its tokens reach, not all that lies below it, and
// the pages of a deep chain cost no more than those of a flat site.
//
// The engine takes the site's reference names and child links as they stand when it is
// built (and again when objects were added or removed since), and the texts gathered for the
// command. Reference texts, types and dates are read as each token is replaced.
class TokenEngine final : public TokenReplacer {
 public:
  TokenEngine(AppState& state, GatheredTokens tokens, std::size_t maxLineBytes = kMaxLineBytes,
              std::size_t maxLineWork = kMaxLineWork);
  ~TokenEngine() override;
  TokenEngine(const TokenEngine&) = delete;
  TokenEngine& operator=(const TokenEngine&) = delete;

  void BeginPage(WebObj& page, const std::string& fileDir) override;
  bool ReplaceTokens(std::string& line) override;
  const std::vector<std::string>* UsedRefs() const override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace tessarin
