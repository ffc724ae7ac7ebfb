#pragma once

#include <string>

namespace tessarin {

// The lines of an FTP command script. The script is a command language for an FTP client,
// so a text from the site must never end a line early (a line break, or any other control
// character, could start a command of its own) and must never close a quoted word early
// (a double quote could move an upload elsewhere). Such texts are refused before they
// are written; a word with a blank or a backslash is put in double quotes, as the client
// expects.

// True when the text holds no control character and no double quote.
bool IsScriptSafe(const std::string& text);

// The text as one word of a command: in double quotes when it holds a blank or a
// backslash, as it is otherwise.
std::string FtpWord(const std::string& text);

// "open " + machine; the machine stays as it is, so "host port" opens that port.
std::string FtpOpenLine(const std::string& machine);
std::string FtpUserLine(const std::string& username, const std::string& password);
// "bin" or "ascii"
std::string FtpModeLine(bool binary);
std::string FtpPutLine(const std::string& localPath, const std::string& remotePath);
std::string FtpMkdirLine(const std::string& remotePath);
std::string FtpGetLine(const std::string& remotePath, const std::string& localPath);
// Fetches every file of a remote folder into the local folder.
std::string FtpMgetLine(const std::string& remotePath, const std::string& localPath);

}  // namespace tessarin
