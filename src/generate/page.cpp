#include "generate/page.h"

#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <memory>

#include "generate/textfile.h"
#include "generate/tokenreplacer.h"
#include "model/appstate.h"
#include "model/textutil.h"
#include "model/webobj.h"
#include "platform/atomicfile.h"
#include "platform/beneath.h"
#include "platform/filebytes.h"
#include "platform/paths.h"

namespace tessarin {
namespace {

// Written lines are collected and handed to the file in blocks of this size.
constexpr std::size_t kWriteBlock = std::size_t{1} << 20;

// Whether an open directory still has a name: one that a step removed (a generator program
// making the folder afresh, say) is opened again by its path.
bool StillLinked(int dirFd) {
  struct stat info {};
  return fstat(dirFd, &info) == 0 && info.st_nlink > 0;
}

// The %date% text, made again only when the clock has moved since the last page.
const std::string& PageDateText(const AppState& state, PageBuffers& buffers) {
  const DateTime now = state.Now();
  if (buffers.dateText.empty() || buffers.dateStamp != now) {
    buffers.dateText = DateText(now);
    buffers.dateStamp = now;
  }
  return buffers.dateText;
}

// Fills the page's own fields into a line whose tokens are done.
void FillPageFields(const AppState& state, const WebObj& page, const std::string& sourcePath,
                    PageBuffers& buffers, std::string& line) {
  // Every field starts with "%": a line without one has nothing to fill.
  if (line.find('%') == std::string::npos) return;
  for (int i = 1; i <= page.NoOfAttribs(); ++i) {
    line = ReplaceStr(line, "%" + page.GetAttrib(i) + "%", page.GetAttribValue(i));
  }
  line = ReplaceStr(line, "%file%", sourcePath);
  line = ReplaceStr(line, "%desc%", page.Name);
  if (line.find("%date%") != std::string::npos)
    line = ReplaceStr(line, "%date%", PageDateText(state, buffers));
}

}  // namespace

std::string DateText(DateTime stamp) {
  const std::time_t moment = ToTimeT(stamp);
  std::tm parts{};
  localtime_r(&moment, &parts);
  char text[128];
  const std::size_t length = std::strftime(text, sizeof text, "%c", &parts);
  return std::string(text, length);
}

PreparedFile PreparePage(const AppState& state, const std::string& sourcePath,
                         const std::string& generatedPath, WebObj& page, TokenReplacer& replacer,
                         PageBuffers& buffers, AtomicFile::Commits commits, OpenSource source) {
  // The page is written inside the source directory only, through no link on the way, and
  // replaces the old generated file only once it is complete: a failure keeps the old one.
  PreparedFile prepared;
  const std::string root = ToNativePath(state.SiteOptions.SrcDir);
  if (generatedPath.compare(0, root.size() + 1, root + "/") != 0) return prepared;
  std::string dir;
  std::string name;
  SplitLastPart(generatedPath.substr(root.size() + 1), dir, name);
  const std::string dirPath = root + "/" + dir;
  if (buffers.dir == nullptr || buffers.dirPath != dirPath || !StillLinked(buffers.dir->Get())) {
    auto opened = std::make_shared<const UniqueFd>(OpenDirBeneath(root, dir));
    if (!opened->IsOpen()) return prepared;
    buffers.dir = std::move(opened);
    buffers.dirPath = dirPath;
  }
  prepared.dir = buffers.dir;
  const bool sourceRead = source.fd >= 0 ? ReadOpenFile(source.fd, source.size, buffers.source)
                                         : ReadWholeFile(sourcePath, buffers.source);
  if (!sourceRead) return prepared;

  auto out = std::make_unique<AtomicFile>(prepared.dir->Get(), name, commits);
  replacer.BeginPage(page, GetFileDir(page.Filename));
  std::string& pending = buffers.output;
  pending.clear();
  bool ok = true;
  ForEachLine(buffers.source, [&](std::string_view text) {
    if (!ok) return;
    std::string& line = buffers.line;
    line.assign(text);
    ok = replacer.ReplaceTokens(line);
    if (!ok) return;
    FillPageFields(state, page, sourcePath, buffers, line);
    pending += line;
    pending += "\r\n";
    // A usual page goes to the file in one write; a huge one in blocks.
    if (pending.size() >= kWriteBlock) {
      out->Write(pending);
      pending.clear();
    }
  });
  if (!ok) return prepared;
  out->Write(pending);
  prepared.file = std::move(out);
  return prepared;
}

bool CommitPage(AppState& state, const std::string& sourcePath, const std::string& generatedPath,
                PreparedFile& prepared) {
  if (!prepared.Ok() || prepared.file->Commit() != 0) {
    state.ui.MessageBox(
        "An error occured trying to make " + generatedPath + ". Check that " + sourcePath + " exists.",
        MsgStyle::Critical);
    return false;
  }
  return true;
}

bool GeneratePage(AppState& state, const std::string& sourcePath, const std::string& generatedPath,
                  WebObj& page, TokenReplacer& replacer) {
  PageBuffers buffers;
  // A page made on its own (as by installation's automatic generation) is a batch of one: it
  // is flushed before it is put in place, and its directory is left to the next command that
  // makes pages in bulk to sweep, as a sweep after every page costs the folder's size each.
  PreparedFile prepared =
      PreparePage(state, sourcePath, generatedPath, page, replacer, buffers, AtomicFile::Commits::InBatch);
  if (prepared.Ok()) AtomicFile::FlushTogether({prepared.file.get()});
  return CommitPage(state, sourcePath, generatedPath, prepared);
}

}  // namespace tessarin
