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
  int line = 0;
  std::string path;
  long long bytes = 0;
  FileResult::Kind done = FileResult::Kind::Uploaded;  // what it is once it succeeded
  // The line of the FTP program's standard output that confirms it, the byte count of a
  // "sent" line left out; empty when no line does.
  std::string confirmation;
  bool listed = true;  // a file, with a line in the results; a folder is settled only
};

// The confirmation lines tessarin-ftp prints for the commands of a script.
std::string SentLine(const std::string& local, const std::string& remote);
std::string MadeLine(const std::string& remote);
std::string GotLine(const std::string& remote, const std::string& local);
std::string DeletedLine(const std::string& remote);

// The confirmation an output line gives, as PendingPut::confirmation holds it: a "sent"
// line without its " (N bytes)", any other line as it is.
std::string_view Confirmation(std::string_view outputLine);

// The commands a line of the FTP program's standard output confirms, looked up by their
// confirmation without a copy of it: the commands must outlive the index and stay in place.
class ConfirmationIndex {
 public:
  explicit ConfirmationIndex(const std::vector<PendingPut>& puts);
  // Calls `confirmed` with the index of each command the line confirms.
  template <class Fn>
  void ForEachConfirmed(std::string_view outputLine, Fn&& confirmed) const {
    const auto [first, last] = byConfirmation_.equal_range(Confirmation(outputLine));
    for (auto at = first; at != last; ++at) confirmed(at->second);
  }

 private:
  std::unordered_multimap<std::string_view, std::size_t> byConfirmation_;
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
