#include "store/sitereader.h"

#include <cerrno>
#include <cstddef>
#include <optional>

#include "platform/beneath.h"
#include "platform/filebytes.h"

namespace tessarin {
namespace {

// The RefName that marks an object whose read failed. A file may carry it too (an object
// saved after a failed read); such an object ends the reading the same way.

// How much of a site file is read at a time.
constexpr std::size_t kSiteReadPiece = std::size_t{256} << 10;

// `links` is room for an object's link names, reused from one object to the next.
void ReadObjectLines(WebObj& obj, ItemReader& in, SiteLayout layout, std::vector<std::string>& links) {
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
  links.clear();
  for (long long i = 0; i < children; ++i) links.push_back(in.ReadText());
  obj.TakeChildren(links);
  links.clear();
  for (long long i = 0; i < parents; ++i) links.push_back(in.ReadText());
  obj.TakeParents(links);
  for (long long i = 0; i < attribs; ++i) {
    std::string name = in.ReadText();
    obj.AddAttrib(std::move(name), in.ReadText());
  }
}

// The object loop. A read error in a current-layout object damages only that object; in a
// version 1.0 file it is thrown on as a broken line.
void ReadObjects(ItemReader& in, SiteRead& read, ObjectList& objects, const KeepObject& keep) {
  std::vector<std::string> links;
  for (int n = 1; !in.AtEnd(); ++n) {
    read.objectNo = n;
    WebObj& entry = objects.AppendFresh();
    bool damaged = false;
    try {
      ReadObjectLines(entry, in, read.layout, links);
    } catch (const ReadError&) {
      if (read.layout == SiteLayout::Version10) {
        objects.Truncate(objects.NoOfObjects() - 1);
        throw;
      }
      damaged = true;
    }
    if (damaged || entry.RefName == kDamagedRefName) {
      objects.Truncate(objects.NoOfObjects() - 1);
      read.end = SiteReadEnd::Damaged;
      return;
    }
    if (!keep(entry, n)) {
      objects.Truncate(objects.NoOfObjects() - 1);
      read.end = SiteReadEnd::Declined;
      return;
    }
  }
  read.objectNo = 0;
  read.end = SiteReadEnd::Finished;
}

}  // namespace

void ShowMessages(UiServices& ui, const std::vector<UserMessage>& messages) {
  for (const UserMessage& message : messages) ui.MessageBox(message.text, message.style);
}

void ReadSiteObj(WebObj& obj, ItemReader& in) {
  std::vector<std::string> links;
  try {
    ReadObjectLines(obj, in, SiteLayout::Current, links);
  } catch (const ReadError&) {
    obj.RefName = kDamagedRefName;
  }
}

void ReadSiteObj100(WebObj& obj, ItemReader& in) {
  std::vector<std::string> links;
  ReadObjectLines(obj, in, SiteLayout::Version10, links);
}

std::optional<SiteLayout> ReadSiteHeader(ItemReader& in, std::vector<UserMessage>& messages) {
  const std::string program = in.ReadText();
  const std::string major = in.ReadText();
  const std::string minor = in.ReadText();
  const std::string revision = in.ReadText();
  if (program != kProgramName) {
    messages.push_back({std::string("This is not a valid ") + kProgramName + " file", MsgStyle::Exclamation});
    return std::nullopt;
  }
  long long majorNumber = 0;
  long long minorNumber = 0;
  if (!ParseInteger(major, majorNumber) || !ParseInteger(minor, minorNumber)) {
    throw ReadError("a version that is not a number");
  }
  if (majorNumber > kMajorVersion || minorNumber > kMinorVersion) {
    messages.push_back({"This is a " + program + " version " + major + "." + minor + "." + revision +
                            " file. I can't open it",
                        MsgStyle::Exclamation});
    return std::nullopt;
  }
  if (majorNumber == 1 && minorNumber == 0) {
    messages.push_back(
        {"This is a " + program +
             " version 1.0 file. When you save this file, you will no longer be able to open it in " +
             program + "1.0",
         MsgStyle::Exclamation});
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

namespace {

// The header, the options line and the objects.
void ReadSiteItems(ItemReader& in, SiteRead& read, SiteSettings& options, ObjectList& objects,
                   const KeepObject& keep) {
  try {
    const std::optional<SiteLayout> layout = ReadSiteHeader(in, read.messages);
    if (!layout) {
      read.end = SiteReadEnd::Refused;
      return;
    }
    read.layout = *layout;
  } catch (const ReadError&) {
    read.end = SiteReadEnd::BadHeader;
    return;
  }
  try {
    ReadSiteOptions(in, read.layout, options);
    ReadObjects(in, read, objects, keep);
  } catch (const ReadError&) {
    read.end = SiteReadEnd::BrokenLine;
  }
}

}  // namespace

SiteRead ReadSite(const std::string& path, SiteSettings& options, ObjectList& objects,
                  const KeepObject& keep) {
  SiteRead read;
  errno = 0;
  const UniqueFd file(OpenRegularFile(path));
  if (!file.IsOpen()) {
    read.end = SiteReadEnd::CannotOpen;
    read.error = errno;
    return read;
  }
  // A piece at a time: the whole file in memory beside its objects would be memory touched
  // only to be thrown away.
  ItemReader in(file.Get(), kSiteReadPiece);
  const SiteSettings optionsBefore = options;
  const int objectsBefore = objects.NoOfObjects();
  ReadSiteItems(in, read, options, objects, keep);
  if (in.ReadFailure() != 0) {
    // A file that could not be read to its end reads as one that could not be opened: what
    // was taken from it goes again.
    options = optionsBefore;
    objects.Truncate(objectsBefore);
    read = SiteRead();
    read.end = SiteReadEnd::CannotOpen;
    read.error = in.ReadFailure();
  }
  return read;
}

}  // namespace tessarin
