#pragma once

#include <string>
#include <vector>

#include "model/appstate.h"

namespace tessarin {

// Remove Web Object over the names of the selected rows, all read before anything is
// removed (removing redraws nothing, but a caller reading rows while removing would see
// them shift). Each object goes with the links to it; its file stays on disk. A name that
// no longer names an object (the same object on two rows) or an empty name removes
// nothing. Marks the site changed and returns how many objects were removed.
int RemoveObjects(AppState& state, const std::vector<std::string>& refs);

}  // namespace tessarin
