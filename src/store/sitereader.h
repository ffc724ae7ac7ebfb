#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "model/appstate.h"
#include "model/objectlist.h"
#include "model/webobj.h"
#include "services/uiservices.h"
#include "store/itemreader.h"

namespace tessarin {

inline constexpr const char* kProgramName = "Tessarin";
inline constexpr int kMajorVersion = 1;
inline constexpr int kMinorVersion = 1;
inline constexpr int kRevision = 1;

enum class SiteLayout { Current, Version10 };

// A text for the user with the box it goes in. Readers gather them; the caller shows them.
struct UserMessage {
  std::string text;
  MsgStyle style = MsgStyle::Plain;
  bool operator==(const UserMessage&) const = default;
};

// Shows the messages in order.
void ShowMessages(UiServices& ui, const std::vector<UserMessage>& messages);

// What opening or importing a site file came to.
enum class OpenOutcome {
  Loaded,        // every object read
  PartlyLoaded,  // the objects before a damaged one were read
  Refused,       // another program's file, or a newer version
  Unreadable,    // not a site file; no object was read
  Stopped,       // an import ended where a clashing name got no new one
};

// The outcome with what the caller shows: it shows the messages in order, then sets the
// caption and redraws the grid.
struct SiteReport {
  OpenOutcome outcome = OpenOutcome::Loaded;
  int failedObject = 0;  // PartlyLoaded: the damaged object's number, counting from 1 within the file
  std::vector<UserMessage> messages;
};

// How reading the objects of a site file ended.
enum class SiteReadEnd {
  Finished,    // the file ended after a complete object
  CannotOpen,  // the file could not be read at all (error holds errno)
  BadHeader,   // the header could not be read, or a version is not a number
  Refused,     // another program's file, or a newer version
  BrokenLine,  // a read error outside a current-layout object: the SiteOptions line, or any
               // object of a version 1.0 file
  Damaged,     // a current-layout object could not be read, or carries the failed-read mark
  Declined,    // the caller's check turned an object down
};

struct SiteRead {
  SiteReadEnd end = SiteReadEnd::Finished;
  SiteLayout layout = SiteLayout::Current;
  // The number, counting from 1 within the file, of the object that ended the reading
  // (Damaged, Declined, and BrokenLine inside an object); else 0.
  int objectNo = 0;
  int error = 0;
  // The header's refusal or the version 1.0 warning.
  std::vector<UserMessage> messages;
};

// Decides about each object once it has been read completely and appended; false drops it
// and ends the reading.
using KeepObject = std::function<bool(WebObj& entry, int objectNo)>;

// The one reader of site files, for opening and for importing. Checks the header, reads the
// SiteOptions line into `options` (what was read before an error stays there), and appends
// the objects to `objects` in file order. The object that ends the reading is dropped, so
// `objects` holds exactly the objects read completely and kept. `keep` is called object
// after object.
SiteRead ReadSite(const std::string& path, SiteSettings& options, ObjectList& objects,
                  const KeepObject& keep);

// Reads one object's lines in the current layout; a read error leaves RefName "FATAL:ERROR".
void ReadSiteObj(WebObj& obj, ItemReader& in);

// Reads one object's lines in the version 1.0 layout (no CrDate); a read error is thrown.
void ReadSiteObj100(WebObj& obj, ItemReader& in);

// Reads and checks the header line, adding the refusal or the version 1.0 warning to the
// messages. nullopt when the file is refused; ReadError when the header cannot be read or a
// version is not a number.
std::optional<SiteLayout> ReadSiteHeader(ItemReader& in, std::vector<UserMessage>& messages);

// Reads the SiteOptions line (eleven items, or seven in the version 1.0 layout) straight
// into the settings, the password item as it stands in the file.
void ReadSiteOptions(ItemReader& in, SiteLayout layout, SiteSettings& options);

}  // namespace tessarin
