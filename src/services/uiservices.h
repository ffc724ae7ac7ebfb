#pragma once

#include <string>

namespace tessarin {

// The styles of message box the program uses: buttons, icon and default button.
enum class MsgStyle {
  Plain,                   // OK, no icon
  Critical,                // OK, stop icon
  Exclamation,             // OK, exclamation icon
  Information,             // OK, information icon
  OkCancelQuestion,        // OK Cancel, question icon, OK default
  YesNoQuestion,           // Yes No, question icon, Yes default
  YesNoQuestionDefaultNo,  // Yes No, question icon, No default
  YesNoExclamation,        // Yes No, exclamation icon, Yes default
  YesNoCancelQuestion,     // Yes No Cancel, question icon, Yes default
};

enum class MsgAnswer { Ok, Cancel, Yes, No };

// Folder chooses a directory; the filter is then not used.
enum class FileDialogMode { Open, Save, Folder };

// The answer the default button gives for a style.
MsgAnswer DefaultAnswer(MsgStyle style);

// True for the styles that offer a choice (more than an OK button).
bool IsQuestion(MsgStyle style);

// Readable name of a style, for test failures and diagnostics.
const char* StyleName(MsgStyle style);

// Everything the core asks of the user or shows to the user goes through here.
// Every message box bears the program's title, "Tessarin"; callers never pass one.
class UiServices {
 public:
  virtual ~UiServices() = default;

  virtual MsgAnswer MessageBox(const std::string& text, MsgStyle style = MsgStyle::Plain) = 0;
  // A warning about a command that still succeeded: a message box with the exclamation
  // icon, which the batch command prints without counting it as a failure.
  virtual void Notice(const std::string& text) { MessageBox(text, MsgStyle::Exclamation); }

  // A question with OK (the default) and Cancel and one check box beneath the text, ticked
  // as `checked` says and enabled as `enabled` says; `checked` gets the box's state back.
  virtual MsgAnswer AskWithCheckBox(const std::string& text, const std::string& checkText, bool enabled,
                                    bool& checked) {
    (void)checkText;
    (void)enabled;
    (void)checked;
    return MessageBox(text, MsgStyle::OkCancelQuestion);
  }

  // OK gives the field's text; Cancel gives an empty text.
  virtual std::string InputBox(const std::string& prompt, const std::string& title,
                               const std::string& defaultText) = 0;

  // filter: "Description (*.x)|*.x|All Files (*.*)|*.*"; the first pair is selected.
  // The chosen file's full path, or an empty text on cancel. Asks no questions itself.
  virtual std::string FileDialog(const std::string& filter, FileDialogMode mode) = 0;
  // The folder that file dialogs show first from now on; services without dialogs ignore it.
  virtual void SetFileDialogFolder(const std::string& /*folder*/) {}

  virtual void SetBusy(bool busy) = 0;

  // Lets pending window events run in the middle of a long command.
  virtual void DoEvents() = 0;

  // The progress window: shown without blocking; its Cancel button sets cancelFlag to
  // true and closes the window. The flag must outlive the window.
  virtual void ShowProgress(const std::string& caption, bool& cancelFlag) = 0;
  // Shows a step's text at once.
  virtual void ProgressText(const std::string& text) = 0;
  // How far the command is: `done` of `total` objects taken up.
  virtual void ProgressCount(int /*done*/, int /*total*/) {}
  // How far a transfer of many files is: one line ("N of M files, ...") and `done` of
  // `total` files. The progress window shows it with its bar; the batch command prints it
  // as a progress line on the error output, so that its standard output keeps the results.
  virtual void ProgressTransfer(const std::string& line, int done, int total) {
    ProgressText(line);
    ProgressCount(done, total);
  }
  virtual void CloseProgress() = 0;

  // The clipboard's text: Copy puts a reference name there, Paste reads whatever is there.
  virtual std::string ClipboardText() = 0;
  virtual void SetClipboardText(const std::string& text) = 0;
};

}  // namespace tessarin
