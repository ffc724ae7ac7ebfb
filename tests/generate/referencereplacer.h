#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "generate/tokenreplacer.h"
#include "generate/tokens.h"

namespace tessarin {

class AppState;

// Token replacement done the straightforward way: every line first expands its include
// fragments (the one whose name occurs first, the longest where several begin there, each
// once), then visits the page's whole tree, the page and every object of the site, and
// each visit searches the line for the object's token from the start again after every
// replacement. Its cost is lines times
// objects; it is the measure the fast engine must equal byte for byte.
class ReferenceReplacer final : public TokenReplacer {
 public:
  ReferenceReplacer(AppState& state, GatheredTokens tokens, std::size_t maxLineBytes = kMaxLineBytes)
      : state_(state), tokens_(std::move(tokens)), maxLineBytes_(maxLineBytes) {}

  void BeginPage(WebObj& page, const std::string& fileDir) override;
  bool ReplaceTokens(std::string& line) override;

 private:
  bool ReplaceTokenTree(std::string& line, WebObj& obj, std::vector<const WebObj*>& path);
  bool ReplaceChildren(std::string& line, const WebObj& obj, std::vector<const WebObj*>& path);
  bool ReplaceToken(std::string& line, WebObj& obj);
  std::string BaseText(const WebObj& obj) const;
  bool ReplaceAll(std::string& line, WebObj& obj, const std::string& replacement);
  void ListApplied(WebObj& obj, std::vector<const WebObj*>& path, std::vector<WebObj*>& order);
  bool ExpandFragments(std::string& line);

  AppState& state_;
  GatheredTokens tokens_;
  std::size_t maxLineBytes_;
  WebObj* page_ = nullptr;
  std::string fileDir_;
  std::vector<std::string> expanded_;  // the fragments expanded in the current line
};

}  // namespace tessarin
