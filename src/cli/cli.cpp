/*
 * Turns the words of a command line into one run of a command from the table, and the result into
 * an exit status. RunCli parses the words, finds the command's entry, checks its flags and
 * argument count, and hands over to RunCommand. That loads the options, the types and, where the
 * command needs one, the site, in this order, since each load depends on paths settled before it,
 * and then calls the command's function. Wrong usage travels as a UsageError to the one handler in
 * RunCli; a lock not granted or a site not readable returns the same status directly.
 */
#include "cli/cli.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <sstream>

#include "cli/command.h"
#include "platform/clock.h"
#include "services/consoleservices.h"
#include "store/itemreader.h"
#include "store/optionsfile.h"
#include "store/sitefile.h"
#include "store/startup.h"
#include "store/typesfile.h"
#include "store/uselock.h"

namespace tessarin::cli {
namespace {

// Starts with a blank because it is appended to the refusal text of a lock.
const std::string kNothingDone = " Nothing was done.";

// Thrown while parsing, claiming flags and making the clock, and caught in RunCli. All of that
// happens before RunCommand reads its first file, so a usage error leaves nothing half done.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Parse fills this without knowing the command. ClaimFlags later copies the command's own flags
// and their values into options, where the command looks for them.
struct Parsed {
  Options options;
  bool help = false;
  std::vector<std::string> words;             // COMMAND SITEFILE ARGS...
  std::vector<std::string> unclaimed;         // dash words left for the command's own flags
  std::map<std::string, std::string> values;  // the values of unclaimed flags that take one
};

// The name of a command's flag: its text up to a blank (after which a value's name stands).
std::string FlagName(const std::string& flag) { return flag.substr(0, flag.find(' ')); }

// True when some command has a flag of that name that takes a value.
bool TakesValue(const CommandTable& commands, const std::string& word) {
  // The command may stand after the flag and is not known yet, so the whole table is searched. A
  // flag name that takes a value in one command therefore takes the next word in all of them; keep
  // such names consistent between commands.
  for (const CommandEntry& entry : commands) {
    for (const auto& flag : entry.command.flags) {
      // A longer text with the same name must go on with a blank and a value's name: "--out FILE"
      // (10 characters) matches "--out" (5) and takes a value, while "--due" against "--due" is
      // equally long and takes none.
      if (flag.first.size() > word.size() && FlagName(flag.first) == word) return true;
    }
  }
  return false;
}

// The result points into the table, which must stay alive for the whole run; null means that no
// command has this name.
const CommandEntry* FindCommand(const CommandTable& commands, const std::string& name) {
  for (const CommandEntry& entry : commands) {
    if (entry.command.name == name) return &entry;
  }
  return nullptr;
}

// Options may stand before, between or after the words. When one is repeated, the last value
// counts.
Parsed Parse(const std::vector<std::string>& args, const CommandTable& commands) {
  Parsed parsed;
  Options& o = parsed.options;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Moves i on, so that the loop does not meet the value again as a word. The value is taken as
    // it stands, even with a leading dash. arg still refers to the flag afterwards, because it was
    // bound before i moved.
    const auto value = [&]() -> std::string {
      if (i + 1 >= args.size()) throw UsageError(arg + " needs a value");
      return args[++i];
    };
    // An empty argument and a lone "-" are shorter than two characters and count as words, as does
    // everything after "--".
    if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
      parsed.words.push_back(arg);
    } else if (arg == "--") {
      optionsEnded = true;
    } else if (arg == "--help" || arg == "-h") {
      parsed.help = true;
    } else if (arg == "--types") {
      o.typesFile = value();
    } else if (arg == "--options") {
      o.optionsFile = value();
    } else if (arg == "--now") {
      o.now = value();
    } else if (arg == "--no-save") {
      o.noSave = true;
    } else if (arg == "-q" || arg == "--quiet") {
      o.quiet = true;
    } else {
      // Kept for ClaimFlags. The value must be taken here all the same, or it would end up among
      // the words and be counted as an argument.
      parsed.unclaimed.push_back(arg);
      if (TakesValue(commands, arg)) parsed.values[arg] = value();
    }
  }
  return parsed;
}

// The command's own flags; any other dash word is a usage error.
void ClaimFlags(const Command& command, Parsed& parsed) {
  // For a command whose only flag is "--dry-run", the word "--due" throws here, although Parse let
  // it through for another command's sake.
  for (const std::string& word : parsed.unclaimed) {
    bool known = false;
    for (const auto& flag : command.flags) known = known || FlagName(flag.first) == word;
    if (!known) throw UsageError("unknown option " + word + " for " + command.name);
    parsed.options.flags.insert(word);
    const auto value = parsed.values.find(word);
    if (value != parsed.values.end()) parsed.options.values[word] = value->second;
  }
}

