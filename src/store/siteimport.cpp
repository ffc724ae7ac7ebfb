/*
 * Appends another site file's objects by running the shared site reader straight over the open
 * site's object list. The reader hands over each object once it has been appended, and a name
 * already in use is settled at that moment through the caller's chooser. How the reading ended is
 * then turned into an outcome and messages, which go back in the report and are not shown here.
 */
#include "store/siteimport.h"

#include "model/siteops.h"

namespace tessarin {
namespace {

// The error numbers of the "Not a valid site file" message when the system gives none.
constexpr int kBadHeaderItem = 13;
constexpr int kCannotOpen = 53;

// A name that an earlier object has gets a new one; none stops the import.
bool GiveUniqueName(AppState& state, WebObj& entry, const NewRefChooser& chooseName) {
  // The entry already stands last in the list, so a search that ends at the last position has
  // found the entry itself and the name is free. With five objects before it the entry is number
  // 6; an answer of 3 means object 3 has the name.
  ObjectList& objects = state.SiteObjects;
  objects.NamesChanged();
  if (FindObjIndex(state, entry.RefName) == objects.NoOfObjects()) return true;
  // The busy state is lifted while the question is open. After an empty answer it stays off, and
  // ImportFile ends it again without harm to the order.
  state.ui.SetBusy(false);
  const std::string answer = chooseName(state, entry.RefName);
  if (answer.empty()) return false;
  // The answer is stored without a second search, so finding a free name is up to chooseName.
  entry.RefName = answer;
  objects.NamesChanged();
  state.ui.SetBusy(true);
  return true;
}

}  // namespace

std::string AskImportedRef(AppState& state, const std::string& ref) {
  return AskNewRef(state, ref, "Imported reference is not unique, please enter a new reference");
}

SiteReport ImportFile(AppState& state, const std::string& path, const NewRefChooser& chooseName) {
  ObjectList& objects = state.SiteObjects;
  const int before = objects.NoOfObjects();
  state.ui.SetBusy(true);
  // ReadSite needs somewhere to put the options line; a throwaway keeps the open site's own
  // options untouched.
  SiteSettings ignored;
  const SiteRead read = ReadSite(path, ignored, objects, [&state, &chooseName](WebObj& entry, int) {
    return GiveUniqueName(state, entry, chooseName);
  });
  SiteReport report;
  report.messages = read.messages;
  switch (read.end) {
    case SiteReadEnd::Finished:
      report.outcome = OpenOutcome::Loaded;
      break;
    case SiteReadEnd::Damaged:
      report.outcome = OpenOutcome::PartlyLoaded;
      report.failedObject = read.objectNo;
      report.messages.push_back({"Error reading file. The line(s) associated with object no " +
                                     std::to_string(read.objectNo) +
                                     " may be corrupt. The rest of the file cannot be loaded",
                                 MsgStyle::Plain});
      break;
    // No message is added: the user has just been asked for a name and gave none.
    case SiteReadEnd::Declined:
      report.outcome = OpenOutcome::Stopped;
      break;
    case SiteReadEnd::Refused:
      report.outcome = OpenOutcome::Refused;
      break;
    case SiteReadEnd::CannotOpen:
      report.outcome = OpenOutcome::Unreadable;
      report.messages.push_back(
          {"Not a valid site file" + std::to_string(read.error != 0 ? read.error : kCannotOpen),
           MsgStyle::Plain});
      break;
    case SiteReadEnd::BadHeader:
      report.outcome = OpenOutcome::Unreadable;
      report.messages.push_back({"Not a valid site file" + std::to_string(kBadHeaderItem), MsgStyle::Plain});
      break;
    // objectNo is still 0 when the options line broke. If object 4 of a version 1.0 file broke it
    // is 4, and three imported objects stay.
    case SiteReadEnd::BrokenLine:
      // The objects imported before the broken one stay.
      report.outcome = read.objectNo > 0 ? OpenOutcome::PartlyLoaded : OpenOutcome::Unreadable;
      report.failedObject = read.objectNo;
      report.messages.push_back(
          {"Error on line 2 reading " + path + ". This line may be corrupt.", MsgStyle::Plain});
      break;
  }
  state.ui.SetBusy(false);
  // The count decides, not the outcome, because a stopped or damaged import may have added objects
  // too. The flag is never cleared here, so earlier unsaved changes still count.
  if (objects.NoOfObjects() > before) state.fSiteChanged = true;
  return report;
}

}  // namespace tessarin
