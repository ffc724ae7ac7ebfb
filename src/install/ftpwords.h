#pragma once

#include <string>

namespace tessarin {

// The lines of an FTP command script. The script is a command language for an FTP client,
// so a text from the site must never end a line early (a line break could start a command of
// its own). Names and addresses are refused when they hold a control character or a double
// quote; the password may hold any byte but a line break or NUL. A word with a blank, a
// backslash, a double quote or a control character is put in double quotes, inside which
// \" stands for a double quote and \\ for a backslash before one (or at the end); any other
// backslash stands for itself, as in the quoted words of older scripts.

// The line tessarin-ftp writes on its error output when it logged in with a password over a
// connection without TLS, and what installation then tells the user, once per run.
inline constexpr const char* kFtpSentUnencryptedLine =
    "warning: the server offered no TLS: the password was sent unencrypted";
inline constexpr const char* kSentUnencryptedMessage =
    "The FTP server offered no TLS, so the password was sent unencrypted. To refuse such servers, "
    "choose \"FTPS (TLS required)\" as the method in the site options.";

// True when the text holds no control character and no double quote.
bool IsScriptSafe(const std::string& text);
// True when the text holds no line break and no NUL byte: what a password may hold.
bool IsPasswordScriptSafe(const std::string& text);

// The text as one word of a command: in double quotes when it needs them (an empty text
// included), as it is otherwise.
std::string FtpWord(const std::string& text);

// "open " + machine; the machine stays as it is, so "host port" opens that port.
std::string FtpOpenLine(const std::string& machine);
std::string FtpUserLine(const std::string& username, const std::string& password);
// "bin" or "ascii"
std::string FtpModeLine(bool binary);
std::string FtpPutLine(const std::string& localPath, const std::string& remotePath);
std::string FtpMkdirLine(const std::string& remotePath);
std::string FtpGetLine(const std::string& remotePath, const std::string& localPath);
// Prints every file beneath a remote folder, as "file SIZE NAME" lines.
std::string FtpListLine(const std::string& remotePath);
std::string FtpDeleteLine(const std::string& remotePath);
std::string FtpRmdirLine(const std::string& remotePath);
// Fetches every file of a remote folder into the local folder.
std::string FtpMgetLine(const std::string& remotePath, const std::string& localPath);

}  // namespace tessarin
