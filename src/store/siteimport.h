#pragma once

#include <functional>
#include <string>

#include "model/appstate.h"
#include "store/sitereader.h"

namespace tessarin {

// Appends the objects of another site file to the open site, in file order. The file's
// header is checked as opening does and its site options are ignored. A reference name
// that an earlier object already has is replaced by one the user gives; giving none stops
// the import. Whatever happens, the site keeps its earlier objects plus the imported
// objects that were read completely and kept. Adding any object marks the site changed.
// The report holds the messages for the caller to show; the caller then redraws the grid.
// `chooseName` gives the new name of an imported object whose name is taken (empty stops
// the import); by default the user is asked.
using NewRefChooser = std::function<std::string(AppState& state, const std::string& ref)>;
std::string AskImportedRef(AppState& state, const std::string& ref);
SiteReport ImportFile(AppState& state, const std::string& path,
                      const NewRefChooser& chooseName = AskImportedRef);

}  // namespace tessarin
