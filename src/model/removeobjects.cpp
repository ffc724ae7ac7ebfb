/*
 * Takes the names one at a time and looks each up just before removal, so only objects still
 * present count.
 */
#include "model/removeobjects.h"

#include "model/siteops.h"

namespace tessarin {

int RemoveObjects(AppState& state, const std::vector<std::string>& refs) {
  int removed = 0;
  for (const std::string& ref : refs) {
    if (ref.empty() || FindObjIndex(state, ref) == 0) continue;
    RemoveObj(state, ref);
    ++removed;
  }
  state.fSiteChanged = true;
  return removed;
}

}  // namespace tessarin
