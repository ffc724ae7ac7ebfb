#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;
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
  // Shows the bar and "N of M" once the command knows how many objects it takes up.
  void Count(int done, int total);
  QString CountText() const;
  // The same with a line of its own in place of "N of M": how far a transfer of files is.
  void Count(int done, int total, const QString& line);
  QPushButton* CancelButton() const { return cmdOk; }
  // Cancel, and also Escape: sets the flag and closes the window.
  void reject() override;

 private:
  void CentreOnScreen();

  bool& cancelFlag_;
  QLabel* lblFile;
  QProgressBar* prgDone;
  QLabel* lblCount;
  QPushButton* cmdOk;
};

}  // namespace tessarin
