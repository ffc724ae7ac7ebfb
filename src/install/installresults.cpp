/*
 * Works out what became of each FTP command and words it for the user. After a failed run,
 * SettleFtpPuts looks up each complete output line in a ConfirmationIndex to mark the commands it
 * confirms; SettleConfirmedPuts joins those marks with the exit status and the error lines,
 * appends one FileResult per listed command and returns a flag for every command. ResultLine and
 * SummaryLine turn the collected results into text.
 */
#include "install/installresults.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <map>
#include <optional>
#include <utility>

#include "install/ftpwords.h"
#include "model/textutil.h"

namespace tessarin {
namespace {

// The N of "line N: ...", or 0.
int LineNumber(const std::string& error) {
  if (error.rfind("line ", 0) != 0) return 0;
  int number = 0;
  std::size_t at = 5;
  while (at < error.size() && error[at] >= '0' && error[at] <= '9' && number < 1000000)
    number = number * 10 + (error[at++] - '0');
  return at < error.size() && error[at] == ':' ? number : 0;
}

// What failed in "line N: put LOCAL REMOTE: PROBLEM": the text after the remote path, which
// the line shows last, in quotes when it holds a blank.
std::string Problem(const std::string& error, const std::string& remote) {
  for (const std::string& shown : {"\"" + remote + "\": ", remote + ": "}) {
    const std::size_t at = error.find(shown);
    if (at != std::string::npos) return error.substr(at + shown.size());
  }
  // The remote path is not shown, so only the "line N: " in front is dropped.
  return error.substr(std::min(error.find(": ") + 2, error.size()));
}

}  // namespace

std::size_t InstallResults::Count(FileResult::Kind kind) const {
  return static_cast<std::size_t>(std::count_if(
      files.begin(), files.end(), [kind](const FileResult& file) { return file.kind == kind; }));
}

long long InstallResults::UploadedBytes() const {
  long long bytes = 0;
  for (const FileResult& file : files) {
    if (file.kind == FileResult::Kind::Uploaded) bytes += file.bytes;
  }
  return bytes;
}

std::string ResultLine(const FileResult& result) {
  switch (result.kind) {
    case FileResult::Kind::Uploaded:
      return "uploaded " + result.path + " (" + std::to_string(result.bytes) + " bytes)";
    case FileResult::Kind::Deleted:
      return "deleted " + result.path;
    case FileResult::Kind::Failed:
      return "failed " + result.path + ": " + result.reply;
  }
  return {};
}

// A megabyte is 1000000 bytes here, so 2500000 bytes show as 2.5 MB. Only uploaded files count
// towards the size.
std::string SummaryLine(const InstallResults& results) {
  const double seconds = std::chrono::duration<double>(results.took).count();
  char text[160];
  std::snprintf(text, sizeof text, "Uploaded %zu files (%.1f MB) in %.1f s, deleted %zu, failed %zu",
                results.Count(FileResult::Kind::Uploaded), static_cast<double>(results.UploadedBytes()) / 1e6,
                seconds, results.Count(FileResult::Kind::Deleted), results.Count(FileResult::Kind::Failed));
  return text;
}

// Commands with Confirm::None are left out, so no output line can confirm them.
ConfirmationIndex::ConfirmationIndex(const std::vector<PendingPut>& puts) : puts_(puts) {
  byPath_.reserve(puts.size());
  for (std::size_t i = 0; i < puts.size(); ++i) {
    if (puts[i].confirm != PendingPut::Confirm::None) byPath_.emplace(puts[i].path, i);
  }
}

// Several commands may share a path: one line confirms all of them that wait for this kind of
// confirmation. The result tells whether this call added anything, whatever `found` held before.
bool ConfirmationIndex::Add(PendingPut::Confirm confirm, std::string_view path,
                            std::vector<std::size_t>& found) const {
  const std::size_t before = found.size();
  const auto [first, last] = byPath_.equal_range(path);
  for (auto at = first; at != last; ++at) {
    if (puts_[at->second].confirm == confirm) found.push_back(at->second);
  }
  return found.size() > before;
}

std::vector<std::size_t> ConfirmationIndex::Confirmed(std::string_view outputLine) const {
  using Confirm = PendingPut::Confirm;
  std::vector<std::size_t> found;
  const auto after = [outputLine](std::string_view word) {
    return outputLine.rfind(word, 0) == 0 ? std::optional(outputLine.substr(word.size())) : std::nullopt;
  };
  // A local path may hold the words that part it from the remote one: the remote path is tried
  // at each place, the longest first.
  if (auto sent = after("sent ")) {
    // Cuts the size at the last " (", so a path such as "/a (1).htm" stays whole. From "a to b.htm
    // to /www/b.htm" the loop tries "b.htm to /www/b.htm" first, then "/www/b.htm".
    sent = sent->substr(0, sent->rfind(" ("));
    for (std::size_t to = sent->find(" to "); to != std::string_view::npos; to = sent->find(" to ", to + 1)) {
      if (Add(Confirm::Sent, sent->substr(to + 4), found)) break;
    }
  } else if (const auto got = after("got ")) {
    // Here the remote path comes first, so searching from the end gives the longest candidate
    // first. At position 0 the loop must end, as into - 1 would wrap round and start the search at
    // the end again.
    for (std::size_t into = got->rfind(" into "); into != std::string_view::npos;
         into = into == 0 ? std::string_view::npos : got->rfind(" into ", into - 1)) {
      if (Add(Confirm::Got, got->substr(0, into), found)) break;
    }
  } else if (const auto made = after("made ")) {
    // No second path follows here, so the rest of the line is taken whole.
    Add(Confirm::Made, *made, found);
  } else if (const auto deleted = after("deleted ")) {
    Add(Confirm::Deleted, *deleted, found);
  }
  return found;
}

std::vector<bool> SettleFtpPuts(const std::vector<PendingPut>& puts, int status, const std::string& output,
                                const std::string& errors, const std::string& whyAll,
                                InstallResults& results) {
  std::vector<bool> confirmed(puts.size(), false);
  // With status 0 the output need not be read: SettleConfirmedPuts then counts every command as
  // done.
  if (status != 0) {
    const ConfirmationIndex index(puts);
    // A last line without its line end was still being written: it confirms nothing.
    for (const std::string& line : NonEmptyLines(output.substr(0, output.rfind('\n') + 1))) {
      for (const std::size_t put : index.Confirmed(line)) confirmed[put] = true;
    }
  }
  return SettleConfirmedPuts(puts, status, std::move(confirmed), errors, whyAll, results);
}

// Takes its own copy of the commands because their paths are moved into the results. They must be
// in ascending order of line, or the search below misses some.
std::vector<bool> SettleConfirmedPuts(std::vector<PendingPut> puts, int status, std::vector<bool> confirmed,
                                      const std::string& errors, const std::string& whyAll,
                                      InstallResults& results) {
  // The command of a script line: the commands are in the order of their lines.
  const auto byLine = [&puts](int number) -> const PendingPut* {
    const auto after = std::upper_bound(puts.begin(), puts.end(), number,
                                        [](int line, const PendingPut& put) { return line < put.line; });
    return after == puts.begin() || std::prev(after)->line != number ? nullptr : &*std::prev(after);
  };
  std::map<int, std::string> failed;
  std::string why;
  for (const std::string& line : NonEmptyLines(errors)) {
    // The warning about a password sent without TLS is about the login, not about any file.
    if (line == kFtpSentUnencryptedLine) continue;
    const int number = LineNumber(line);
    if (const PendingPut* put = byLine(number)) {
      // emplace keeps the first problem reported for a line; later ones for the same line are
      // dropped.
      failed.emplace(number, Problem(line, put->path));
    } else if (why.empty()) {
      // The first error that belongs to no command becomes the general reason for files without a
      // problem of their own; whyAll serves when there is none.
      why = line;
    }
  }
  if (why.empty()) why = whyAll;
  std::vector<bool> arrived = std::move(confirmed);
  // Gives each command a flag, unconfirmed where the caller passed fewer.
  arrived.resize(puts.size(), false);
  if (status == 0) arrived.assign(puts.size(), true);
  results.files.reserve(results.files.size() +
                        static_cast<std::size_t>(std::count_if(
                            puts.begin(), puts.end(), [](const PendingPut& put) { return put.listed; })));
  for (std::size_t i = 0; i < puts.size(); ++i) {
    PendingPut& put = puts[i];
    // An unlisted command gets no result, but its flag is still returned.
    if (!put.listed) continue;
    // Arrival is tested first, so a confirmed file counts as done even if an error names its line.
    if (arrived[i]) {
      results.files.push_back({put.done, std::move(put.path), put.bytes, {}});
    } else if (const auto problem = failed.find(put.line); problem != failed.end()) {
      results.files.push_back({FileResult::Kind::Failed, std::move(put.path), 0, problem->second});
    } else {
      results.files.push_back({FileResult::Kind::Failed, std::move(put.path), 0, "not sent: " + why});
    }
  }
  // In the order of `puts`, so a command's index there finds its flag here.
  return arrived;
}

}  // namespace tessarin