// --now goes before SOURCE_DATE_EPOCH, and that before the system's clock. A malformed value
// throws instead of falling back to the next source, so a run meant to have a fixed time never
// quietly uses the current one.
std::unique_ptr<Clock> MakeClock(const Options& options, const char* sourceDateEpoch) {
  if (!options.now.empty()) {
    DateTime now = 0;
    // The full form has 10 + 1 + 8 = 19 characters; a text of another length is turned down
    // whatever ParseIso would make of it.
    if (options.now.size() != 19 || !ParseIso(options.now, now)) {
      throw UsageError("--now wants \"YYYY-MM-DD hh:mm:ss\", not \"" + options.now + "\"");
    }
    return std::make_unique<FixedClock>(now);
  }
  // A variable that is set but empty counts as not set.
  if (sourceDateEpoch != nullptr && *sourceDateEpoch != '\0') {
    long long seconds = 0;
    if (!ParseInteger(sourceDateEpoch, seconds) || seconds < 0) {
      throw UsageError(std::string("SOURCE_DATE_EPOCH must be a count of seconds, not \"") + sourceDateEpoch +
                       "\"");
    }
    // A moment the site file's date items cannot hold would make the saved site unreadable.
    const std::time_t latest = ToTimeT(MakeDateTime(kLastStorableYear, 12, 31, 23, 59, 59));
    if (seconds > latest) {
      throw UsageError(std::string("SOURCE_DATE_EPOCH ") + sourceDateEpoch + " lies after " +
                       FormatIso(FromTimeT(latest)) + ", the last moment a site file can hold");
    }
    return std::make_unique<FixedClock>(FromTimeT(static_cast<std::time_t>(seconds)));
  }
  return std::make_unique<SystemClock>();
}

// Serves both the help text and the message about a wrong number of arguments, so the two cannot
// differ.
std::string UsageLine(const CommandEntry& entry) {
  const Command& command = entry.command;
  return command.name + (entry.site != SiteFile::NotUsed ? " SITEFILE" : "") +
         (command.arguments.empty() ? "" : " " + command.arguments);
}

// The command part is built from the table, so a new entry shows up by itself; the general options
// below are fixed text and must be kept in step with Parse.
std::string HelpText(const CommandTable& commands) {
  std::ostringstream text;
  text << "Usage: tessarin-cli [OPTION...] COMMAND [SITEFILE] [ARG...]\n"
          "Works on a Tessarin site file, or on the file types, without the window.\n\n"
          "Commands:\n";
  for (const CommandEntry& entry : commands) {
    const Command& command = entry.command;
    text << "  " << UsageLine(entry) << "\n";
    std::istringstream lines(command.help);
    for (std::string line; std::getline(lines, line);) text << "      " << line << "\n";
    for (const auto& [flag, help] : command.flags) {
      // A help text of several lines goes on beneath its first line's start.
      std::istringstream helpLines(help);
      // For "--due" the first line starts after 6 + 5 + 2 = 13 columns, and assign then turns
      // those into 13 blanks for the lines that follow.
      std::string indent = "      " + flag + "  ";
      for (std::string line; std::getline(helpLines, line);) {
        text << indent << line << "\n";
        indent.assign(indent.size(), ' ');
      }
    }
  }
  text << "\nOptions:\n"
          "  --types FILE     read the file types from FILE instead of the options file's types file;\n"
          "                   the type commands write their changes back to FILE\n"
          "  --options FILE   read the program options from FILE instead of the user's tessarin.ini\n"
          "                   (only the options command writes it)\n"
          "  --now \"YYYY-MM-DD hh:mm:ss\"\n"
          "                   fix the clock for the whole run; without it SOURCE_DATE_EPOCH (seconds\n"
          "                   since 1970) is honoured when set\n"
          "  --no-save        never write the site file back\n"
          "  -q, --quiet      no progress texts on standard output\n"
          "  -h, --help       show this text\n\n"
          "Every message the program would show in a box is one line \"tessarin: TEXT\" on standard\n"
          "error; a question takes its default button.\n\n"
          "Exit status: 0 when no message was shown, 1 when at least one was (or check found\n"
          "problems), 2 for a usage error or a site file that could not be read at all.\n";
  return text.str();
}

