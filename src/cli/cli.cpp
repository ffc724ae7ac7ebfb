#include "cli/cli.h"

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

namespace tessarin::cli {
namespace {

class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct Parsed {
  Options options;
  bool help = false;
  std::vector<std::string> words;      // COMMAND SITEFILE ARGS...
  std::vector<std::string> unclaimed;  // dash words left for the command's own flags
};

const Command* FindCommand(const std::string& name) {
  for (const Command& command : Commands()) {
    if (command.name == name) return &command;
  }
  return nullptr;
}

Parsed Parse(const std::vector<std::string>& args) {
  Parsed parsed;
  Options& o = parsed.options;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const auto value = [&]() -> std::string {
      if (i + 1 >= args.size()) throw UsageError(arg + " needs a value");
      return args[++i];
    };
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
      parsed.unclaimed.push_back(arg);
    }
  }
  return parsed;
}

// The command's own flags; any other dash word is a usage error.
void ClaimFlags(const Command& command, Parsed& parsed) {
  for (const std::string& word : parsed.unclaimed) {
    bool known = false;
    for (const auto& flag : command.flags) known = known || flag.first == word;
    if (!known) throw UsageError("unknown option " + word + " for " + command.name);
    parsed.options.flags.insert(word);
  }
}

std::unique_ptr<Clock> MakeClock(const Options& options, const char* sourceDateEpoch) {
  if (!options.now.empty()) {
    DateTime now = 0;
    if (options.now.size() != 19 || !ParseIso(options.now, now)) {
      throw UsageError("--now wants \"YYYY-MM-DD hh:mm:ss\", not \"" + options.now + "\"");
    }
    return std::make_unique<FixedClock>(now);
  }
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

std::string UsageLine(const Command& command) {
  return command.name + " SITEFILE" + (command.arguments.empty() ? "" : " " + command.arguments);
}

std::string HelpText() {
  std::ostringstream text;
  text << "Usage: tessarin-cli [OPTION...] COMMAND SITEFILE [ARG...]\n"
          "Works on a Tessarin site file without the window.\n\n"
          "Commands:\n";
  for (const Command& command : Commands()) {
    text << "  " << UsageLine(command) << "\n";
    std::istringstream lines(command.help);
    for (std::string line; std::getline(lines, line);) text << "      " << line << "\n";
    for (const auto& [flag, help] : command.flags) text << "      " << flag << "  " << help << "\n";
  }
  text << "\nOptions:\n"
          "  --types FILE     read the file types from FILE instead of the options file's types file\n"
          "  --options FILE   read the program options from FILE instead of tessarin.ini beside\n"
          "                   the program (the batch command never writes the options file)\n"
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

int RunCommand(const Command& command, Parsed& parsed, const Environment& env) {
  const Options& options = parsed.options;
  const std::unique_ptr<Clock> clock = MakeClock(options, env.sourceDateEpoch);
  ConsoleServices ui(env.err, options.quiet ? nullptr : env.out);
  AppState state(ui, *clock);

  InitProgramState(state, env.appPath);
  if (!options.optionsFile.empty()) state.OptionsFile = options.optionsFile;
  LoadOptions(state);
  if (!options.typesFile.empty()) state.ProgramOptions.TypesFile = options.typesFile;
  LoadTypes(state);

  const std::string& siteFile = parsed.words[1];
  SiteInit(state);
  const SiteReport opened = OpenFile(state, siteFile, env.passwords);
  ShowMessages(ui, opened.messages);
  if (opened.outcome == OpenOutcome::Refused || opened.outcome == OpenOutcome::Unreadable) return kExitUsage;

  Run run{state,         options, siteFile,      {parsed.words.begin() + 2, parsed.words.end()},
          env.passwords, env.out, opened.outcome};
  const int status = command.run(run);
  std::fflush(env.out);
  if (status == kExitUsage) return kExitUsage;
  return status != 0 || ui.MessagesShown() > 0 ? kExitMessages : kExitClean;
}

}  // namespace

int RunCli(const std::vector<std::string>& args, const Environment& env) {
  try {
    Parsed parsed = Parse(args);
    if (parsed.help) {
      std::fputs(HelpText().c_str(), env.out);
      return kExitClean;
    }
    if (parsed.words.empty()) throw UsageError("no command given");
    const Command* command = FindCommand(parsed.words[0]);
    if (command == nullptr) throw UsageError("unknown command " + parsed.words[0]);
    ClaimFlags(*command, parsed);
    if (parsed.words.size() < 2) throw UsageError(command->name + " needs a site file");
    const int extra = static_cast<int>(parsed.words.size()) - 2;
    if (extra < command->minArgs || (command->maxArgs >= 0 && extra > command->maxArgs)) {
      throw UsageError("usage: tessarin-cli " + UsageLine(*command));
    }
    return RunCommand(*command, parsed, env);
  } catch (const UsageError& error) {
    std::fprintf(env.err, "tessarin-cli: %s\nTry 'tessarin-cli --help' for more.\n", error.what());
    return kExitUsage;
  }
}

}  // namespace tessarin::cli
