/*
 * Turns a script into checked commands in two passes. The first gives each line to ReadLine, which
 * splits it into words and holds them against the verb's row in kRules; a bad line becomes a
 * numbered error and reading goes on. The second checks the order of the commands, and runs only
 * when no line failed. Commands from good lines stay in the result beside the errors, so a caller
 * must find errors empty before using them.
 */
#include "ftp/ftpcommands.h"

#include <algorithm>
#include <optional>

namespace tessarin {
namespace {

// One row of the command table. The word counts and localWord leave out the command itself, so for
// "put LOCAL REMOTE" both counts are 2 and localWord is 0.
struct VerbRule {
  const char* name;
  FtpVerb verb;
  std::size_t minWords;
  std::size_t maxWords;
  int localWord;  // index of the word that names a local file, or -1
};

// "user NAME" alone is a login with an empty password.
constexpr VerbRule kRules[] = {
    {"open", FtpVerb::Open, 1, 2, -1},   {"user", FtpVerb::User, 1, 2, -1},
    {"bin", FtpVerb::Binary, 0, 0, -1},  {"ascii", FtpVerb::Ascii, 0, 0, -1},
    {"mkdir", FtpVerb::Mkdir, 1, 1, -1}, {"put", FtpVerb::Put, 2, 2, 0},
    {"get", FtpVerb::Get, 2, 2, 1},      {"mget", FtpVerb::Mget, 2, 2, 1},
    {"list", FtpVerb::List, 1, 1, -1},   {"delete", FtpVerb::Delete, 1, 1, -1},
    {"rmdir", FtpVerb::Rmdir, 1, 1, -1}, {"quit", FtpVerb::Quit, 0, 0, -1},
};

// The comparison is exact, so "PUT" is unknown. The pointer leads into the constant table and
// stays valid.
const VerbRule* FindRule(const std::string& name) {
  for (const VerbRule& rule : kRules) {
    if (name == rule.name) return &rule;
  }
  return nullptr;
}

bool HoldsControl(const std::string& line) {
  for (const char c : line) {
    // Where char is signed, a byte from 0x80 up is negative and would pass for a control character
    // without this cast.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f) return true;
  }
  return false;
}

// Splits a line into words; nullopt with `error` set when the quoting is malformed.
std::optional<std::vector<std::string>> SplitWords(const std::string& line, std::string& error) {
  std::vector<std::string> words;
  std::size_t at = 0;
  while (at < line.size()) {
    if (line[at] == ' ') {
      ++at;
      continue;
    }
    if (line[at] == '"') {
      std::string word;
      std::size_t close = at + 1;
      while (close < line.size() && line[close] != '"') {
        // A backslash is dropped only before a quote or another backslash: "a\"b\c" in quotes
        // gives a"b\c. An escaped quote never closes the word, so a word ending in \" counts as
        // not closed.
        const bool escape = line[close] == '\\' && close + 1 < line.size() &&
                            (line[close + 1] == '"' || line[close + 1] == '\\');
        if (escape) ++close;
        word += line[close++];
      }
      if (close >= line.size()) {
        error = "a quoted word is not closed";
        return std::nullopt;
      }
      // Without this, "a"b would be read as two words although no blank parts them.
      if (close + 1 < line.size() && line[close + 1] != ' ') {
        error = "a quoted word runs on after its closing quote";
        return std::nullopt;
      }
      words.push_back(std::move(word));
      at = close + 1;
      continue;
    }
    // find gives npos for the last word of the line; min turns that into the line's end.
    const std::size_t end = std::min(line.find(' ', at), line.size());
    std::string word = line.substr(at, end - at);
    if (word.find('"') != std::string::npos) {
      error = "a double quote stands inside a word";
      return std::nullopt;
    }
    words.push_back(std::move(word));
    at = end;
  }
  return words;
}

// Gives the reason a local name is refused, or an empty string. A name beginning with "-" fails
// the absolute path test.
std::string LocalNameProblem(const std::string& name) {
  if (!name.empty() && name.front() == '|') return "a local name beginning with \"|\" would run a command";
  if (name.empty() || name.front() != '/') return "the local name " + name + " is not an absolute path";
  return {};
}

// What is wrong with the line, empty when it is a well-formed command; `command` gets it.
std::string ReadLine(const std::string& line, FtpCommand& command) {
  // Blanks before the "!" are skipped, so indenting does not hide it.
  if (line.find_first_not_of(' ') != std::string::npos && line[line.find_first_not_of(' ')] == '!')
    return "a shell escape (\"!\") is refused";
  // The length 2 is needed because the NUL would otherwise end the set after the CR. This runs on
  // the whole line, so it holds for a password too.
  if (line.find_first_of(std::string("\r\0", 2)) != std::string::npos)
    return "the line holds a control character";
  std::string error;
  std::optional<std::vector<std::string>> words = SplitWords(line, error);
  if (!words) return error;
  if (words->empty()) return "the line is empty";
  const VerbRule* rule = FindRule(words->front());
  if (rule == nullptr) return "unknown command " + words->front();
  words->erase(words->begin());
  // A password may hold any byte but a line break; no other word holds a control character.
  for (std::size_t i = 0; i < words->size(); ++i) {
    // The command is already erased from words, so index 1 of "user NAME PASSWORD" is the
    // password.
    if (HoldsControl((*words)[i]) && !(rule->verb == FtpVerb::User && i == 1))
      return "the line holds a control character";
  }
  if (words->size() < rule->minWords || words->size() > rule->maxWords)
    return std::string("wrong number of words for ") + rule->name;
  for (const std::string& word : *words) {
    // An empty word can only come from a pair of quotes; "user" may have one, as for an empty
    // password.
    if (word.empty() && rule->verb != FtpVerb::User) return std::string("an empty word for ") + rule->name;
  }
  if (rule->localWord >= 0) {
    const std::string problem = LocalNameProblem((*words)[static_cast<std::size_t>(rule->localWord)]);
    if (!problem.empty()) return problem;
  }
  // The verb has no value before this point, so the caller may use command only when the result is
  // empty.
  command.verb = rule->verb;
  command.words = std::move(*words);
  return {};
}

// Where a command may stand: "open" first, "user" second, "quit" last, each only there.
std::string OrderProblem(const FtpCommand& command, std::size_t index, bool last) {
  // index counts commands, not script lines. The tests run in this order so that a misplaced first
  // or second command is told what belongs there.
  const bool open = command.verb == FtpVerb::Open;
  const bool user = command.verb == FtpVerb::User;
  if (index == 0 && !open) return "the script must begin with open";
  if (index == 1 && !user) return "user must follow open";
  if (index > 0 && open) return "open may only begin the script";
  if (index != 1 && user) return "user may only follow open";
  if (command.verb == FtpVerb::Quit && !last) return "quit may only end the script";
  return {};
}

}  // namespace

const char* FtpVerbName(FtpVerb verb) {
  for (const VerbRule& rule : kRules) {
    if (rule.verb == verb) return rule.name;
  }
  return "";
}

FtpScriptParse ParseFtpScript(const std::string& script) {
  FtpScriptParse parse;
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < script.size()) {
    std::size_t end = script.find('\n', start);
    if (end == std::string::npos) end = script.size();
    std::string line = script.substr(start, end - start);
    // Only one CR belongs to the line end; a further one stays in the line and makes ReadLine
    // refuse it.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    // A line break at the very end adds no line, but an empty line in between is kept, so the
    // numbers match the script; ReadLine then refuses it.
    start = end + 1;
  }
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const int number = static_cast<int>(i) + 1;
    FtpCommand command;
    command.line = number;
    const std::string problem = ReadLine(lines[i], command);
    if (!problem.empty()) {
      parse.errors.push_back("line " + std::to_string(number) + ": " + problem);
      continue;
    }
    parse.commands.push_back(std::move(command));
  }
  // A refused line is missing from commands, which would shift the indexes and bring up false
  // order errors.
  if (!parse.errors.empty()) return parse;
  if (parse.commands.empty()) parse.errors.emplace_back("line 1: the script must begin with open");
  for (std::size_t i = 0; i < parse.commands.size(); ++i) {
    const FtpCommand& command = parse.commands[i];
    const std::string problem = OrderProblem(command, i, i + 1 == parse.commands.size());
    if (!problem.empty()) parse.errors.push_back("line " + std::to_string(command.line) + ": " + problem);
  }
  // A lone "open" passes the loop above, as there is no second command to test.
  if (parse.commands.size() == 1) parse.errors.emplace_back("line 2: user must follow open");
  return parse;
}

}  // namespace tessarin
