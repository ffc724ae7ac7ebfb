/*
 * Checks site texts for use in an FTP script and builds the script's command lines. Names and
 * passwords pass through FtpWord, which quotes them only where needed, while the machine goes in
 * unquoted. The builders refuse nothing, so the checks have to come first: FtpWord keeps a line
 * break as it is, even inside quotes.
 */
#include "install/ftpwords.h"

#include <algorithm>

namespace tessarin {

bool IsScriptSafe(const std::string& text) {
  return std::none_of(text.begin(), text.end(), [](char c) {
    // Where char is signed, a UTF-8 byte such as 0xC3 would be negative and count as a control
    // character without the cast.
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7f || c == '"';
  });
}

bool IsPasswordScriptSafe(const std::string& text) {
  // The length 3 is needed because a string built from the literal alone would end before the NUL
  // and never look for it.
  return text.find_first_of(std::string("\r\n\0", 3)) == std::string::npos;
}

std::string FtpWord(const std::string& text) {
  // An empty text is not plain: without its quotes the word would vanish from the line.
  const bool plain = !text.empty() && std::none_of(text.begin(), text.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte <= 0x20 || byte == 0x7f || c == '"' || c == '\\';
  });
  if (plain) return text;
  std::string word = "\"";
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const bool beforeSpecial = i + 1 == text.size() || text[i + 1] == '"' || text[i + 1] == '\\';
    if (c == '"' || (c == '\\' && beforeSpecial)) word += '\\';
    word += c;
  }
  return word + "\"";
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

std::string FtpListLine(const std::string& remotePath) { return "list " + FtpWord(remotePath); }

std::string FtpDeleteLine(const std::string& remotePath) { return "delete " + FtpWord(remotePath); }

std::string FtpRmdirLine(const std::string& remotePath) { return "rmdir " + FtpWord(remotePath); }

std::string FtpGetLine(const std::string& remotePath, const std::string& localPath) {
  return "get " + FtpWord(remotePath) + " " + FtpWord(localPath);
}

std::string FtpMgetLine(const std::string& remotePath, const std::string& localPath) {
  return "mget " + FtpWord(remotePath + "/*") + " " + FtpWord(localPath);
}

}  // namespace tessarin
