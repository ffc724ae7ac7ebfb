#include "platform/filewatch.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <system_error>
#include <unordered_set>

namespace tessarin {
namespace {

// A file counts as changed once it is complete: closed after writing, or renamed into or out
// of place, or removed. A file being made is not reported until it is closed.
constexpr std::uint32_t kFileEvents = IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_DELETE;
constexpr std::uint32_t kDirEvents = IN_CREATE;

// Adds a path to the list unless it is there already.
void Note(FileWatch::Changes& changes, std::unordered_set<std::string>& seen, std::string path) {
  if (seen.insert(path).second) changes.paths.push_back(std::move(path));
}

}  // namespace

FileWatch::FileWatch() : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}

FileWatch::~FileWatch() {
  if (fd_ >= 0) close(fd_);
}

bool FileWatch::WatchTree(const std::string& dir) { return Add(dir, true, true, nullptr); }

bool FileWatch::WatchDir(const std::string& dir) { return Add(dir, false, true, nullptr); }

bool FileWatch::Add(const std::string& dir, bool tree, bool named, Changes* found) {
  if (fd_ < 0) return false;
  // The directory the caller names may be a link; those found below it are not followed.
  const std::uint32_t follow = named ? 0 : IN_DONT_FOLLOW;
  const int wd = inotify_add_watch(fd_, dir.c_str(), kFileEvents | kDirEvents | IN_ONLYDIR | follow);
  if (wd < 0) return false;
  // A directory watched already (under this name or another) keeps the name it had.
  Watched& entry = watched_.try_emplace(wd, Watched{dir, false}).first->second;
  const bool wasTree = entry.tree;
  entry.tree = entry.tree || tree;
  if (!tree || wasTree) return true;
  std::error_code error;
  for (std::filesystem::directory_iterator it(dir, error), end; !error && it != end; it.increment(error)) {
    const std::filesystem::file_status status = it->symlink_status(error);
    if (error) break;
    const std::string path = it->path().string();
    if (std::filesystem::is_directory(status)) {
      Add(path, true, false, found);
    } else if (found != nullptr) {
      // Files that arrived in a new directory before its watch did.
      found->paths.push_back(path);
    }
  }
  return true;
}

FileWatch::Changes FileWatch::ReadChanges() {
  Changes changes;
  std::unordered_set<std::string> seen;
  if (fd_ < 0) return changes;
  alignas(inotify_event) char buffer[16384];
  for (;;) {
    const ssize_t got = read(fd_, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    for (ssize_t at = 0; at < got;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      if ((event->mask & IN_Q_OVERFLOW) != 0) {
        changes.overflowed = true;
        continue;
      }
      const auto watched = watched_.find(event->wd);
      if (watched == watched_.end()) continue;
      if ((event->mask & IN_IGNORED) != 0) {
        watched_.erase(watched);
        continue;
      }
      if (event->len == 0) continue;
      const std::string path = watched->second.path + "/" + event->name;
      const bool tree = watched->second.tree;
      if ((event->mask & IN_ISDIR) != 0) {
        // A directory made or moved in below a watched tree is watched too, with what it holds.
        if (tree && (event->mask & (IN_CREATE | IN_MOVED_TO)) != 0) {
          Changes inside;
          Add(path, true, false, &inside);
          for (std::string& file : inside.paths) Note(changes, seen, std::move(file));
        }
        continue;
      }
      if ((event->mask & kFileEvents) != 0) Note(changes, seen, path);
    }
  }
  return changes;
}

}  // namespace tessarin
