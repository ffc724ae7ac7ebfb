#include "services/consoleservices.h"

#include <algorithm>

namespace tessarin {
namespace {

// One line per message: a line break inside the text becomes a blank.
std::string OneLine(std::string text) {
  std::replace(text.begin(), text.end(), '\r', ' ');
  std::replace(text.begin(), text.end(), '\n', ' ');
  return text;
}

}  // namespace

MsgAnswer ConsoleServices::MessageBox(const std::string& text, MsgStyle style) {
  ++messagesShown_;
  std::fprintf(messages_, "tessarin: %s\n", OneLine(text).c_str());
  std::fflush(messages_);
  return DefaultAnswer(style);
}

std::string ConsoleServices::InputBox(const std::string& prompt, const std::string&, const std::string&) {
  // Nobody can type an answer: the prompt is shown and treated as cancelled, so a
  // repeated question can never loop.
  ++messagesShown_;
  std::fprintf(messages_, "tessarin: %s\n", OneLine(prompt).c_str());
  std::fflush(messages_);
  return {};
}

std::string ConsoleServices::FileDialog(const std::string&, FileDialogMode) { return {}; }

void ConsoleServices::ShowProgress(const std::string&, bool&) {}

void ConsoleServices::ProgressText(const std::string& text) {
  if (progress_ == nullptr) return;
  std::fprintf(progress_, "%s\n", OneLine(text).c_str());
  std::fflush(progress_);
}

}  // namespace tessarin
