#pragma once

#include <memory>
#include <string>

#include "generate/lazyreplacer.h"
#include "generate/tokens.h"

namespace tessarin {

class AppState;
class PlannedStamps;
class WebObj;

// Whether an installed object's generated file must be made for a look at it: generation
// is due, or the file was never made. One check of many pages shares `stamps`, so that each
// include file is looked at once.
bool NeedsRendering(const AppState& state, const WebObj& obj, const PlannedStamps& stamps);

// Gives the bytes installation would put on the target for installed objects: a generated
// file as generation made it, or as generation would make it now (in memory, nothing
// written) when NeedsRendering says so; for an object without a generated file, its source.
// It reads the site and changes nothing in it.
class PageReader {
 public:
  // `tokens` are the texts gathered for the site; the token replacer is built only when
  // the first page needs rendering.
  PageReader(AppState& state, const GatheredTokens& tokens);

  // False when the bytes cannot be had; `failure` then says why.
  bool Read(WebObj& obj, bool render, std::string& bytes, std::string& failure);

 private:
  AppState& state_;
  LazyReplacer replacer_;
};

}  // namespace tessarin
