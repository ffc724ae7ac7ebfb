/*
 * Supplies page contents for checking, either rendered in memory or read from the source
 * directory. NeedsRendering makes the choice and the caller passes its answer to Read as `render`.
 * One PageReader serves many pages, which share its token replacer.
 */
#include "linkcheck/pagebytes.h"

#include <sys/stat.h>

#include "generate/renderpage.h"
#include "generate/tokenengine.h"
#include "install/installpaths.h"
#include "model/appstate.h"
#include "model/plannedstamps.h"
#include "model/typetable.h"
#include "platform/filebytes.h"
#include "platform/paths.h"

namespace tessarin {
namespace {

// Installation copies the installed name from the source directory.
std::string LocalPath(const AppState& state, const WebObj& obj) {
  return JoinNativePath(state.SiteOptions.SrcDir, InstalledName(obj, *GetType(state.TypeTable, obj.ObjType)));
}

}  // namespace

// The file is only looked for when generation is not due; a stat that fails for whatever reason
// counts as not made.
bool NeedsRendering(const AppState& state, const WebObj& obj, const PlannedStamps& stamps) {
  struct stat info {};
  return obj.ReGenerate(state, stamps) || ::stat(LocalPath(state, obj).c_str(), &info) != 0;
}

// The lambda keeps references, so the state and the tokens must outlive the reader.
PageReader::PageReader(AppState& state, const GatheredTokens& tokens)
    : state_(state), replacer_([&state, &tokens] { return std::make_unique<TokenEngine>(state, tokens); }) {}

bool PageReader::Read(WebObj& obj, bool render, std::string& bytes, std::string& failure) {
  bytes.clear();
  if (render) {
    RenderedPage rendered = RenderPage(state_, obj, replacer_);
    if (rendered.Ok()) {
      bytes = std::move(rendered.bytes);
      return true;
    }
    // Only Failed ends the read here; another outcome without bytes falls through to the file on
    // disk.
    if (rendered.outcome == RenderedPage::Outcome::Failed) {
      failure = rendered.failure;
      return false;
    }
  }
  if (ReadWholeFile(LocalPath(state_, obj), bytes)) return true;
  failure = "the page cannot be read";
  return false;
}

}  // namespace tessarin
