#include "generate/page.h"

#include <sys/stat.h>

#include <memory>

#include "generate/renderpage.h"
#include "model/appstate.h"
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

PreparedFile WritePage(const AppState& state, const RenderedPage& page, PageDir& dir,
                       AtomicFile::Commits commits) {
  PreparedFile written;
  if (!page.Ok()) return written;
  const std::string root = ToNativePath(state.SiteOptions.SrcDir);
  const std::string& target = page.generatedPath;
  if (target.compare(0, root.size() + 1, root + "/") != 0) return written;
  std::string relativeDir;
  std::string name;
  SplitLastPart(target.substr(root.size() + 1), relativeDir, name);
  const std::string dirPath = root + "/" + relativeDir;
  if (dir.fd == nullptr || dir.path != dirPath || !StillLinked(dir.fd->Get())) {
    auto opened = std::make_shared<const UniqueFd>(OpenDirBeneath(root, relativeDir));
    if (!opened->IsOpen()) return written;
    dir.fd = std::move(opened);
    dir.path = dirPath;
  }
  written.dir = dir.fd;
  written.file = std::make_unique<AtomicFile>(written.dir->Get(), name, commits);
  written.file->Write(page.bytes);
  return written;
}

bool CommitPage(AppState& state, const RenderedPage& page, PreparedFile& written) {
  const bool ok = written.Ok() && written.file->Commit() == 0;
  written = PreparedFile();
  if (!ok) state.ui.MessageBox(PageFailureMessage(page.sourcePath, page.generatedPath), MsgStyle::Critical);
  return ok;
}

void RecordUses(AppState& state, const WebObj& obj, RenderedPage& page) {
  if (page.usesKnown) {
    state.Uses.Record(obj.RefName, page.uses);
  } else {
    state.Uses.Forget(obj.RefName);
  }
}

bool GeneratePage(AppState& state, WebObj& page, TokenReplacer& replacer, AtomicFile::Commits commits) {
  // A durable page made on its own is a batch of one: it is flushed before it is put in
  // place, and its directory is left to the next command that makes pages in bulk to sweep,
  // as a sweep after every page costs the folder's size each.
  RenderedPage rendered = RenderPage(state, page, replacer);
  PageDir dir;
  PreparedFile written = WritePage(state, rendered, dir, AtomicFile::Commits::InBatch);
  if (written.Ok() && commits == AtomicFile::Commits::Durable)
    AtomicFile::FlushTogether({written.file.get()});
  if (!CommitPage(state, rendered, written)) return false;
  RecordUses(state, page, rendered);
  return true;
}

}  // namespace tessarin
