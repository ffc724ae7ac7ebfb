#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace tessarin {

// The small progress window of long commands: the current step in lblFile and a Cancel
// button. Shown without blocking, centred on the screen.
class frmGenerate : public QDialog {
  Q_OBJECT

 public:
  // cancelFlag is set when Cancel is pressed; it must outlive the window.
  frmGenerate(const QString& caption, bool& cancelFlag, QWidget* parent = nullptr);

  // Shows a step's text and repaints at once: the command yields only between objects.
  void Add(const QString& text);
  QString StepText() const;
  QPushButton* CancelButton() const { return cmdOk; }
  // Cancel, and also Escape: sets the flag and closes the window.
  void reject() override;

 private:
  void CentreOnScreen();

  bool& cancelFlag_;
  QLabel* lblFile;
  QPushButton* cmdOk;
};

}  // namespace tessarin
