// options: print the program options, or change them in the options file.

#include <filesystem>

#include "cli/cli.h"
#include "cli/command.h"
#include "store/optionsfile.h"

namespace tessarin::cli {
namespace {

const char* YesNo(bool value) { return value ? "yes" : "no"; }

// The flag a word names, or none.
bool* Flag(ProgramSettings& options, const std::string& name) {
  if (name == "auto-generate") return &options.fAutoGenerate;
  if (name == "generate-children") return &options.fGenerateChildren;
  if (name == "children-as-tokens") return &options.fChildrenAsTokens;
  return nullptr;
}

// Applies one NAME=VALUE word; false (shown) when it names no option or holds a wrong value.
bool ApplyWord(Run& run, const std::string& word, ProgramSettings& options) {
  UiServices& ui = run.state.ui;
  // Splits at the first equals sign, so a value may hold more of them: ftp-program=a=b gives the
  // name ftp-program and the value a=b.
  const std::size_t equals = word.find('=');
  if (equals == std::string::npos) {
    ui.MessageBox("Not a NAME=VALUE word: " + word, MsgStyle::Exclamation);
    return false;
  }
  const std::string name = word.substr(0, equals);
  const std::string value = word.substr(equals + 1);
  if (value.find_first_of("\r\n\"") != std::string::npos) {
    ui.MessageBox("A program option cannot hold a line break or a double quote: " + name,
                  MsgStyle::Exclamation);
    return false;
  }
  // Flag returns a pointer into the settings passed in, so the assignment below changes the
  // caller's working copy. Only the exact words yes and no are taken; an empty value is refused
  // too.
  if (bool* flag = Flag(options, name)) {
    if (value != "yes" && value != "no") {
      ui.MessageBox(name + " is yes or no, not " + value, MsgStyle::Exclamation);
      return false;
    }
    *flag = value == "yes";
  } else if (name == "types") {
    std::error_code error;
    // The error_code overload returns false instead of throwing, so an empty, missing or
    // unreadable path ends in the message, as a directory does.
    if (!std::filesystem::is_regular_file(value, error)) {
      ui.MessageBox("This types file does not exist: " + value, MsgStyle::Exclamation);
      return false;
    }
    // Kept as an absolute path, because a relative one would mean another file when a later run
    // starts in a different directory.
    options.TypesFile = std::filesystem::absolute(value, error).string();
  } else if (name == "ftp-program") {
    // Stored as given, without a check that such a program exists.
    options.FtpProgram = value;
  } else {
    ui.MessageBox("No program option is called " + name, MsgStyle::Exclamation);
    return false;
  }
  return true;
}

// Without words, prints the settings under the same names and yes/no values that ApplyWord
// accepts. With words, it changes a copy first and saves only after the last word has passed.
int RunOptions(Run& run) {
  ProgramSettings& options = run.state.ProgramOptions;
  if (run.args.empty()) {
    std::fprintf(run.out,
                 "types=%s\nftp-program=%s\nauto-generate=%s\ngenerate-children=%s\nchildren-as-tokens=%s\n",
                 options.TypesFile.c_str(), options.FtpProgram.c_str(), YesNo(options.fAutoGenerate),
                 YesNo(options.fGenerateChildren), YesNo(options.fChildrenAsTokens));
    return 0;
  }
  // The words are applied to this copy in order, so a wrong third word leaves the first two
  // without effect on the program's options. When a name is given twice, the later value wins.
  ProgramSettings changed = options;
  for (const std::string& word : run.args) {
    if (!ApplyWord(run, word, changed)) return kExitUsage;
  }
  options = changed;
  return SaveOptions(run.state) ? 0 : 1;
}

}  // namespace

extern const Command kOptions{
    "options",
    "[NAME=VALUE]...",
    "without words, print the program options, one NAME=VALUE a line; with words, change\n"
    "them and write the options file: types=FILE ftp-program=PROGRAM auto-generate=yes|no\n"
    "generate-children=yes|no children-as-tokens=yes|no",
    0,
    -1,
    {},
    RunOptions,
};

}  // namespace tessarin::cli
