/*
 * Replaces the tokens of a line in a plain way, searching it for one object's name after another
 * in a fixed order. BeginPage sets the page and its folder and has to come before ReplaceTokens,
 * which uses both. ReplaceTokens first expands the include fragments, then applies the page's
 * descendants along each path, the page itself and, unless just children count, the objects of the
 * site. The names already expanded are kept in expanded_ for the current line, and a false result
 * passes up from ReplaceAll once the line grows over its limit.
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

// Keeps a pointer to the page, so the page has to stay in place until its last line is done.
void ReferenceReplacer::BeginPage(WebObj& page, const std::string& fileDir) {
  page_ = &page;
  fileDir_ = fileDir;
}

// Every object application of a line in order: the descendants once per path, the page,
// then every object with a text.
void ReferenceReplacer::ListApplied(WebObj& obj, std::vector<const WebObj*>& path,
                                    std::vector<WebObj*>& order) {
  for (int i = 1; i <= obj.NoOfChildren(); ++i) {
    const auto child = GetObj(state_, obj.GetChild(i));
    // path holds the objects from the page down to this one, which stops loops but lets a shared
    // child be listed again: a page with children a and b, both having c, gives a, c, b, c.
    if (!child.IsStored() || std::find(path.begin(), path.end(), &*child) != path.end()) continue;
    order.push_back(&*child);
    path.push_back(&*child);
    ListApplied(*child, path, order);
    path.pop_back();
  }
}

// In each round the fragment standing furthest left is expanded, and of two starting at the same
// place the longer name wins, so NAV2 goes before NAV. A name is expanded once per line, which
// ends the loop even when fragments name each other.
bool ReferenceReplacer::ExpandFragments(std::string& line) {
  expanded_.clear();
  std::vector<WebObj*> order;
  std::vector<const WebObj*> path{page_};
  ListApplied(*page_, path, order);
  order.push_back(page_);
  if (!state_.ProgramOptions.fChildrenAsTokens) {
    for (int i = 1; i <= state_.SiteObjects.NoOfObjects(); ++i) {
      WebObj& obj = state_.SiteObjects.Item(i);
      if (obj.RefVal.empty() && (obj.Filename.empty() || !IsInclude(state_, obj))) continue;
      order.push_back(&obj);
    }
  }
  for (;;) {
    WebObj* chosen = nullptr;
    std::size_t chosenAt = std::string::npos;
    std::vector<std::string> seen;
    for (WebObj* obj : order) {
      const std::string& name = obj->RefName;
      if (name.empty() || std::find(seen.begin(), seen.end(), name) != seen.end()) continue;
      seen.push_back(name);  // only the object applied first for a name counts
      // A plain object that came first has already claimed the name, so a later include of the
      // same name is not expanded.
      if (!IsInclude(state_, *obj)) continue;
      if (std::find(expanded_.begin(), expanded_.end(), name) != expanded_.end()) continue;
      const std::size_t at = line.find(name);
      if (at == std::string::npos) continue;
      if (chosen != nullptr && (at > chosenAt || (at == chosenAt && name.size() <= chosen->RefName.size())))
        continue;
      chosen = obj;
      chosenAt = at;
    }
    if (chosen == nullptr) return true;
    expanded_.push_back(chosen->RefName);
    if (!ReplaceAll(line, *chosen, ReplacementText(state_, tokens_, *chosen, BaseText(*chosen), fileDir_)))
      return false;
  }
}

bool ReferenceReplacer::ReplaceTokens(std::string& line) {
  if (!ExpandFragments(line)) return false;
  std::vector<const WebObj*> path{page_};
  if (!ReplaceChildren(line, *page_, path)) return false;
  if (!ReplaceToken(line, *page_)) return false;
  if (state_.ProgramOptions.fChildrenAsTokens) return true;
  // The page and its descendants come up again here, which catches tokens brought in by texts
  // applied after them.
  for (int i = 1; i <= state_.SiteObjects.NoOfObjects(); ++i) {
    WebObj& obj = state_.SiteObjects.Item(i);
    if (obj.RefVal.empty() && (obj.Filename.empty() || !IsInclude(state_, obj))) continue;
    if (!ReplaceToken(line, obj)) return false;
  }
  return true;
}

bool ReferenceReplacer::ReplaceChildren(std::string& line, const WebObj& obj,
                                        std::vector<const WebObj*>& path) {
  for (int i = 1; i <= obj.NoOfChildren(); ++i) {
    const auto child = GetObj(state_, obj.GetChild(i));
    if (std::find(path.begin(), path.end(), &*child) != path.end()) continue;
    if (!ReplaceTokenTree(line, *child, path)) return false;
  }
  return true;
}

bool ReferenceReplacer::ReplaceTokenTree(std::string& line, WebObj& obj, std::vector<const WebObj*>& path) {
  // The object goes before its children, since its text may bring in their tokens.
  if (!ReplaceToken(line, obj)) return false;
  path.push_back(&obj);
  const bool ok = ReplaceChildren(line, obj, path);
  path.pop_back();
  return ok;
}

// IncludeRefs and IncludeTexts run in step: the text at an index belongs to the name at that
// index. An include without an entry falls back to its RefVal.
std::string ReferenceReplacer::BaseText(const WebObj& obj) const {
  if (IsInclude(state_, obj)) {
    for (std::size_t k = 0; k < tokens_.IncludeRefs.size(); ++k) {
      if (tokens_.IncludeRefs[k] == obj.RefName) return tokens_.IncludeTexts[k];
    }
  }
  return obj.RefVal;
}

bool ReferenceReplacer::ReplaceToken(std::string& line, WebObj& obj) {
  const std::string& token = obj.RefName;
  // An empty name would be found at the start of the line again and again.
  if (token.empty()) return true;
  // An expanded name still in the line came in with a fragment's text and stays as it is.
  if (IsInclude(state_, obj) && std::find(expanded_.begin(), expanded_.end(), token) != expanded_.end())
    return true;
  if (line.find(token) == std::string::npos) return true;
  return ReplaceAll(line, obj, ReplacementText(state_, tokens_, obj, BaseText(obj), fileDir_));
}

bool ReferenceReplacer::ReplaceAll(std::string& line, WebObj& obj, const std::string& replacement) {
  const std::string& token = obj.RefName;
  std::size_t at = line.find(token);
  const bool holdsToken = replacement.find(token) != std::string::npos;
  while (at != std::string::npos) {
    line = line.substr(0, at) + replacement + line.substr(at + token.size());
    // Tested after the text is in, so a refused line is left longer than the limit; one exactly at
    // the limit passes.
    if (line.size() > maxLineBytes_) return false;
    // A text without the token can still form it with its neighbours: with ab replaced by nothing,
    // aabb becomes ab and then an empty line, which takes a search from the start. If the text
    // holds the token, the search goes on behind it, as it would otherwise find it there without
    // end.
    at = line.find(token, holdsToken ? at + replacement.size() : 0);
  }
  return true;
}

}  // namespace tessarin
