/*
 * Carries site options between command words, the dialog's input boxes and the stored settings.
 * FormatSiteWords turns settings into words; ApplySiteWords puts words into a SiteOptionsInput,
 * and StoreSiteOptions checks that input and copies it into the run's state. Until that last step
 * the stored options are untouched, so a refused word or password costs nothing but the input
 * being filled. Each refusal is shown in a message box before false is returned.
 */
#include "cli/sitewords.h"

#include <cstdio>
#include <utility>

namespace tessarin::cli {
namespace {

std::string Method(bool ftp) { return ftp ? "ftp" : "copy"; }
std::string YesNo(bool yes) { return yes ? "yes" : "no"; }

// The box a word names, or none.
std::string* Box(SiteOptionsInput& in, const std::string& name) {
  // Covers just the options held as text. The days are text here too, so new-days=abc passes this
  // stage and is left to the checks in StoreSiteOptions. The pointer leads into `in` and is good
  // only while that object lives.
  if (name == "src") return &in.SrcDir;
  if (name == "target") return &in.TargetDir;
  if (name == "url") return &in.BaseUrl;
  if (name == "machine") return &in.Machine;
  if (name == "user") return &in.Username;
  if (name == "new-token") return &in.NewToken;
  if (name == "new-days") return &in.NewDays;
  if (name == "updated-token") return &in.UpdatedToken;
  if (name == "updated-days") return &in.UpdatedDays;
  return nullptr;
}

}  // namespace

std::string SiteWordsHelp() {
  return "src=DIR target=DIR url=URL method=copy|ftp machine=HOST user=NAME new-token=REF\n"
         "new-days=N updated-token=REF updated-days=N check-links=yes|no check-server=yes|no";
}

// Every name printed here is one ApplySiteWords accepts, so a printed line can be given back as a
// word; a new option has to go into both.
std::string FormatSiteWords(const SiteSettings& o) {
  return "src=" + o.SrcDir + "\ntarget=" + o.TargetDir + "\nurl=" + o.BaseUrl + "\nmethod=" + Method(o.fFtp) +
         "\nmachine=" + o.Machine + "\nuser=" + o.Username + "\nnew-token=" + o.NewToken +
         "\nnew-days=" + std::to_string(o.NewDays) + "\nupdated-token=" + o.UpdatedToken +
         "\nupdated-days=" + std::to_string(o.UpdatedDays) + "\ncheck-links=" + YesNo(o.fCheckLinks) +
         "\ncheck-server=" + YesNo(o.fCheckServer) + "\n";
}

// Words take effect one by one: a repeated name keeps its last value, and words before a refused
// one stay applied to `input`.
bool ApplySiteWords(Run& run, const std::vector<std::string>& words, SiteOptionsInput& input) {
  for (const std::string& word : words) {
    // The first equals sign splits the word, so user=a=b gives the name user and the value a=b,
    // while user= empties the box.
    const std::size_t equals = word.find('=');
    const std::string name = word.substr(0, equals);
    const std::string value = equals == std::string::npos ? std::string() : word.substr(equals + 1);
    if (equals == std::string::npos) {
      run.state.ui.MessageBox("Not a NAME=VALUE word: " + word, MsgStyle::Exclamation);
      return false;
    }
    // FormatSiteWords prints one option a line, so a value with a line break would read back as
    // two words.
    if (value.find_first_of("\r\n") != std::string::npos) {
      run.state.ui.MessageBox("A site option cannot hold a line break: " + name, MsgStyle::Exclamation);
      return false;
    }
    if (name == "method") {
      if (value != "copy" && value != "ftp") {
        run.state.ui.MessageBox("The install method is copy or ftp, not " + value, MsgStyle::Exclamation);
        return false;
      }
      input.fFtp = value == "ftp";
      continue;
    }
    if (name == "check-links" || name == "check-server") {
      if (value != "yes" && value != "no") {
        run.state.ui.MessageBox(name + " is yes or no, not " + value, MsgStyle::Exclamation);
        return false;
      }
      (name == "check-links" ? input.fCheckLinks : input.fCheckServer) = value == "yes";
      continue;
    }
    std::string* box = Box(input, name);
    if (box == nullptr) {
      run.state.ui.MessageBox("No site option is called " + name, MsgStyle::Exclamation);
      return false;
    }
    if (name == "src" || name == "target") {
      *box = NormaliseDir(value);
    } else if (name == "url") {
      *box = NormaliseBaseUrl(value);
    } else {
      *box = value;
    }
  }
  return true;
}

bool ReadPasswordIfAsked(Run& run, std::string& password) {
  if (!run.options.Flag("--password-stdin")) return true;
  std::string line;
  // The character is kept as an int so that EOF stays distinct from every byte value.
  for (int c; (c = std::fgetc(run.in)) != EOF && c != '\n';) line += static_cast<char>(c);
  // Input ending in CR LF leaves the CR behind; without this it would become part of the password.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (line.empty()) {
    run.state.ui.MessageBox("--password-stdin: standard input held no password", MsgStyle::Exclamation);
    return false;
  }
  password = std::move(line);
  return true;
}

bool StoreSiteOptions(Run& run, const SiteOptionsInput& input) {
  if (const auto refusal = CheckSiteOptions(run.state, input)) {
    run.state.ui.MessageBox(refusal->text, refusal->style);
    return false;
  }
  run.state.SiteOptions = SettingsFrom(input);
  run.state.fSiteChanged = true;
  return true;
}

}  // namespace tessarin::cli
