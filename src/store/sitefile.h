#pragma once

#include <optional>
#include <string>

#include "model/appstate.h"
#include "model/webobj.h"
#include "store/itemreader.h"
#include "store/itemwriter.h"
#include "store/passwordstore.h"

namespace tessarin {

// What reading a site file came to. The caller sets the caption and redraws the grid.
enum class OpenOutcome {
  Loaded,        // every object read
  PartlyLoaded,  // the objects before a damaged one were read
  Refused,       // another program's file, or a newer version
  Unreadable,    // not a site file; no object was read
};

enum class SaveOutcome { Saved, Failed };

enum class SiteLayout { Current, Version10 };

inline constexpr const char* kProgramName = "Tessarin";
inline constexpr int kMajorVersion = 1;
inline constexpr int kMinorVersion = 1;
inline constexpr int kRevision = 1;

// Starts an empty site: no objects, room for ten.
void SiteInit(AppState& state);

// Reads a whole site file into the site that SiteInit has just emptied, showing the
// messages of a refused, converted, damaged or unreadable file. An empty password item
// takes the password kept for the site's Machine and Username.
OpenOutcome OpenFile(AppState& state, const std::string& path, PasswordStore& passwords);

// Writes the whole site to the path, without ever losing the old file on failure. The
// FTP password goes to the password store, never into the file. On success fSiteChanged
// becomes false.
SaveOutcome CloseFile(AppState& state, const std::string& path, PasswordStore& passwords);

// The whole text of the site file as CloseFile writes it, with an empty password item.
// Cleans the double quotes of the objects' four fields as WriteObj does.
std::string SiteText(AppState& state);

// Writes one object's lines; double quotes in Name, RefName, RefVal and AttribExpr become
// apostrophes in the object itself first.
void WriteObj(WebObj& obj, ItemWriter& out);

// Reads one object's lines in the current layout; a read error leaves RefName "FATAL:ERROR".
void ReadSiteObj(WebObj& obj, ItemReader& in);

// Reads one object's lines in the version 1.0 layout (no CrDate); a read error is thrown.
void ReadSiteObj100(WebObj& obj, ItemReader& in);

// Reads and checks the header line as opening and importing do, showing the refusal or
// the version 1.0 warning. nullopt when the file is refused; ReadError when the header
// cannot be read or a version is not a number.
std::optional<SiteLayout> ReadSiteHeader(ItemReader& in, UiServices& ui);

// Reads the SiteOptions line (eleven items, or seven in the version 1.0 layout) straight
// into the settings, the password item as it stands in the file.
void ReadSiteOptions(ItemReader& in, SiteLayout layout, SiteSettings& options);

}  // namespace tessarin
