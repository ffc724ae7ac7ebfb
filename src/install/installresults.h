#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace tessarin {

// What became of each file an installation handed to the target, for the one line per file
// and the summary the batch command prints.
struct FileResult {
  enum class Kind { Uploaded, Deleted, Failed };
  Kind kind;
  std::string path;     // at the target: native when copying, the remote path for FTP
  long long bytes = 0;  // the local file's size, for an upload
  std::string reply;    // why it failed: the server's reply where it gave one

  bool operator==(const FileResult&) const = default;
};

struct InstallResults {
  std::vector<FileResult> files;
  std::chrono::steady_clock::duration took{};

  std::size_t Count(FileResult::Kind kind) const;
  long long UploadedBytes() const;
};

// "uploaded PATH (N bytes)", "deleted PATH" or "failed PATH: REPLY".
std::string ResultLine(const FileResult& result);

// "Uploaded N files (X MB) in T s, deleted M, failed F".
std::string SummaryLine(const InstallResults& results);

// A file put into an FTP script (or a delete) and not yet settled: the script line that
// carries it.
struct PendingPut {
  int line = 0;
  std::string path;
  long long bytes = 0;
  FileResult::Kind done = FileResult::Kind::Uploaded;  // what it is once it succeeded
};

// Settles the puts of an FTP run from how the FTP program ended. With status 0 every put
// arrived. Otherwise the program names each failed command on its error output as
// "line N: COMMAND: PROBLEM"; when every line it names is a put of the script, the others
// arrived, else (a failed login, a refused script, a program that could not run or was
// stopped) none is known to have arrived and each fails with `whyAll`, or the first
// error line when there is one.
void SettleFtpPuts(const std::vector<PendingPut>& puts, int status, const std::string& errors,
                   const std::string& whyAll, InstallResults& results);

}  // namespace tessarin
