#pragma once

#include <string>
#include <vector>

namespace tessarin {

// The command script that installation writes ("ftp.tmp"), read strictly: only the
// commands and the quoting the installer produces are accepted, so no line of a script,
// whoever wrote it, can reach a transfer engine as anything but one of these commands.
//
// Words are separated by blanks; a word holding a blank, a backslash, a double quote or a
// control character stands in double quotes, inside which \" is a double quote and \\ a
// backslash (any other backslash stands for itself). Only the password of "user" may hold a
// control character, and no line a CR or NUL byte. Lines end with CR LF or LF. The first
// command is "open", the second "user"; "quit" may end the script.
// "list DIR" prints every file beneath the remote DIR on the standard output; "delete FILE"
// removes a remote file, "rmdir DIR" a remote folder when it is empty.
enum class FtpVerb { Open, User, Binary, Ascii, Mkdir, Put, Get, Mget, List, Delete, Rmdir, Quit };

struct FtpCommand {
  FtpVerb verb;
  std::vector<std::string> words;  // the words after the command, unquoted
  int line = 0;                    // 1-based line number in the script
};

struct FtpScriptParse {
  std::vector<FtpCommand> commands;
  std::vector<std::string> errors;  // one "line N: ..." text per refused line
};

// The commands of the script, or the reasons its lines are refused. A local file name
// must be an absolute path: a name beginning with "|" or "-" would make a command-line
// FTP client run a command or read its own input, and a line beginning with "!" would
// start a shell.
FtpScriptParse ParseFtpScript(const std::string& script);

// The command's name as it stands in a script ("open", "put", ...).
const char* FtpVerbName(FtpVerb verb);

}  // namespace tessarin
