#pragma once

#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "services/uiservices.h"

namespace tessarin {

// Thrown when the program asks something that the test did not script an answer for.
class UnscriptedQuestion : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

struct RecordedMessage {
  std::string text;
  MsgStyle style;
};

struct RecordedInput {
  std::string prompt;
  std::string title;
  std::string defaultText;
};

struct RecordedFileDialog {
  std::string filter;
  FileDialogMode mode;
  std::string folder;  // the folder it was shown in first
};

// Services for tests: records everything shown and plays back queued answers. A message
// box with only an OK button needs no answer; any other question, input box or file
// dialog without a queued answer throws UnscriptedQuestion. The clipboard is a text the
// test can set and read.
class ScriptedServices final : public UiServices {
 public:
  void QueueAnswer(MsgAnswer answer) { answers_.push_back(answer); }
  void QueueInput(std::string text) { inputs_.push_back(std::move(text)); }
  void QueueFile(std::string path) { files_.push_back(std::move(path)); }
  // Ticks (or clears) the check box of the next question that has one, when it is enabled.
  void QueueCheck(bool ticked) { checks_.push_back(ticked); }
  // The n-th DoEvents (counted from 1 since the last ShowProgress) presses Cancel.
  void CancelAtEvent(int n) { cancelAtEvent_ = n; }
  // Each DoEvents asks `press` and presses Cancel when it says so.
  void CancelWhen(std::function<bool()> press) { cancelWhen_ = std::move(press); }

  MsgAnswer MessageBox(const std::string& text, MsgStyle style) override;
  MsgAnswer AskWithCheckBox(const std::string& text, const std::string& checkText, bool enabled,
                            bool& checked) override;
  std::string InputBox(const std::string& prompt, const std::string& title,
                       const std::string& defaultText) override;
  std::string FileDialog(const std::string& filter, FileDialogMode mode) override;
  void SetFileDialogFolder(const std::string& folder) override { fileDialogFolder_ = folder; }
  void SetBusy(bool busy) override { busy_ = busy; }
  void DoEvents() override;
  void ShowProgress(const std::string& caption, bool& cancelFlag) override;
  void ProgressText(const std::string& text) override { progressTexts_.push_back(text); }
  void ProgressCount(int done, int total) override { progressCounts_.emplace_back(done, total); }
  void ProgressTransfer(const std::string& line, int, int) override { transferLines_.push_back(line); }
  void CloseProgress() override;
  std::string ClipboardText() override { return clipboard_; }
  void SetClipboardText(const std::string& text) override { clipboard_ = text; }

  const std::vector<RecordedMessage>& Messages() const { return messages_; }
  std::vector<std::string> MessageTexts() const;
  const std::vector<RecordedInput>& Inputs() const { return recordedInputs_; }
  const std::vector<RecordedFileDialog>& FileDialogs() const { return recordedFiles_; }
  const std::vector<std::string>& ProgressTexts() const { return progressTexts_; }
  const std::vector<std::pair<int, int>>& ProgressCounts() const { return progressCounts_; }
  const std::vector<std::string>& TransferLines() const { return transferLines_; }
  // The check boxes of the questions asked: their texts and whether they were enabled.
  const std::vector<std::pair<std::string, bool>>& CheckBoxes() const { return checkBoxes_; }
  const std::vector<std::string>& ProgressCaptions() const { return progressCaptions_; }
  bool Busy() const { return busy_; }
  bool ProgressShown() const { return progressFlag_ != nullptr; }
  // Answers queued but never asked for.
  std::size_t UnusedAnswers() const {
    return answers_.size() + inputs_.size() + files_.size() + checks_.size();
  }
  void Clear();

 private:
  std::deque<MsgAnswer> answers_;
  std::deque<std::string> inputs_;
  std::deque<std::string> files_;
  std::deque<bool> checks_;
  std::vector<std::pair<std::string, bool>> checkBoxes_;
  std::vector<RecordedMessage> messages_;
  std::vector<RecordedInput> recordedInputs_;
  std::vector<RecordedFileDialog> recordedFiles_;
  std::string fileDialogFolder_;
  std::vector<std::string> progressTexts_;
  std::vector<std::pair<int, int>> progressCounts_;
  std::vector<std::string> transferLines_;
  std::vector<std::string> progressCaptions_;
  bool busy_ = false;
  bool* progressFlag_ = nullptr;
  int eventsSinceProgress_ = 0;
  int cancelAtEvent_ = 0;
  std::function<bool()> cancelWhen_;
  std::string clipboard_;
};

}  // namespace tessarin
