#include "generate/page.h"

#include <sys/stat.h>
#include <unistd.h>

#include <memory>

#include "generate/renderpage.h"
#include "model/appstate.h"
#include "model/webobj.h"
#include "platform/atomicfile.h"
#include "platform/beneath.h"
#include "platform/filebytes.h"
#include "platform/paths.h"

namespace tessarin {
namespace {

// Whether an open directory still has a name: one that a step removed (a generator program
// making the folder afresh, say) is opened again by its path.
bool StillLinked(int dirFd) {
  struct stat info {};
  return fstat(dirFd, &info) == 0 && info.st_nlink > 0;
}

}  // namespace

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

  std::string& bytes = buffers.output;
  bytes.clear();
  if (!RenderPageText(state, page, sourcePath, buffers.source, replacer, bytes)) return prepared;
  auto out = std::make_unique<AtomicFile>(prepared.dir->Get(), name, commits);
  out->Write(bytes);
  prepared.file = std::move(out);
  return prepared;
}

bool CommitPage(AppState& state, const std::string& sourcePath, const std::string& generatedPath,
                PreparedFile& prepared) {
  if (!prepared.Ok() || prepared.file->Commit() != 0) {
    state.ui.MessageBox(PageFailureMessage(sourcePath, generatedPath), MsgStyle::Critical);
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
