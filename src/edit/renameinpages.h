#pragma once

#include <string>
#include <utility>
#include <vector>

namespace tessarin {

class AppState;

// A renamed object's pages keep its old name as text; these find them and, when asked,
// replace the old name there through Search and Replace.

// The objects whose files still name `token`: pages (types with a generated extension) and
// include fragments that Search reads, in site order. A file that cannot be read is passed
// over without a message.
std::vector<std::string> PagesNaming(const AppState& state, const std::string& token);

// "N pages still use OLD: REF, REF, ..." ("1 page still uses OLD: REF").
inline constexpr char kFirstInLineText[] = " (a replacement changes the first occurrence in each line)";
std::string StillUseText(const std::vector<std::string>& pages, const std::string& oldRef);

// Replaces oldRef by newRef in the files of the pages through Search and Replace: each
// file is backed up, the pages changed are set as updated, and the outcome is shown.
void ReplaceInPages(AppState& state, const std::vector<std::string>& pages, const std::string& oldRef,
                    const std::string& newRef);

// After Change Ref Name: for each rename (old, new) whose old name pages still hold, tells
// which, and replaces it in them when the user agrees; pages that still name it after that
// (a line that held it twice) are told. True when something was replaced.
bool OfferReplaceInPages(AppState& state, const std::vector<std::pair<std::string, std::string>>& renames);

}  // namespace tessarin
