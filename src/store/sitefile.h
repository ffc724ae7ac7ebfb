#pragma once

#include <string>

#include "model/appstate.h"
#include "model/webobj.h"
#include "store/itemwriter.h"
#include "store/passwordstore.h"
#include "store/sitereader.h"

namespace tessarin {

enum class SaveOutcome { Saved, Failed };

// Starts an empty site: no objects, room for ten.
void SiteInit(AppState& state);

// Reads a whole site file into the site that SiteInit has just emptied. The report holds
// the messages of a refused, converted, damaged or unreadable file for the caller to show.
// The password kept in the store for the site's Machine and Username wins over one the
// file still carries in the clear, which may be older; without a kept one the file's is taken.
SiteReport OpenFile(AppState& state, const std::string& path, PasswordStore& passwords);

// Writes the whole site to the path, without ever losing the old file on failure. The
// FTP password goes to the password store, never into the file. On success fSiteChanged
// becomes false.
SaveOutcome CloseFile(AppState& state, const std::string& path, PasswordStore& passwords);
// The same with the site's text made already (SiteText), as a caller that compared it first has.
SaveOutcome CloseFile(AppState& state, const std::string& path, PasswordStore& passwords,
                      const std::string& text);

// True when the file at the path holds exactly `text` (SiteText) and the site's extras beside
// it, so saving would change nothing.
bool SiteFileHolds(AppState& state, const std::string& path, const std::string& text);

// The whole text of the site file as CloseFile writes it, with an empty password item.
// Cleans the double quotes of the objects' four fields as WriteObj does.
std::string SiteText(AppState& state);

// Writes one object's lines; double quotes in Name, RefName, RefVal and AttribExpr become
// apostrophes in the object itself first.
void WriteObj(WebObj& obj, ItemWriter& out);

}  // namespace tessarin
