/*
 * Finds the pages that still hold an object's old reference name and, if the user agrees, has
 * Search and Replace change it. OfferReplaceInPages drives the others for each rename: it lists
 * the pages, asks, replaces, then lists again to report what is left. Files are read afresh for
 * each listing, so a later rename sees the text an earlier one wrote.
 */
#include "edit/renameinpages.h"

#include "edit/search.h"
#include "model/appstate.h"
#include "model/typetable.h"
#include "platform/filebytes.h"
#include "platform/paths.h"

namespace tessarin {

std::vector<std::string> PagesNaming(const AppState& state, const std::string& token) {
  std::vector<std::string> pages;
  if (token.empty()) return pages;
  std::string contents;
  for (int i = 1; i <= state.SiteObjects.NoOfObjects(); ++i) {
    const WebObj& obj = state.SiteObjects.Item(i);
    // The name is tested before any read, so an object whose file name leads out of the source
    // directory is never opened.
    if (!IsSearched(state, obj) || !StaysInside(obj.Filename)) continue;
    const auto type = GetType(state.TypeTable, obj.ObjType);
    if (type->GenerateExt.empty() && !type->fInclude) continue;
    // The buffer is shared by all objects; clearing it keeps one file's text from counting for the
    // next.
    contents.clear();
    // This is a plain substring test with case counting: the token ab is also found inside abc.
    if (ReadWholeFile(JoinNativePath(state.SiteOptions.SrcDir, obj.Filename), contents) &&
        contents.find(token) != std::string::npos)
      pages.push_back(obj.RefName);
  }
  return pages;
}

std::string StillUseText(const std::vector<std::string>& pages, const std::string& oldRef) {
  std::string text = std::to_string(pages.size()) +
                     (pages.size() == 1 ? " page still uses " : " pages still use ") + oldRef + ":";
  for (std::size_t i = 0; i < pages.size(); ++i) text += (i == 0 ? " " : ", ") + pages[i];
  return text;
}

// The request names the pages as its selection, so other objects are not visited. The position is
// a throwaway: replace mode sets it to 0 itself.
void ReplaceInPages(AppState& state, const std::vector<std::string>& pages, const std::string& oldRef,
                    const std::string& newRef) {
  SearchRequest request;
  request.sFind = oldRef;
  request.sReplace = newRef;
  request.replaceMode = true;
  request.allFiles = false;
  request.selection = pages;
  int findPos = 0;
  SearchAndReplace(state, request, findPos);
}

bool OfferReplaceInPages(AppState& state, const std::vector<std::pair<std::string, std::string>>& renames) {
  bool replaced = false;
  for (const auto& [oldRef, newRef] : renames) {
    const std::vector<std::string> pages = PagesNaming(state, oldRef);
    if (pages.empty()) continue;
    const MsgAnswer answer =
        state.ui.MessageBox(StillUseText(pages, oldRef) + "\n\nReplace " + oldRef + " with " + newRef +
                                " in them? Each file is kept as a backup first.",
                            MsgStyle::YesNoQuestion);
    if (answer != MsgAnswer::Yes) continue;
    ReplaceInPages(state, pages, oldRef, newRef);
    replaced = true;
    // A line "old old" becomes "new old" after one pass, so its page turns up again in this second
    // listing.
    const std::vector<std::string> left = PagesNaming(state, oldRef);
    if (!left.empty())
      state.ui.MessageBox(StillUseText(left, oldRef) + kFirstInLineText, MsgStyle::Information);
  }
  return replaced;
}

}  // namespace tessarin
