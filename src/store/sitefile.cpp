#include "store/sitefile.h"

#include "model/textutil.h"
#include "platform/atomicfile.h"
#include "platform/filebytes.h"

namespace tessarin {
namespace {

constexpr const char* kFatalError = "FATAL:ERROR";

// The normal pointer returns before every message box.
void Tell(UiServices& ui, const std::string& text, MsgStyle style) {
  ui.SetBusy(false);
  ui.MessageBox(text, style);
}

void CleanQuotes(std::string& text) {
  if (text.find('"') != std::string::npos) text = ReplaceStr(text, "\"", "'");
}

void ReadObjectLines(WebObj& obj, ItemReader& in, SiteLayout layout) {
  obj.ObjType = in.ReadText();
  obj.Name = in.ReadText();
  obj.Filename = in.ReadText();
  obj.RefName = in.ReadText();
  obj.RefVal = in.ReadText();
  const long long children = in.ReadInteger();
  const long long parents = in.ReadInteger();
  const long long attribs = in.ReadInteger();
  obj.AttribExpr = in.ReadText();
  if (layout == SiteLayout::Current) obj.CrDate = in.ReadDate();
  obj.Updated = in.ReadDate();
  obj.AttrUpdated = in.ReadDate();
  obj.Generated = in.ReadDate();
  obj.Uploaded = in.ReadDate();
  obj.GenFileSize = static_cast<long>(in.ReadInteger());
  obj.InstanceOf = in.ReadText();
  if (obj.RefName.empty()) obj.RefName = "ERROR";

  // Collected first, so a long link list is checked for repeats in one pass; no room is
  // reserved from a count that a damaged file may overstate.
  std::vector<std::string> links;
  for (long long i = 0; i < children; ++i) links.push_back(in.ReadText());
  obj.AddChildren(links);
  links.clear();
  for (long long i = 0; i < parents; ++i) links.push_back(in.ReadText());
  obj.AddParents(links);
  for (long long i = 0; i < attribs; ++i) {
    std::string name = in.ReadText();
    obj.AddAttrib(name, in.ReadText());
  }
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
  out.Text(kProgramName).Integer(kMajorVersion).Integer(kMinorVersion).Integer(kRevision).EndLine();
  WriteSiteOptions(state.SiteOptions, out);
  for (int i = 1; i <= state.SiteObjects.NoOfObjects(); ++i) WriteObj(state.SiteObjects.Item(i), out);
  // Cleaning RefName may have changed names in place.
  state.SiteObjects.NamesChanged();
  out.Finish();
}

// Keeps the password in the store; false when it had to be kept and could not be.
bool KeepPassword(const SiteSettings& options, PasswordStore& passwords) {
  if (options.Password.empty()) {
    passwords.Remove(options.Machine, options.Username);
    return true;
  }
  return passwords.Store(options.Machine, options.Username, options.Password);
}

}  // namespace

void SiteInit(AppState& state) { state.SiteObjects.Init(); }

void WriteObj(WebObj& obj, ItemWriter& out) {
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
  for (const std::string& child : obj.Children()) out.Text(child).EndLine();
  for (const std::string& parent : obj.Parents()) out.Text(parent).EndLine();
  for (int i = 1; i <= obj.NoOfAttribs(); ++i) {
    out.Text(obj.GetAttrib(i)).Text(obj.GetAttribValue(i)).EndLine();
  }
}

void ReadSiteObj(WebObj& obj, ItemReader& in) {
  try {
    ReadObjectLines(obj, in, SiteLayout::Current);
  } catch (const ReadError&) {
    obj.RefName = kFatalError;
  }
}

void ReadSiteObj100(WebObj& obj, ItemReader& in) { ReadObjectLines(obj, in, SiteLayout::Version10); }

std::optional<SiteLayout> ReadSiteHeader(ItemReader& in, UiServices& ui) {
  const std::string program = in.ReadText();
  const std::string major = in.ReadText();
  const std::string minor = in.ReadText();
  const std::string revision = in.ReadText();
  if (program != kProgramName) {
    Tell(ui, std::string("This is not a valid ") + kProgramName + " file", MsgStyle::Exclamation);
    return std::nullopt;
  }
  long long majorNumber = 0;
  long long minorNumber = 0;
  if (!ParseInteger(major, majorNumber) || !ParseInteger(minor, minorNumber)) {
    throw ReadError("a version that is not a number");
  }
  if (majorNumber > kMajorVersion || minorNumber > kMinorVersion) {
    Tell(ui,
         "This is a " + program + " version " + major + "." + minor + "." + revision +
             " file. I can't open it",
         MsgStyle::Exclamation);
    return std::nullopt;
  }
  if (majorNumber == 1 && minorNumber == 0) {
    Tell(ui,
         "This is a " + program +
             " version 1.0 file. When you save this file, you will no longer be able to open it in " +
             program + "1.0",
         MsgStyle::Exclamation);
    ui.SetBusy(true);
    return SiteLayout::Version10;
  }
  return SiteLayout::Current;
}

void ReadSiteOptions(ItemReader& in, SiteLayout layout, SiteSettings& options) {
  options.TargetDir = in.ReadText();
  options.SrcDir = in.ReadText();
  options.BaseUrl = in.ReadText();
  if (layout == SiteLayout::Current) {
    options.NewToken = in.ReadText();
    options.UpdatedToken = in.ReadText();
    options.NewDays = in.ReadInt();
    options.UpdatedDays = in.ReadInt();
  }
  options.fFtp = in.ReadBool();
  options.Username = in.ReadText();
  options.Password = in.ReadText();
  options.Machine = in.ReadText();
}

OpenOutcome OpenFile(AppState& state, const std::string& path, PasswordStore& passwords) {
  UiServices& ui = state.ui;
  ui.SetBusy(true);
  const int objectsOnEntry = state.SiteObjects.NoOfObjects();
  std::string contents;
  try {
    if (!ReadWholeFile(path, contents)) throw ReadError("cannot open the file");
    ItemReader in(std::move(contents));
    const std::optional<SiteLayout> layout = ReadSiteHeader(in, ui);
    if (!layout) return OpenOutcome::Refused;

    SiteSettings& options = state.SiteOptions;
    ReadSiteOptions(in, *layout, options);
    if (options.Password.empty()) {
      options.Password = passwords.Lookup(options.Machine, options.Username).value_or("");
    }

    for (int k = 1; !in.AtEnd(); ++k) {
      WebObj& obj = state.SiteObjects.AppendFresh();
      if (*layout == SiteLayout::Current) {
        ReadSiteObj(obj, in);
      } else {
        ReadSiteObj100(obj, in);
      }
      if (obj.RefName == kFatalError) {
        state.SiteObjects.Truncate(objectsOnEntry + k - 1);
        Tell(ui,
             "Error reading file. The line(s) associated with object no " + std::to_string(k) +
                 " may be corrupt. The rest of the file cannot be loaded",
             MsgStyle::Plain);
        return OpenOutcome::PartlyLoaded;
      }
    }
  } catch (const ReadError&) {
    state.SiteObjects.Truncate(objectsOnEntry);
    Tell(ui, path + " is not a valid site file.", MsgStyle::Plain);
    return OpenOutcome::Unreadable;
  }
  ui.SetBusy(false);
  return OpenOutcome::Loaded;
}

std::string SiteText(AppState& state) {
  ItemWriter out;
  WriteSite(state, out);
  return out.TakeContents();
}

SaveOutcome CloseFile(AppState& state, const std::string& path, PasswordStore& passwords) {
  UiServices& ui = state.ui;
  ui.SetBusy(true);
  AtomicFile file(path);
  ItemWriter out([&file](std::string_view piece) { file.Write(piece); });
  WriteSite(state, out);
  const int error = file.Commit();
  if (error != 0) {
    Tell(ui, "Error occurred while trying to save file, please retry." + std::to_string(error),
         MsgStyle::Exclamation);
    return SaveOutcome::Failed;
  }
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
