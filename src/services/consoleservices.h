#pragma once

#include <cstdio>
#include <string>

#include "services/uiservices.h"

namespace tessarin {

// The text with nothing in it that breaks a line or that a terminal would act on: control
// characters (a line break in a name, an escape sequence) are shown escaped, as \n, \r,
// \t or \xNN. Messages, progress texts and the batch command's printed rows use it.
std::string EscapedLine(const std::string& text);

// The batch command's services: every message box becomes one line "tessarin: " + text
// on stderr, with control characters shown escaped (\n, \r, \t, \xNN); a question takes its
// default button, and an input box or a file dialog gets no answer. Progress texts, one line
// each in the same way, go to the progress stream unless it is null; the lines of a transfer
// then go to the messages' stream, keeping the progress stream for the results. The clipboard is a text
// kept for the run.
class ConsoleServices final : public UiServices {
 public:
  explicit ConsoleServices(std::FILE* messages = stderr, std::FILE* progress = stdout)
      : messages_(messages), progress_(progress) {}

  MsgAnswer MessageBox(const std::string& text, MsgStyle style) override;
  void Notice(const std::string& text) override;
  std::string InputBox(const std::string& prompt, const std::string& title,
                       const std::string& defaultText) override;
  std::string FileDialog(const std::string& filter, FileDialogMode mode) override;
  void SetBusy(bool) override {}
  void DoEvents() override {}
  void ShowProgress(const std::string& caption, bool& cancelFlag) override;
  void ProgressText(const std::string& text) override;
  void ProgressTransfer(const std::string& line, int done, int total) override;
  void CloseProgress() override {}
  std::string ClipboardText() override { return clipboard_; }
  void SetClipboardText(const std::string& text) override { clipboard_ = text; }

  // Number of message boxes shown so far (notices do not count).
  int MessagesShown() const { return messagesShown_; }

 private:
  std::FILE* messages_;
  std::FILE* progress_;
  int messagesShown_ = 0;
  std::string clipboard_;
};

}  // namespace tessarin
