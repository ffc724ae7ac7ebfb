/*
 * Builds single script lines as plain text, without line ends. Only IsScriptSafe inspects
 * characters; the line builders check nothing themselves, so callers must test their texts first.
 */
#include "install/ftpwords.h"

#include <algorithm>

namespace tessarin {

bool IsScriptSafe(const std::string& text) {
  return std::none_of(text.begin(), text.end(), [](char c) {
    // Where char is signed, bytes from 0x80 up are negative and would count as below 0x20,
    // refusing UTF-8 names.
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7f || c == '"';
  });
}

std::string FtpWord(const std::string& text) {
  if (text.find_first_of(" \\") == std::string::npos) return text;
  // Nothing inside is escaped, so the text must hold no double quote.
  return "\"" + text + "\"";
}

std::string FtpOpenLine(const std::string& machine) { return "open " + machine; }

std::string FtpUserLine(const std::string& username, const std::string& password) {
  return "user " + FtpWord(username) + " " + FtpWord(password);
}

std::string FtpModeLine(bool binary) { return binary ? "bin" : "ascii"; }

std::string FtpPutLine(const std::string& localPath, const std::string& remotePath) {
  return "put " + FtpWord(localPath) + " " + FtpWord(remotePath);
}

std::string FtpMkdirLine(const std::string& remotePath) { return "mkdir " + FtpWord(remotePath); }

std::string FtpGetLine(const std::string& remotePath, const std::string& localPath) {
  return "get " + FtpWord(remotePath) + " " + FtpWord(localPath);
}

std::string FtpMgetLine(const std::string& remotePath, const std::string& localPath) {
  return "mget " + FtpWord(remotePath + "/*") + " " + FtpWord(localPath);
}

}  // namespace tessarin