// Relies on RunCli having checked the word count: words[1] is read without a test when the command
// needs a site.
int RunCommand(const CommandEntry& entry, Parsed& parsed, const Environment& env) {
  const Options& options = parsed.options;
  const std::unique_ptr<Clock> clock = MakeClock(options, env.sourceDateEpoch);
  // Quiet withholds the output stream from the services only; the command itself still prints its
  // results to env.out.
  ConsoleServices ui(env.err, options.quiet ? nullptr : env.out);
  AppState state(ui, *clock);

  InitProgramState(state, env.appPath);
  // The options path must be set before LoadOptions reads it, and the types path after, or the
  // loaded options would override --types.
  if (!options.optionsFile.empty()) state.OptionsFile = options.optionsFile;
  LoadOptions(state);
  if (!options.typesFile.empty()) state.ProgramOptions.TypesFile = options.typesFile;
  std::optional<UseLock> typesLock;  // held until the run ends
  if (entry.types == TypesFile::Written) {
    typesLock.emplace(state.ProgramOptions.TypesFile, env.siteLockWait, "The types file");
    if (!typesLock->MayRun()) {
      ui.MessageBox(typesLock->Refusal() + kNothingDone, MsgStyle::Exclamation);
      return kExitUsage;
    }
  }
  // Stamped before loading, so a change that slips in between still makes the file differ from the
  // stamp. A stamp taken after the load would hide it. The site below follows the same order:
  // lock, stamp, open.
  const FileStamp typesStamp = StampOf(state.ProgramOptions.TypesFile);
  const TypesLoad typesLoad = LoadTypes(state);

  SiteInit(state);
  const bool needsSite = entry.site != SiteFile::NotUsed;
  const std::string siteFile = needsSite ? parsed.words[1] : "";
  OpenOutcome opened = OpenOutcome::Loaded;
  FileStamp siteStamp;
  std::optional<UseLock> lock;  // held until the run ends
  if (needsSite) {
    lock.emplace(siteFile, env.siteLockWait, "The site");
    if (!lock->MayRun()) {
      ui.MessageBox(lock->Refusal() + kNothingDone, MsgStyle::Exclamation);
      return kExitUsage;
    }
    siteStamp = StampOf(siteFile);
    const SiteReport report = OpenFile(state, siteFile, env.passwords);
    // A watching command runs until it is stopped, so holding the lock would keep other runs on
    // this site waiting until they give up.
    if (entry.site == SiteFile::Watched) lock.reset();
    ShowMessages(ui, report.messages);
    opened = report.outcome;
    // A partly loaded site goes on to the command, which is told so through opened.
    if (opened == OpenOutcome::Refused || opened == OpenOutcome::Unreadable) return kExitUsage;
  }

  // The arguments start after the command and, if there is one, the site file: the words find,
  // my.site, TEXT leave just TEXT.
  Run run{
      state,         options,   siteFile,  {parsed.words.begin() + (needsSite ? 2 : 1), parsed.words.end()},
      env.passwords, env.out,   opened,    typesLoad,
      env.in,        siteStamp, typesStamp};
  const int status = entry.command.run(run);
  // kExitUsage from the command passes through as it is, and every other nonzero status becomes
  // kExitMessages. A command that returns 0 still ends with kExitMessages if the services counted
  // a message, unless it is a watching one.
  int exitStatus = kExitClean;
  if (status == kExitUsage) {
    exitStatus = kExitUsage;
  } else if (status != 0 || (ui.MessagesShown() > 0 && entry.site != SiteFile::Watched)) {
    // A command that runs until it is stopped shows its messages as they come; its own
    // status says how it ended.
    exitStatus = kExitMessages;
  }
  // std::_Exit below neither flushes streams nor runs destructors, so buffered output would be
  // lost without this.
  std::fflush(env.out);
  if (env.endProcessWhenDone) {
    // Everything the command wrote is in place and the site lock goes with the process.
    std::fflush(env.err);
    std::_Exit(exitStatus);
  }
  return exitStatus;
}

}  // namespace

int RunCli(const std::vector<std::string>& args, const Environment& env) {
  return RunCli(args, env, Commands());
}

// Help is answered before the words are looked at, so it works without a command or with an
// unknown one; only an option lacking its value fails earlier, in Parse.
int RunCli(const std::vector<std::string>& args, const Environment& env, const CommandTable& commands) {
  try {
    Parsed parsed = Parse(args, commands);
    if (parsed.help) {
      std::fputs(HelpText(commands).c_str(), env.out);
      return kExitClean;
    }
    if (parsed.words.empty()) throw UsageError("no command given");
    const CommandEntry* entry = FindCommand(commands, parsed.words[0]);
    if (entry == nullptr) throw UsageError("unknown command " + parsed.words[0]);
    const Command& command = entry->command;
    ClaimFlags(command, parsed);
    const bool needsSite = entry->site != SiteFile::NotUsed;
    if (needsSite && parsed.words.size() < 2) throw UsageError(command.name + " needs a site file");
    // Words beyond the command and its site file. A negative maxArgs sets no upper limit.
    const int extra = static_cast<int>(parsed.words.size()) - (needsSite ? 2 : 1);
    if (extra < command.minArgs || (command.maxArgs >= 0 && extra > command.maxArgs)) {
      throw UsageError("usage: tessarin-cli " + UsageLine(*entry));
    }
    return RunCommand(*entry, parsed, env);
  } catch (const UsageError& error) {
    std::fprintf(env.err, "tessarin-cli: %s\nTry 'tessarin-cli --help' for more.\n", error.what());
    return kExitUsage;
  }
}

}  // namespace tessarin::cli
