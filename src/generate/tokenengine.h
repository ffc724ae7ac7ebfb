#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "generate/tokenreplacer.h"

namespace tessarin {

class AppState;

// The token replacer of the generation commands. Its cost follows the page text, not the
// number of objects: one automaton over every reference name finds the tokens a line holds,
// and only those objects are applied, in the order TokenReplacer fixes; after each
// replacement only the text around the inserted parts is searched again.
//
// The engine is built at its first page from the site's reference names and the include
// table as they stand then (so build it after GatherTokens); one engine serves every page
// of one command. Reference texts, types and dates are read as each token is replaced.
class TokenEngine final : public TokenReplacer {
 public:
  explicit TokenEngine(AppState& state, std::size_t maxLineBytes = kMaxLineBytes);
  ~TokenEngine() override;
  TokenEngine(const TokenEngine&) = delete;
  TokenEngine& operator=(const TokenEngine&) = delete;

  void BeginPage(WebObj& page, const std::string& fileDir) override;
  bool ReplaceTokens(std::string& line) override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace tessarin
