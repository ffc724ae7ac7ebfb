#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "generate/tokenreplacer.h"

namespace tessarin {

// A token replacer that is made when the first page begins: a command that finds nothing
// due, or only objects without a page to write, never pays for building one.
class LazyReplacer final : public TokenReplacer {
 public:
  using Maker = std::function<std::unique_ptr<TokenReplacer>()>;
  explicit LazyReplacer(Maker make) : make_(std::move(make)) {}

  void BeginPage(WebObj& page, const std::string& fileDir) override {
    if (!made_) made_ = make_();
    made_->BeginPage(page, fileDir);
  }
  bool ReplaceTokens(std::string& line) override { return made_->ReplaceTokens(line); }
  const std::vector<std::string>* UsedRefs() const override { return made_ ? made_->UsedRefs() : nullptr; }

  bool IsMade() const { return made_ != nullptr; }

 private:
  Maker make_;
  std::unique_ptr<TokenReplacer> made_;
};

}  // namespace tessarin
