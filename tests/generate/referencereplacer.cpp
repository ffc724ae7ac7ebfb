/*
 * Applies object tokens to a line in a fixed order: the page's descendants depth first, then the
 * page, then, unless only children count, the site's objects by number. BeginPage must come before
 * ReplaceTokens, which dereferences page_. A false result means the line outgrew maxLineBytes_ and
 * ends the whole walk.
 */
#include "referencereplacer.h"

#include <algorithm>

#include "generate/replacetoken.h"
#include "model/appstate.h"
#include "model/siteops.h"
#include "model/typetable.h"

namespace tessarin {
namespace {

bool IsInclude(const AppState& state, const WebObj& obj) {
  return GetType(state.TypeTable, obj.ObjType)->fInclude;
}

}  // namespace

void ReferenceReplacer::BeginPage(WebObj& page, const std::string& fileDir) {
  page_ = &page;
  fileDir_ = fileDir;
}

bool ReferenceReplacer::ReplaceTokens(std::string& line) {
  std::vector<const WebObj*> path{page_};
  if (!ReplaceChildren(line, *page_, path)) return false;
  if (!ReplaceToken(line, *page_)) return false;
  if (state_.ProgramOptions.fChildrenAsTokens) return true;
  for (int i = 1; i <= state_.SiteObjects.NoOfObjects(); ++i) {
    WebObj& obj = state_.SiteObjects.Item(i);
    // Without a reference text or an include file there is nothing to insert, so the token stays.
    if (obj.RefVal.empty() && (obj.Filename.empty() || !IsInclude(state_, obj))) continue;
    if (!ReplaceToken(line, obj)) return false;
  }
  return true;
}

bool ReferenceReplacer::ReplaceChildren(std::string& line, const WebObj& obj,
                                        std::vector<const WebObj*>& path) {
  for (int i = 1; i <= obj.NoOfChildren(); ++i) {
    const auto child = GetObj(state_, obj.GetChild(i));
    // Only objects on the current path are skipped: cycles end, but an object reached by two paths
    // is applied twice.
    if (std::find(path.begin(), path.end(), &*child) != path.end()) continue;
    if (!ReplaceTokenTree(line, *child, path)) return false;
  }
  return true;
}

bool ReferenceReplacer::ReplaceTokenTree(std::string& line, WebObj& obj, std::vector<const WebObj*>& path) {
  if (!ReplaceToken(line, obj)) return false;
  path.push_back(&obj);
  const bool ok = ReplaceChildren(line, obj, path);
  path.pop_back();
  return ok;
}

bool ReferenceReplacer::ReplaceToken(std::string& line, WebObj& obj) {
  const std::string& token = obj.RefName;
  // An empty token would match at every position.
  if (token.empty()) return true;
  std::string base = obj.RefVal;
  if (IsInclude(state_, obj)) {
    for (std::size_t k = 0; k < tokens_.IncludeRefs.size(); ++k) {
      if (tokens_.IncludeRefs[k] == token) {
        base = tokens_.IncludeTexts[k];
        break;
      }
    }
  }
  std::size_t at = line.find(token);
  if (at == std::string::npos) return true;
  const std::string replacement = ReplacementText(state_, tokens_, obj, base, fileDir_);
  const bool holdsToken = replacement.find(token) != std::string::npos;
  while (at != std::string::npos) {
    line = line.substr(0, at) + replacement + line.substr(at + token.size());
    if (line.size() > maxLineBytes_) return false;
    // Starting over catches tokens formed across the seam: "ab" to "a" turns "aabb" into "aab",
    // then "aa".
    at = line.find(token, holdsToken ? at + replacement.size() : 0);
  }
  return true;
}

}  // namespace tessarin
