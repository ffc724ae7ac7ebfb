#include "ui/main/siteimport.h"

#include <algorithm>
#include <cerrno>

#include "model/siteops.h"
#include "platform/atomicfile.h"
#include "platform/filebytes.h"
#include "store/sitefile.h"

namespace tessarin {
namespace {

// The error numbers of the "Not a valid site file" message when the system gives none.
constexpr int kBadHeaderItem = 13;
constexpr int kCannotOpen = 53;

void Tell(AppState& state, const std::string& text) {
  state.ui.SetBusy(false);
  state.ui.MessageBox(text, MsgStyle::Plain);
}

// Reads the objects after the header into the site until the file ends, an object is
// damaged, or a clashing name gets no replacement.
void ReadObjects(AppState& state, ItemReader& in, SiteLayout layout) {
  ObjectList& objects = state.SiteObjects;
  for (int n = 1; !in.AtEnd(); ++n) {
    WebObj& entry = objects.AppendFresh();
    if (layout == SiteLayout::Current) {
      ReadSiteObj(entry, in);
    } else {
      ReadSiteObj100(entry, in);
    }
    if (entry.RefName == "FATAL:ERROR") {
      objects.Truncate(objects.NoOfObjects() - 1);
      Tell(state, "Error reading file. The line(s) associated with object no " + std::to_string(n) +
                      " may be corrupt. The rest of the file cannot be loaded");
      return;
    }
    objects.NamesChanged();
    if (FindObjIndex(state, entry.RefName) != objects.NoOfObjects()) {
      state.ui.SetBusy(false);
      const std::string answer =
          AskNewRef(state, entry.RefName, "Imported reference is not unique, please enter a new reference");
      if (answer.empty()) {
        objects.Truncate(objects.NoOfObjects() - 1);
        return;
      }
      entry.RefName = answer;
      objects.NamesChanged();
      state.ui.SetBusy(true);
    }
  }
}

}  // namespace

void ImportFile(AppState& state, const std::string& path) {
  ObjectList& objects = state.SiteObjects;
  const int before = objects.NoOfObjects();
  state.ui.SetBusy(true);
  std::string contents;
  errno = 0;
  if (!ReadWholeFile(path, contents)) {
    Tell(state, "Not a valid site file" + std::to_string(errno != 0 ? errno : kCannotOpen));
    return;
  }
  ItemReader in(std::move(contents));
  std::optional<SiteLayout> layout;
  try {
    layout = ReadSiteHeader(in, state.ui);
  } catch (const ReadError&) {
    Tell(state, "Not a valid site file" + std::to_string(kBadHeaderItem));
    return;
  }
  if (!layout) {
    state.ui.SetBusy(false);
    return;
  }
  try {
    SiteSettings ignored;
    ReadSiteOptions(in, *layout, ignored);
    ReadObjects(state, in, *layout);
  } catch (const ReadError&) {
    // The entry being read is dropped; the objects imported before it stay.
    objects.Truncate(std::max(before, objects.NoOfObjects() - 1));
    Tell(state, "Error on line 2 reading " + path + ". This line may be corrupt.");
  }
  state.ui.SetBusy(false);
  if (objects.NoOfObjects() > before) state.fSiteChanged = true;
}

}  // namespace tessarin
