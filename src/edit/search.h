#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/fileinfo.h"

namespace tessarin {

class AppState;
class WebObj;

// Caption of the progress window while searching.
inline constexpr char kSearchingCaption[] = "Tessarin - Searching";
inline constexpr char kNothingFound[] = "Not files contain pattern";

// What a replacement run reports: "Replaced N occurences in M files".
std::string ReplacedText(int NoOfReplaced, int NoOfFilesChanged);

// Whether a search reads the object's file at all: it has a file name, is not a folder
// and its type is not binary.
bool IsSearched(const AppState& state, const WebObj& item);

// Find: the number of the first line of the object's file that contains sFind, or 0. A
// file that cannot be read, or whose name leads out of SrcDir, is reported and gives 0.
int FindFile(AppState& state, const WebObj& item, const std::string& sFind);

// Where a find stopped.
struct FoundText {
  int index = 0;  // in SiteObjects
  std::string RefName;
  std::string Filename;
  int line = 0;
};

// One press of Find or Next: searches the objects after FindPos in site order, letting
// pending events run after each, and stops at the first whose file contains sFind, or
// when Cancel was pressed. FindPos becomes the index where it stopped: the object found,
// or one past the last object searched. With `progress` each file is named in the
// progress window. An empty sFind finds nothing and leaves FindPos alone.
std::optional<FoundText> FindNext(AppState& state, const std::string& sFind, int& FindPos,
                                  bool progress = true);

// Expands the object named Parent and then each first parent above it, so that an object
// below them is drawn. Stops at an object without parents, or where the chain comes back
// to an object it has passed.
void ShowChildrenOfParent(AppState& state, const std::string& Parent);

// A file that a replacement changes (or, in a dry run, would change).
struct ChangedFile {
  std::string Filename;
  int lines = 0;
  // The names (the file's, its backup's) at which a symbolic link stands: the link is
  // replaced by a regular file, and what it leads to is left alone.
  std::vector<std::string> linksReplaced;
};

// One run of Search and Replace. Each distinct file (device and inode) is processed once
// per run, however many objects or rows lead to it.
class ReplaceRun {
 public:
  // sFind must not be empty. A dry run reads and counts but writes nothing.
  ReplaceRun(AppState& state, std::string sFind, std::string sReplace, bool dryRun = false);

  // Replaces the first occurrence of sFind in each line of the object's file and writes
  // the file with CR LF line ends, after its old content went to the file + ".bak"; when
  // the backup cannot be written the file is not touched. A file without an occurrence
  // is not touched at all. Both are written in the file's directory opened beneath SrcDir
  // without following a link (a file in a linked folder is refused), and a link at either
  // name is replaced by a regular file; both get the mode of the file read. Failures are
  // reported; the run goes on.
  void ReplaceFile(const WebObj& item);
  AppState& State() const { return state_; }

  // Sets every object whose file this run rewrote as updated now, as Edit does: a page
  // whose source changed is due again. Objects that share a rewritten file count too.
  void StampChangedObjects();

  // Removes the temporaries that killed saves left in the directories this run wrote in,
  // once per directory rather than once per file.
  void SweepWrittenDirectories();

  int NoOfReplaced = 0;      // lines changed in files that were written
  int NoOfFilesChanged = 0;  // files written
  std::vector<ChangedFile> changed;

 private:
  AppState& state_;
  std::string sFind_;
  std::string sReplace_;
  bool dryRun_;
  std::set<FileIdentity> done_;
  std::set<FileIdentity> rewritten_;
  std::set<std::string> writtenDirs_;  // beneath SrcDir, native
};

// Replaces in the files of every object (selection null: "All Files") or of the objects
// named by the selection, in order, letting pending events run after each object and
// stopping when Cancel was pressed, then stamps the objects whose files changed. Progress
// texts name each file.
void ReplaceInFiles(ReplaceRun& run, const std::vector<std::string>* selection);

// What the search dialog asks for with one press of its button.
struct SearchRequest {
  std::string sFind;
  std::string sReplace;
  bool replaceMode = false;
  bool allFiles = true;                // replace mode only; find always searches all files
  std::vector<std::string> selection;  // the selected rows' names, when not allFiles
};

struct SearchOutcome {
  std::optional<FoundText> found;  // find mode
  int NoOfReplaced = 0;
  int NoOfFilesChanged = 0;
};

// One run of the search dialog's button: shows the progress window and the busy pointer,
// finds (from FindPos on) or replaces (setting FindPos back to 0), expands the first-parent chain
// above a found object, tells what came of it ("Not files contain pattern", or how many
// occurrences were replaced) and, when something was found or replaced, marks the site
// changed. The caller redraws the grid and shows the found object. An empty sFind does
// nothing at all.
SearchOutcome SearchAndReplace(AppState& state, const SearchRequest& request, int& FindPos);

}  // namespace tessarin
