#include "edit/search.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "edit/linereplace.h"
#include "model/appstate.h"
#include "model/siteops.h"
#include "model/typetable.h"
#include "platform/atomicfile.h"
#include "platform/beneath.h"
#include "platform/filebytes.h"
#include "platform/paths.h"

namespace tessarin {
namespace {

// A file of the run put in place only once its bytes are on the disk; the sweep for stale
// temporaries is left to the end of the run, which makes it once per directory.
int CommitDurably(AtomicFile& file) {
  AtomicFile::FlushTogether({&file});
  return file.Commit();
}

// Reads a searched file whole; false when it is not a regular file inside SrcDir or
// cannot be read.
bool ReadSearchedFile(const std::string& filename, const std::string& path, std::string& contents) {
  // Tested from left to right: a name that leads out of SrcDir is turned down before its path is
  // looked at, and only a regular file is read.
  return StaysInside(filename) && IsRegularFile(path) && ReadWholeFile(path, contents);
}

bool IsLinkAt(int dirFd, const std::string& name) {
  struct stat info {};
  return fstatat(dirFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(info.st_mode);
}

// Lets Cancel act after an object; true when the run goes on.
bool GoOn(AppState& state) {
  state.ui.DoEvents();
  return !state.fCancel;
}

void FinishSearch(AppState& state) {
  state.ui.CloseProgress();
  state.ui.SetBusy(false);
}

}  // namespace

std::string ReplacedText(int NoOfReplaced, int NoOfFilesChanged) {
  return "Replaced " + std::to_string(NoOfReplaced) + " occurences in " + std::to_string(NoOfFilesChanged) +
         " files";
}

bool IsSearched(const AppState& state, const WebObj& item) {
  return !item.Filename.empty() && item.ObjType != "Folder" &&
         !GetType(state.TypeTable, item.ObjType)->fBinary;
}

int FindFile(AppState& state, const WebObj& item, const std::string& sFind) {
  const std::string path = JoinNativePath(state.SiteOptions.SrcDir, item.Filename);
  std::string contents;
  if (!ReadSearchedFile(item.Filename, path, contents)) {
    state.ui.MessageBox("Could not open " + path + ". Check that this file exists", MsgStyle::Exclamation);
    return 0;
  }
  // A 0 from here and the 0 for an unreadable file look alike to FindNext, which goes on to the
  // next object in both cases.
  return FirstLineContaining(contents, sFind);
}

std::optional<FoundText> FindNext(AppState& state, const std::string& sFind, int& FindPos, bool progress) {
  if (sFind.empty()) return std::nullopt;
  const int count = state.SiteObjects.NoOfObjects();
  // Declared outside the loop because its last value goes into FindPos. With 5 objects and FindPos
  // 2 the search starts at 3; a cancel after object 3 leaves 3, so the next press starts at 4,
  // while running out of objects leaves 6.
  int k = FindPos + 1;
  for (; k <= count; ++k) {
    const WebObj& item = state.SiteObjects.Item(k);
    if (IsSearched(state, item)) {
      if (progress) state.ui.ProgressText("Searching " + item.Filename);
      if (const int line = FindFile(state, item, sFind); line > 0) {
        FindPos = k;
        return FoundText{k, item.RefName, item.Filename, line};
      }
    }
    // Reached for objects that are not searched too, so Cancel also works in a long row of folders
    // or binary files.
    if (!GoOn(state)) break;
  }
  FindPos = k;
  return std::nullopt;
}

void ShowChildrenOfParent(AppState& state, const std::string& Parent) {
  std::set<std::string> passed;
  std::string ref = Parent;
  // A hand-edited site can hold a loop of first parents.
  while (passed.insert(ref).second) {
    auto obj = GetObj(state, ref);
    obj->fShowChildren = true;
    if (obj->NoOfParents() == 0) return;
    ref = obj->GetParent(1);
  }
}

ReplaceRun::ReplaceRun(AppState& state, std::string sFind, std::string sReplace, bool dryRun)
    : state_(state), sFind_(std::move(sFind)), sReplace_(std::move(sReplace)), dryRun_(dryRun) {}

void ReplaceRun::ReplaceFile(const WebObj& item) {
  if (sFind_.empty() || !IsSearched(state_, item)) return;
  const std::string path = JoinNativePath(state_.SiteOptions.SrcDir, item.Filename);
  FileIdentity identity;
  if (GetFileIdentity(path, identity) && !done_.insert(identity).second) return;
  state_.ui.ProgressText("Searching " + item.Filename);

  // The file and its backup are written in its directory opened beneath SrcDir, through no
  // link on the way, and a link at either name is replaced, never written through: a source
  // tree from elsewhere cannot lead a write out of it.
  const std::string cannotOpen = "Could not open file " + path + ". Check that it exists";
  if (!StaysInside(item.Filename)) {
    state_.ui.MessageBox(cannotOpen);
    return;
  }
  std::string dir;
  std::string name;
  SplitLastPart(ToNativePath(item.Filename), dir, name);
  const UniqueFd dirFd = OpenDirBeneath(ToNativePath(state_.SiteOptions.SrcDir), dir);
  if (!dirFd.IsOpen()) {
    state_.ui.MessageBox(errno == ENOENT
                             ? cannotOpen
                             : "Could not replace in " + path +
                                   ": a folder on its path is a symbolic link or not a folder, and "
                                   "files are written only beneath the source directory");
    return;
  }
  struct stat page {};
  std::string contents;
  const UniqueFd pageFd(OpenRegularFileAt(dirFd.Get(), name, &page));
  if (!pageFd.IsOpen() || !ReadOpenFile(pageFd.Get(), static_cast<std::size_t>(page.st_size), contents)) {
    state_.ui.MessageBox(cannotOpen);
    return;
  }
  const ReplacedLines replaced = ReplaceFirstInEachLine(contents, sFind_, sReplace_);
  if (replaced.NoOfReplaced == 0) return;
  const std::string backupName = name + ".bak";
  ChangedFile file{item.Filename, replaced.NoOfReplaced, {}};
  const bool pageIsLink = IsLinkAt(dirFd.Get(), name);
  // A read-only file is not replaced (the safe writer refuses it): it gets no backup either,
  // which would keep its mode and stand in the way of later runs.
  if (!pageIsLink &&
      ((page.st_mode & 0222) == 0 || faccessat(dirFd.Get(), name.c_str(), W_OK, AT_EACCESS) != 0)) {
    state_.ui.MessageBox("Could not replace in " + path + ": the file is read-only");
    return;
  }
  if (pageIsLink) file.linksReplaced.push_back(item.Filename);
  if (IsLinkAt(dirFd.Get(), backupName)) file.linksReplaced.push_back(item.Filename + ".bak");
  if (!dryRun_) {
    // The old content is safe in the backup before the file itself is replaced; both keep
    // the mode of the file read.
    const mode_t mode = page.st_mode & 0777;
    AtomicFile backup(dirFd.Get(), backupName, AtomicFile::Commits::InBatch);
    backup.GiveMode(mode);
    backup.Write(contents);
    if (CommitDurably(backup) != 0) {
      state_.ui.MessageBox("Could not copy " + path + " to " + path + ".bak");
      return;
    }
    writtenDirs_.insert(dir);
    AtomicFile rewritten(dirFd.Get(), name, AtomicFile::Commits::InBatch);
    rewritten.GiveMode(mode);
    rewritten.Write(replaced.contents);
    if (CommitDurably(rewritten) != 0) {
      state_.ui.MessageBox(cannotOpen);
      return;
    }
    // The new content is a new file (inode) under the old name.
    if (GetFileIdentity(path, identity)) {
      done_.insert(identity);
      rewritten_.insert(identity);
    }
  }
  NoOfReplaced += replaced.NoOfReplaced;
  ++NoOfFilesChanged;
  changed.push_back(std::move(file));
}

void ReplaceRun::SweepWrittenDirectories() {
  for (const std::string& dir : writtenDirs_) {
    const UniqueFd dirFd = OpenDirBeneath(ToNativePath(state_.SiteOptions.SrcDir), dir);
    if (dirFd.IsOpen()) RemoveStaleTemporaries(dirFd.Get());
  }
  writtenDirs_.clear();
}

void ReplaceRun::StampChangedObjects() {
  if (rewritten_.empty()) return;
  const DateTime now = state_.Now();
  for (int k = 1; k <= state_.SiteObjects.NoOfObjects(); ++k) {
    WebObj& item = state_.SiteObjects.Item(k);
    FileIdentity identity;
    if (IsSearched(state_, item) && StaysInside(item.Filename) &&
        GetFileIdentity(JoinNativePath(state_.SiteOptions.SrcDir, item.Filename), identity) &&
        rewritten_.count(identity) != 0) {
      item.Updated = now;
    }
  }
}

void ReplaceInFiles(ReplaceRun& run, const std::vector<std::string>* selection) {
  AppState& state = run.State();
  if (selection == nullptr) {
    for (int k = 1; k <= state.SiteObjects.NoOfObjects(); ++k) {
      run.ReplaceFile(state.SiteObjects.Item(k));
      if (!GoOn(state)) break;
    }
  } else {
    for (const std::string& ref : *selection) {
      if (ref.empty()) continue;
      run.ReplaceFile(*GetObj(state, ref));
      if (!GoOn(state)) break;
    }
  }
  run.SweepWrittenDirectories();
  run.StampChangedObjects();
}

SearchOutcome SearchAndReplace(AppState& state, const SearchRequest& request, int& FindPos) {
  SearchOutcome outcome;
  if (request.sFind.empty()) return outcome;
  state.fCancel = false;
  state.ui.SetBusy(true);
  state.ui.ShowProgress(kSearchingCaption, state.fCancel);

  if (request.replaceMode) {
    // The next find after a replacement starts again at the first object.
    FindPos = 0;
    ReplaceRun run(state, request.sFind, request.sReplace);
    ReplaceInFiles(run, request.allFiles ? nullptr : &request.selection);
    outcome.NoOfReplaced = run.NoOfReplaced;
    outcome.NoOfFilesChanged = run.NoOfFilesChanged;
  } else {
    outcome.found = FindNext(state, request.sFind, FindPos);
    if (outcome.found) {
      const WebObj& item = state.SiteObjects.Item(outcome.found->index);
      // Starting at the parent leaves the found object's own fShowChildren as it was.
      if (item.NoOfParents() > 0) ShowChildrenOfParent(state, item.GetParent(1));
    }
  }

  // A cancelled run without a result ends here too, and so does a replacement whose writes all
  // failed; fSiteChanged is left alone.
  if (outcome.NoOfReplaced == 0 && !outcome.found) {
    FinishSearch(state);
    state.ui.MessageBox(kNothingFound, MsgStyle::Information);
    return outcome;
  }
  if (outcome.NoOfReplaced > 0) {
    state.ui.MessageBox(ReplacedText(outcome.NoOfReplaced, outcome.NoOfFilesChanged), MsgStyle::Information);
  }
  FinishSearch(state);
  state.fSiteChanged = true;
  return outcome;
}

}  // namespace tessarin
