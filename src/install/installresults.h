#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <unordered_map>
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

// A command of an FTP script not yet settled: a put, mkdir, get or delete, and the script line
// that carries it.
struct PendingPut {
  // The line of the FTP program's standard output that confirms it: "sent LOCAL to PATH
  // (N bytes)", "made PATH", "got PATH into LOCAL" or "deleted PATH"; none for a fetch of a
  // whole folder, which confirms each file it got, never itself.
  enum class Confirm { None, Sent, Made, Got, Deleted };
  int line = 0;
  std::string path;
  long long bytes = 0;
  FileResult::Kind done = FileResult::Kind::Uploaded;  // what it is once it succeeded
  Confirm confirm = Confirm::None;
  bool listed = true;  // a file, with a line in the results; a folder is settled only
};

// The commands a whole line of the FTP program's standard output confirms, found by the
// path the line names: the commands must outlive the index and stay in place.
class ConfirmationIndex {
 public:
  explicit ConfirmationIndex(const std::vector<PendingPut>& puts);
  // The indexes of the commands the line confirms.
  std::vector<std::size_t> Confirmed(std::string_view outputLine) const;

 private:
  // Adds to `found` the commands of `path` that a line of the kind confirms; false when none.
  bool Add(PendingPut::Confirm confirm, std::string_view path, std::vector<std::size_t>& found) const;

  const std::vector<PendingPut>& puts_;
  std::unordered_multimap<std::string_view, std::size_t> byPath_;
};

// Settles the commands of an FTP run from how the FTP program ended and what it printed;
// gives for each whether it arrived. With status 0 every command arrived. Otherwise a
// command arrived when the program's standard output holds its confirmation line, so an
// interrupted run keeps what it confirmed; a program that prints no such lines confirms
// nothing but by status 0. A command that did not arrive fails with the problem of its own
// error line ("line N: COMMAND: PROBLEM") when there is one, else as "not sent: " and the
// reason the run gives: the first error line about no command of the list (a failed
// login, a refused script), or else `whyAll` (a program that could not run, was stopped or
// failed without a word). Only listed commands get a result. The commands are in the order
// of their lines.
std::vector<bool> SettleFtpPuts(const std::vector<PendingPut>& puts, int status, const std::string& output,
                                const std::string& errors, const std::string& whyAll,
                                InstallResults& results);

// The same with the standard output already read: `confirmed` says for each command whether
// a line of it confirmed the command. The paths move from the commands into the results.
std::vector<bool> SettleConfirmedPuts(std::vector<PendingPut> puts, int status, std::vector<bool> confirmed,
                                      const std::string& errors, const std::string& whyAll,
                                      InstallResults& results);

}  // namespace tessarin
