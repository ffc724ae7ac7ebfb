#include "services/consoleservices.h"

namespace tessarin {

std::string EscapedLine(const std::string& text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string line;
  line.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte != 0x7F) {
      line += c;
    } else if (c == '\n') {
      line += "\\n";
    } else if (c == '\r') {
      line += "\\r";
    } else if (c == '\t') {
      line += "\\t";
    } else {
      line += {'\\', 'x', kHex[byte >> 4], kHex[byte & 0xF]};
    }
  }
  return line;
}

MsgAnswer ConsoleServices::MessageBox(const std::string& text, MsgStyle style) {
  ++messagesShown_;
  std::fprintf(messages_, "tessarin: %s\n", EscapedLine(text).c_str());
  std::fflush(messages_);
  return DefaultAnswer(style);
}

void ConsoleServices::Notice(const std::string& text) {
  std::fprintf(messages_, "tessarin: %s\n", EscapedLine(text).c_str());
  std::fflush(messages_);
}

std::string ConsoleServices::InputBox(const std::string& prompt, const std::string&, const std::string&) {
  // Nobody can type an answer: the prompt is shown and treated as cancelled, so a
  // repeated question can never loop.
  // A line break that ends the prompt only sets the box's answer apart; it is no part of the line.
  std::string text = prompt;
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  ++messagesShown_;
  std::fprintf(messages_, "tessarin: %s\n", EscapedLine(text).c_str());
  std::fflush(messages_);
  return {};
}

std::string ConsoleServices::FileDialog(const std::string&, FileDialogMode) { return {}; }

void ConsoleServices::ShowProgress(const std::string&, bool&) {}

void ConsoleServices::ProgressText(const std::string& text) {
  if (progress_ == nullptr) return;
  std::fprintf(progress_, "%s\n", EscapedLine(text).c_str());
  std::fflush(progress_);
}

void ConsoleServices::ProgressTransfer(const std::string& line, int, int) {
  if (progress_ == nullptr) return;
  std::fprintf(messages_, "%s\n", EscapedLine(line).c_str());
  std::fflush(messages_);
}

}  // namespace tessarin
