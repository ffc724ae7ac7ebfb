/*
 * Plays the user's part from queues filled beforehand. Each question, input box or file dialog is
 * recorded first and then takes the oldest answer of its own queue, so one that throws for want of
 * an answer is still on record. Progress borrows the caller's cancel flag from ShowProgress until
 * CloseProgress or a scripted Cancel; outside that span DoEvents does nothing.
 */
#include "services/scriptedservices.h"

#include <cstdio>

namespace tessarin {
namespace {

[[noreturn]] void Unscripted(const std::string& what) {
  std::fprintf(stderr, "unscripted %s\n", what.c_str());
  throw UnscriptedQuestion("unscripted " + what);
}

}  // namespace

MsgAnswer ScriptedServices::MessageBox(const std::string& text, MsgStyle style) {
  messages_.push_back({text, style});
  if (!IsQuestion(style)) return MsgAnswer::Ok;
  if (answers_.empty()) Unscripted(std::string("question (") + StyleName(style) + "): " + text);
  const MsgAnswer answer = answers_.front();
  answers_.pop_front();
  return answer;
}

MsgAnswer ScriptedServices::AskWithCheckBox(const std::string& text, const std::string& checkText,
                                            bool enabled, bool& checked) {
  checkBoxes_.emplace_back(checkText, enabled);
  const MsgAnswer answer = MessageBox(text, MsgStyle::OkCancelQuestion);
  // Reached only once the question has its answer, and applied even when that is Cancel. A
  // disabled box uses up its queued tick too, leaving `checked` as the caller set it.
  if (!checks_.empty()) {
    if (enabled) checked = checks_.front();
    checks_.pop_front();
  }
  return answer;
}

std::string ScriptedServices::InputBox(const std::string& prompt, const std::string& title,
                                       const std::string& defaultText) {
  recordedInputs_.push_back({prompt, title, defaultText});
  if (inputs_.empty()) Unscripted("input box: " + title + ": " + prompt);
  std::string answer = std::move(inputs_.front());
  inputs_.pop_front();
  return answer;
}

std::string ScriptedServices::FileDialog(const std::string& filter, FileDialogMode mode) {
  recordedFiles_.push_back({filter, mode, fileDialogFolder_});
  if (files_.empty()) Unscripted("file dialog: " + filter);
  std::string path = std::move(files_.front());
  files_.pop_front();
  return path;
}

void ScriptedServices::DoEvents() {
  if (progressFlag_ == nullptr) return;
  // The count rises before the comparison: with `cancelAtEvent_` 3 the third call cancels, and the
  // initial 0 matches none.
  if (++eventsSinceProgress_ == cancelAtEvent_ || (cancelWhen_ && cancelWhen_())) {
    *progressFlag_ = true;
    // Forgetting the flag makes ProgressShown false and keeps later events from writing to it.
    progressFlag_ = nullptr;
  }
}

void ScriptedServices::ShowProgress(const std::string& caption, bool& cancelFlag) {
  progressCaptions_.push_back(caption);
  progressFlag_ = &cancelFlag;
  eventsSinceProgress_ = 0;
}

void ScriptedServices::CloseProgress() { progressFlag_ = nullptr; }

std::vector<std::string> ScriptedServices::MessageTexts() const {
  std::vector<std::string> texts;
  texts.reserve(messages_.size());
  for (const auto& m : messages_) texts.push_back(m.text);
  return texts;
}

// Empties the records only: queued answers, cancel settings, clipboard and a shown progress stay.
void ScriptedServices::Clear() {
  messages_.clear();
  recordedInputs_.clear();
  recordedFiles_.clear();
  progressTexts_.clear();
  progressCounts_.clear();
  transferLines_.clear();
  progressCaptions_.clear();
  checkBoxes_.clear();
}

}  // namespace tessarin
