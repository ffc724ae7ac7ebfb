#pragma once

#include <QPointer>

#include "services/uiservices.h"
#include "ui/qtservices/frmgenerate.h"

class QWidget;

namespace tessarin {

// The services of the windowed program: Qt's message box, input box and file dialog,
// the busy pointer, the processing of pending events, the progress window and the
// system clipboard's text.
class QtServices final : public UiServices {
 public:
  // Dialogs are placed over the parent window once it is set.
  void SetParentWindow(QWidget* parent) { parent_ = parent; }

  MsgAnswer MessageBox(const std::string& text, MsgStyle style) override;
  MsgAnswer AskWithCheckBox(const std::string& text, const std::string& checkText, bool enabled,
                            bool& checked) override;
  std::string InputBox(const std::string& prompt, const std::string& title,
                       const std::string& defaultText) override;
  std::string FileDialog(const std::string& filter, FileDialogMode mode) override;
  void SetFileDialogFolder(const std::string& folder) override { folder_ = folder; }
  void SetBusy(bool busy) override;
  void DoEvents() override;
  void ShowProgress(const std::string& caption, bool& cancelFlag) override;
  void ProgressText(const std::string& text) override;
  void ProgressCount(int done, int total) override;
  void ProgressTransfer(const std::string& line, int done, int total) override;
  void CloseProgress() override;
  std::string ClipboardText() override;
  void SetClipboardText(const std::string& text) override;

  // The progress window while it is open, else null.
  frmGenerate* Progress() const { return progress_; }

 private:
  QPointer<QWidget> parent_;
  std::string folder_;
  QPointer<frmGenerate> progress_;
  bool busy_ = false;
};

}  // namespace tessarin
