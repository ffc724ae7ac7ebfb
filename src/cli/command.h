#pragma once

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "model/appstate.h"
#include "platform/filestamp.h"
#include "store/passwordstore.h"
#include "store/sitefile.h"
#include "store/typesfile.h"

// A command of the batch command is one file, src/cli/cmd_NAME.cpp, that defines its run
// function and its `Command` object, and one row in the table in commandtable.cpp. The
// shared steps are here: the options, the loaded program and site (Run), writing the site
// back (Run::WriteBack) and, in cli.cpp, the exit status.

namespace tessarin::cli {

// The options of one run of the batch command.
struct Options {
  std::string typesFile;    // overrides the options file's TypesFile when not empty
  std::string optionsFile;  // the options file to read instead of the one beside the program
  std::string now;          // "YYYY-MM-DD hh:mm:ss" fixing the clock, when not empty
  bool noSave = false;
  bool quiet = false;
  std::set<std::string> flags;                // the command's own flags that were given
  std::map<std::string, std::string> values;  // the values of those that take one

  bool Flag(const std::string& name) const { return flags.count(name) > 0; }
  // The value given to a flag that takes one, or `otherwise`.
  std::string Value(const std::string& name, const std::string& otherwise = "") const {
    const auto found = values.find(name);
    return found == values.end() ? otherwise : found->second;
  }
};

// What a command works on: the loaded program state and, for a command that works on a
// site file, the opened site.
struct Run {
  AppState& state;
  const Options& options;
  std::string siteFile;           // empty for a command that needs no site file
  std::vector<std::string> args;  // the words after the site file (after the command without one)
  PasswordStore& passwords;
  std::FILE* out;  // the command's results; messages go through state.ui
  OpenOutcome opened;
  TypesLoad typesLoad;  // how the types file was read
  std::FILE* in;        // standard input, for a command that reads a secret from it
  // The site file and the types file as they were just before this run read them.
  FileStamp siteStamp;
  FileStamp typesStamp;

  // Writes the site back to its file unless --no-save was given. A site that was only
  // partly read is never written back: the objects that could not be read would be lost;
  // nor is a site whose file something else replaced or changed since this run read it.
  void WriteBack();
};

struct Command {
  std::string name;
  std::string arguments;  // what follows SITEFILE (or the command), for the usage line
  std::string help;       // what the command does, one or more lines
  int minArgs = 0;
  int maxArgs = 0;  // -1: any number
  // Flags of this command alone, with their help: {"--dry-run", "change nothing"}. A flag
  // that takes a value names it after a blank: {"--port N", "listen on port N"}.
  std::vector<std::pair<std::string, std::string>> flags;
  // Returns 0, or 1 when the command found problems; messages it shows count as well.
  int (*run)(Run& run) = nullptr;
};

// Whether a command works on a site file. One that does is given SITEFILE as its first word;
// the file is locked for the whole run and read before the command runs. A command that
// only reads the site and runs until it is stopped (Watched) holds the lock only while the
// file is read, so the site can be changed and saved meanwhile.
enum class SiteFile { Needed, Watched, NotUsed };

// Whether a command writes the types file. One that does holds the types file's lock for
// the whole run, from before the file is read.
enum class TypesFile { Read, Written };

// One row of the command table.
struct CommandEntry {
  const Command& command;
  SiteFile site;
  TypesFile types = TypesFile::Read;
};

using CommandTable = std::vector<CommandEntry>;

// Every command of tessarin-cli, in the order --help lists them.
const CommandTable& Commands();

}  // namespace tessarin::cli
