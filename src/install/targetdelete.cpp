/*
 * Decides whether a deletion is too large, and deletes files beneath a site's target, in a folder
 * or by FTP. Both ways take names relative to the target, check each one before use, and
 * afterwards go through the folders above the deleted files, children before parents, leaving out
 * those the site installs. Neither calls DeleteRefusal, so a caller must apply the limit first.
 */
#include "install/targetdelete.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <set>
#include <system_error>

#include "install/ftprun.h"
#include "install/ftpwords.h"
#include "install/install.h"
#include "install/targetlisting.h"
#include "platform/paths.h"

namespace tessarin {

namespace fs = std::filesystem;

namespace {

// The folders above the names, deepest (longest) first.
std::set<std::string, std::greater<>> FoldersAbove(const std::vector<std::string>& names) {
  // std::greater puts a string before its own prefix, so "a/b" comes before "a" and a parent is
  // tried after its children. The set keeps one entry however many files share a folder.
  std::set<std::string, std::greater<>> folders;
  for (const std::string& name : names) {
    // The test for slash > 0 keeps slash - 1 from wrapping round.
    for (std::size_t slash = name.rfind('/'); slash != std::string::npos && slash > 0;
         slash = name.rfind('/', slash - 1)) {
      folders.insert(name.substr(0, slash));
    }
  }
  return folders;
}

}  // namespace

std::string DeleteRefusal(std::size_t toDelete, std::size_t onServer, std::optional<std::size_t> maxDelete) {
  const std::string confirm =
      " Nothing was deleted. To confirm, run again with --max-delete " + std::to_string(toDelete) + ".";
  if (maxDelete) {
    if (toDelete <= *maxDelete) return {};
    return "Deleting would remove " + std::to_string(toDelete) +
           " files at the target, more than --max-delete " + std::to_string(*maxDelete) + " allows." +
           confirm;
  }
  if (toDelete > kDefaultMaxDelete)
    return "Deleting would remove " + std::to_string(toDelete) + " files at the target, more than " +
           std::to_string(kDefaultMaxDelete) + "." + confirm;
  // Multiplied rather than divided to avoid rounding: of 100 files, 25 may go (100 > 100 fails)
  // and 26 may not (104 > 100).
  if (toDelete * 4 > onServer)
    return "Deleting would remove " + std::to_string(toDelete) + " of the " + std::to_string(onServer) +
           " files at the target, more than a quarter of them." + confirm;
  return {};
}

std::vector<FileResult> DeleteBeneathCopyTarget(const std::string& targetDir,
                                                const std::vector<std::string>& names,
                                                const std::unordered_set<std::string>& siteFolders) {
  std::vector<FileResult> results;
  std::vector<std::string> deleted;
  for (const std::string& name : names) {
    const std::string path = JoinNativePath(targetDir, name);
    struct stat info {};
    // lstat does not follow a link, so a name that is itself a link is no regular file and is left
    // alone; ResolvesInside covers links among the folders on the way.
    if (!IsSafeListedName(name) || lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) ||
        !ResolvesInside(targetDir, path)) {
      results.push_back({FileResult::Kind::Failed, path, 0, "not a file beneath the target; left alone"});
      continue;
    }
    std::error_code error;
    // remove gives false without an error when the file was no longer there, hence the two texts
    // below.
    if (!fs::remove(path, error)) {
      results.push_back({FileResult::Kind::Failed, path, 0, error ? error.message() : "already gone"});
      continue;
    }
    results.push_back({FileResult::Kind::Deleted, path, 0, {}});
    deleted.push_back(name);
  }
  for (const std::string& folder : FoldersAbove(deleted)) {
    if (siteFolders.count(folder) != 0) continue;
    const std::string path = JoinNativePath(targetDir, folder);
    struct stat info {};
    std::error_code error;
    // Only a real folder that is empty now; a folder holding anything stays.
    if (lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && fs::is_empty(path, error) && !error)
      fs::remove(path, error);
  }
  return results;
}

std::vector<FileResult> DeleteBeneathFtpTarget(AppState& state, const std::vector<std::string>& names,
                                               const std::unordered_set<std::string>& siteFolders) {
  const std::string root = RemoteRoot(state.SiteOptions);
  const auto remote = [&root](const std::string& name) {
    return root == "/" ? "/" + name : root + "/" + name;
  };
  std::vector<std::string> commands;
  std::vector<PendingPut> deletes;
  std::vector<std::string> sent;
  int line = 2;  // after the login lines
  for (const std::string& name : names) {
    if (!IsSafeListedName(name) || !IsScriptSafe(remote(name))) continue;
    commands.push_back(FtpDeleteLine(remote(name)));
    deletes.push_back({++line, remote(name), 0, FileResult::Kind::Deleted, PendingPut::Confirm::Deleted});
    sent.push_back(name);
  }
  // Folders go after every delete, which keeps the line numbers above right; they have no
  // PendingPut and so no result.
  for (const std::string& folder : FoldersAbove(sent)) {
    if (siteFolders.count(folder) == 0) commands.push_back(FtpRmdirLine(remote(folder)));
  }
  InstallResults results;
  if (deletes.empty()) return results.files;
  const FtpRunOutcome run = RunFtpCommands(state, commands, kInstallCaption, "Deleting files");
  SettleFtpPuts(deletes, run.status, run.output, run.errors, run.error, results);
  return results.files;
}

}  // namespace tessarin
