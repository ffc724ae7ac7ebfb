/*
 * Carries out the core's requests to the user with Qt dialogs, the clipboard and the mouse
 * pointer. Core texts pass through ToQ() on the way in, and what the user typed or chose comes
 * back through FromQ() as UTF-8. Message, input and file dialogs block until answered, while the
 * progress window stays open beside the running command, which feeds it and lets events run. The
 * busy pointer and the dialogs' normal pointer share Qt's stack of override cursors, so every push
 * needs exactly one pop.
 */
#include "ui/qtservices/qtservices.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

#include "ui/qtservices/msgboxlook.h"
#include "ui/qtservices/qtext.h"
#include "ui/qtservices/qtfilter.h"

namespace tessarin {
namespace {

const QString kTitle = QStringLiteral("Tessarin");

// Texts of the core end their lines with CR LF.
QString DisplayText(const std::string& text) { return ToQ(text).replace("\r\n", "\n"); }

// A dialog always gets the normal pointer, also in the middle of a busy command.
class NormalPointer {
 public:
  // The arrow goes on top of a wait cursor set by SetBusy(), and the destructor uncovers that
  // cursor again, whichever way the dialog's function is left.
  NormalPointer() { QApplication::setOverrideCursor(Qt::ArrowCursor); }
  ~NormalPointer() { QApplication::restoreOverrideCursor(); }
  // A copy would pop the cursor stack a second time and take away a cursor that someone else had
  // set.
  NormalPointer(const NormalPointer&) = delete;
  NormalPointer& operator=(const NormalPointer&) = delete;
};

}  // namespace

MsgAnswer QtServices::MessageBox(const std::string& text, MsgStyle style) {
  const MsgBoxLook look = LookFor(style);
  QMessageBox box(look.icon, kTitle, DisplayText(text), look.buttons, parent_);
  box.setDefaultButton(look.defaultButton);
  const NormalPointer pointer;
  return AnswerFor(static_cast<QMessageBox::StandardButton>(box.exec()));
}

MsgAnswer QtServices::AskWithCheckBox(const std::string& text, const std::string& checkText, bool enabled,
                                      bool& checked) {
  const MsgBoxLook look = LookFor(MsgStyle::OkCancelQuestion);
  QMessageBox box(look.icon, kTitle, DisplayText(text), look.buttons, parent_);
  box.setDefaultButton(look.defaultButton);
  auto* check = new QCheckBox(ToQ(checkText), &box);
  check->setObjectName("chkAsked");
  check->setChecked(checked);
  check->setEnabled(enabled);
  box.setCheckBox(check);
  const NormalPointer pointer;
  const MsgAnswer answer = AnswerFor(static_cast<QMessageBox::StandardButton>(box.exec()));
  // The box's state is handed back whatever the answer, Cancel included, so the caller has to look
  // at the answer before using it. It must be read here because the check box is destroyed
  // together with the message box.
  checked = check->isChecked();
  return answer;
}

std::string QtServices::InputBox(const std::string& prompt, const std::string& title,
                                 const std::string& defaultText) {
  const NormalPointer pointer;
  bool ok = false;
  const QString answer = QInputDialog::getText(parent_, ToQ(title), DisplayText(prompt), QLineEdit::Normal,
                                               ToQ(defaultText), &ok);
  // Cancel and an empty entry both give an empty string; the caller cannot tell them apart.
  return ok ? FromQ(answer) : std::string();
}

std::string QtServices::FileDialog(const std::string& filter, FileDialogMode mode) {
  const NormalPointer pointer;
  const QString qtFilter = ToQtFilter(filter);
  // Preselects the first entry, "Site Files (*.site)" for the site filter. The dialog writes the
  // user's choice of filter back here, but it is not passed on.
  QString selected = FirstQtFilter(qtFilter);
  const QString folder = ToQ(folder_);
  // Choosing a folder uses no filter. In all modes a cancelled dialog gives an empty path.
  if (mode == FileDialogMode::Folder)
    return FromQ(QFileDialog::getExistingDirectory(parent_, kTitle, folder));
  // The callers ask their own questions about overwriting.
  const QString path = mode == FileDialogMode::Open
                           ? QFileDialog::getOpenFileName(parent_, kTitle, folder, qtFilter, &selected)
                           : QFileDialog::getSaveFileName(parent_, kTitle, folder, qtFilter, &selected,
                                                          QFileDialog::DontConfirmOverwrite);
  return FromQ(path);
}

void QtServices::SetBusy(bool busy) {
  // Busy is a state, not a count: without this test, two calls with true and one with false would
  // leave a wait cursor on the stack. The first false ends the busy state however often true was
  // asked for.
  if (busy == busy_) return;
  busy_ = busy;
  if (busy) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
  } else {
    QApplication::restoreOverrideCursor();
  }
}

// Handles the events that are waiting and returns. A click on the progress window's Cancel button
// reaches its handler here while a command is running.
void QtServices::DoEvents() { QCoreApplication::processEvents(); }

void QtServices::ShowProgress(const std::string& caption, bool& cancelFlag) {
  // A window left from an earlier command is closed first, so that progress_ can be given the new
  // one.
  CloseProgress();
  progress_ = new frmGenerate(ToQ(caption), cancelFlag, parent_);
  progress_->setAttribute(Qt::WA_DeleteOnClose);
  // The command goes on while the window is shown, and lets events run between objects:
  // only Cancel may act then, so no other command can start in the middle of this one.
  progress_->setWindowModality(Qt::ApplicationModal);
  progress_->show();
  // Gives the new window a chance to be drawn before the command starts its work.
  QCoreApplication::processEvents();
}

void QtServices::ProgressText(const std::string& text) {
  if (progress_) progress_->Add(ToQ(text));
}

void QtServices::ProgressCount(int done, int total) {
  if (progress_) progress_->Count(done, total);
}

void QtServices::ProgressTransfer(const std::string& line, int done, int total) {
  // The line comes first here but last in Count(); it takes the place of the "N of M" text.
  if (progress_) progress_->Count(done, total, ToQ(line));
}

void QtServices::CloseProgress() {
  // Does nothing when no window is open, so ShowProgress() can call it unconditionally.
  if (progress_) progress_->close();
}

// The clipboard proper, not the selection that marking text fills on some systems.
std::string QtServices::ClipboardText() {
  return FromQ(QGuiApplication::clipboard()->text(QClipboard::Clipboard));
}

void QtServices::SetClipboardText(const std::string& text) {
  // Uses ToQ() rather than DisplayText(), so CR LF line ends are handed to the clipboard
  // unchanged.
  QGuiApplication::clipboard()->setText(ToQ(text), QClipboard::Clipboard);
}

}  // namespace tessarin
