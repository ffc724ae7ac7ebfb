#pragma once

#include <string>
#include <vector>

#include "model/appstate.h"
#include "model/siteops.h"

namespace tessarin::cli {

// A command given names of objects works on none of them when one names no object: each
// unknown name is reported ("No object has the reference name NAME. " + whatNotDone) and
// the result is false. Empty names are skipped, as empty grid rows are.
inline bool AllRefsKnown(AppState& state, const std::vector<std::string>& refs,
                         const std::string& whatNotDone) {
  bool known = true;
  for (const std::string& ref : refs) {
    if (ref.empty() || FindObjIndex(state, ref) != 0) continue;
    state.ui.MessageBox("No object has the reference name " + ref + ". " + whatNotDone,
                        MsgStyle::Exclamation);
    known = false;
  }
  return known;
}

}  // namespace tessarin::cli
