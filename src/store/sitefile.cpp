/*
 * Loads a site into the program's state and saves it again, with its companions: the extras file,
 * the page uses and the password in the store. OpenFile reads the site file first, because its
 * outcome decides whether the companions are read, and its options name the password's key.
 * CloseFile writes the site file first and stops at the first failure of that or of the extras;
 * page uses and password come after and cannot fail the save. Making the text changes the objects,
 * since WriteObj replaces double quotes in them.
 */
#include "store/sitefile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "model/textutil.h"
#include "platform/atomicfile.h"
#include "platform/filebytes.h"
#include "store/siteextras.h"

namespace tessarin {
namespace {

// The normal pointer returns before every message box.
void Tell(UiServices& ui, const std::string& text, MsgStyle style) {
  ui.SetBusy(false);
  ui.MessageBox(text, style);
}

// Why a save failed, in words, after the error's number: the number alone tells a user nothing.
std::string SaveFailureReason(int error, const std::string& path) {
  const std::size_t slash = path.rfind('/');
  // The folder part for the messages: "a.site" gives ".", "/a.site" gives "/", and
  // "/home/x/a.site" gives "/home/x".
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  switch (error) {
    case EACCES:
    case EPERM: {
      struct stat info {};
      // The same error can come from the file or from its folder. The file is blamed only if it
      // exists as a regular file and either has no write bit for anyone (mode & 0222 is 0, as with
      // 0444) or is not writable for this user; otherwise the folder is.
      if (stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
          ((info.st_mode & 0222) == 0 || access(path.c_str(), W_OK) != 0)) {
        return "the file " + path + " is read-only";
      }
      return "you may not write in the folder " + folder;
    }
    case ENOENT:
    case ENOTDIR:
      return "the folder " + folder + " does not exist";
    case ENOSPC:
    case EDQUOT:
      return "there is no room left on the disk";
    case EFBIG:
      return "the file would be larger than this system allows";
    case EROFS:
      return "the disk holding " + folder + " is read-only";
    default:
      return std::strerror(error);
  }
}

void CleanQuotes(std::string& text) {
  if (text.find('"') != std::string::npos) text = ReplaceStr(text, "\"", "'");
}

void WriteSiteOptions(const SiteSettings& options, ItemWriter& out) {
  // The password never goes into the file; its item keeps its place, empty.
  out.Text(options.TargetDir)
      .Text(options.SrcDir)
      .Text(options.BaseUrl)
      .Text(options.NewToken)
      .Text(options.UpdatedToken)
      .Integer(options.NewDays)
      .Integer(options.UpdatedDays)
      .Bool(options.fFtp)
      .Text(options.Username)
      .Text("")
      .Text(options.Machine)
      .EndLine();
}

void WriteSite(AppState& state, ItemWriter& out) {
  // The program name and version make the first line and the options the second; the objects
  // follow in list order, counted from 1.
  out.Text(kProgramName).Integer(kMajorVersion).Integer(kMinorVersion).Integer(kRevision).EndLine();
  WriteSiteOptions(state.SiteOptions, out);
  for (int i = 1; i <= state.SiteObjects.NoOfObjects(); ++i) WriteObj(state.SiteObjects.Item(i), out);
  // Cleaning RefName may have changed names in place.
  state.SiteObjects.NamesChanged();
}

// Keeps the password in the store; false when it had to be kept and could not be.
bool KeepPassword(const SiteSettings& options, PasswordStore& passwords) {
  // An empty password removes the stored one, or the next OpenFile would bring the old password
  // back. This counts as success because there was nothing to keep.
  if (options.Password.empty()) {
    passwords.Remove(options.Machine, options.Username);
    return true;
  }
  return passwords.Store(options.Machine, options.Username, options.Password);
}

// True when the SiteOptions line was read to its end.
bool OptionsComplete(const SiteRead& read) {
  switch (read.end) {
    case SiteReadEnd::Finished:
    case SiteReadEnd::Damaged:
    case SiteReadEnd::Declined:
      return true;
    case SiteReadEnd::BrokenLine:
      // A broken line with an object number above 0 lies among the objects, so the options line
      // before them was complete.
      return read.objectNo > 0;
    default:
      return false;
  }
}

}  // namespace

void SiteInit(AppState& state) {
  state.SiteObjects.Init();
  state.Uses.Clear();
}

void WriteObj(WebObj& obj, ItemWriter& out) {
  // Changed in the object and not only in the output, so the names in memory equal those in the
  // file.
  CleanQuotes(obj.Name);
  CleanQuotes(obj.RefName);
  CleanQuotes(obj.RefVal);
  CleanQuotes(obj.AttribExpr);
  out.Text(obj.ObjType)
      .Text(obj.Name)
      .Text(obj.Filename)
      .Text(obj.RefName)
      .Text(obj.RefVal)
      .Integer(obj.NoOfChildren())
      .Integer(obj.NoOfParents())
      .Integer(obj.NoOfAttribs())
      .Text(obj.AttribExpr)
      .Date(obj.CrDate)
      .Date(obj.Updated)
      .Date(obj.AttrUpdated)
      .Date(obj.Generated)
      .Date(obj.Uploaded)
      .Integer(obj.GenFileSize)
      .Text(obj.InstanceOf)
      .EndLine();
  // One line for each child, then parent, then attribute, in the order of the three counts written
  // above. With counts 2, 1 and 1, four lines follow the object's own line.
  for (const std::string& child : obj.Children()) out.Text(child).EndLine();
  for (const std::string& parent : obj.Parents()) out.Text(parent).EndLine();
  for (const detail::Attrib& attrib : obj.Attribs()) out.Text(attrib.name).Text(attrib.value).EndLine();
}

SiteReport OpenFile(AppState& state, const std::string& path, PasswordStore& passwords) {
  UiServices& ui = state.ui;
  ui.SetBusy(true);
  // Remembered so that a failed reading can drop just the objects it added.
  const int objectsOnEntry = state.SiteObjects.NoOfObjects();
  SiteSettings& options = state.SiteOptions;
  // The callback always returns true, so no object is turned down here.
  const SiteRead read = ReadSite(path, options, state.SiteObjects, [](const WebObj&, int) { return true; });
  SiteReport report;
  report.messages = read.messages;
  switch (read.end) {
    case SiteReadEnd::Finished:
      report.outcome = OpenOutcome::Loaded;
      break;
    case SiteReadEnd::Damaged:
      // The objects read before the damage stay in the list, and the number of the failing one
      // goes to the caller.
      report.outcome = OpenOutcome::PartlyLoaded;
      report.failedObject = read.objectNo;
      report.messages.push_back({"Error reading file. The line(s) associated with object no " +
                                     std::to_string(read.objectNo) +
                                     " may be corrupt. The rest of the file cannot be loaded",
                                 MsgStyle::Plain});
      break;
    case SiteReadEnd::Refused:
      report.outcome = OpenOutcome::Refused;
      break;
    default:
      // An unreadable file leaves no objects behind, unlike a damaged one. Options already read
      // are not put back.
      state.SiteObjects.Truncate(objectsOnEntry);
      report.outcome = OpenOutcome::Unreadable;
      report.messages.push_back({path + " is not a valid site file.", MsgStyle::Plain});
      break;
  }
  if (report.outcome == OpenOutcome::Loaded || report.outcome == OpenOutcome::PartlyLoaded) {
    ReadSiteExtras(path, options);
    ReadPageUses(path, state.Uses);
  }
  // Machine and Username are the key in the store, so the lookup has to wait until the options
  // line is known to be complete; with a half-read line it could fetch the password of another
  // entry.
  if (OptionsComplete(read)) {
    if (std::optional<std::string> kept = passwords.Lookup(options.Machine, options.Username)) {
      options.Password = std::move(*kept);
    }
  }
  ui.SetBusy(false);
  return report;
}

std::string SiteText(AppState& state) {
  ItemWriter out;
  WriteSite(state, out);
  return out.TakeContents();
}

bool SiteFileHolds(AppState& state, const std::string& path, const std::string& text) {
  std::string onDisk;
  std::string extras;
  ReadWholeFile(SiteExtrasPath(path), extras);
  // Both files are compared, because a changed check setting alters only the extras file while the
  // site's text stays equal.
  return ReadWholeFile(path, onDisk) && onDisk == text && extras == SiteExtrasText(state.SiteOptions);
}

SaveOutcome CloseFile(AppState& state, const std::string& path, PasswordStore& passwords) {
  return CloseFile(state, path, passwords, SiteText(state));
}

SaveOutcome CloseFile(AppState& state, const std::string& path, PasswordStore& passwords,
                      const std::string& text) {
  UiServices& ui = state.ui;
  ui.SetBusy(true);
  const int error = WriteWholeFile(path, text);
  if (error != 0) {
    // Tell also ends the busy pointer, so the early returns need no SetBusy(false) of their own.
    Tell(ui,
         "Error occurred while trying to save file, please retry." + std::to_string(error) + " (" +
             SaveFailureReason(error, path) + ")",
         MsgStyle::Exclamation);
    return SaveOutcome::Failed;
  }
  // The new site file is already in place here. A failure still returns Failed and leaves
  // fSiteChanged as it was, so a site marked as changed stays so.
  if (const int extrasError = WriteSiteExtras(path, state.SiteOptions); extrasError != 0) {
    Tell(ui,
         "Error occurred while trying to save " + SiteExtrasPath(path) + ", please retry." +
             std::to_string(extrasError),
         MsgStyle::Exclamation);
    return SaveOutcome::Failed;
  }
  // The record is never required: one that cannot be saved is removed, so that no older one
  // stands beside the site, and the next generation builds it again.
  if (WritePageUses(path, state.Uses) != 0) ::unlink(PageUsesPath(path).c_str());
  // Cleared before the password is dealt with: a store that refuses it brings a warning, but the
  // files are written and the result is still Saved.
  state.fSiteChanged = false;
  if (!KeepPassword(state.SiteOptions, passwords)) {
    Tell(ui,
         "The FTP password could not be kept in the desktop's password store, so it was not saved. "
         "Enter it again in the site options the next time you open this site.",
         MsgStyle::Exclamation);
  }
  ui.SetBusy(false);
  return SaveOutcome::Saved;
}

}  // namespace tessarin
