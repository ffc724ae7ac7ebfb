#pragma once

#include <QDialog>

#include "model/appstate.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tessarin {

class frmWebTool;

// The search dialog, in replace mode as it is made and in find mode after SetFindMode.
// The mode is read from cmdFind's caption: "&Replace" is replace mode. Shown without
// blocking; Cancel closes it, and a new one starts again at the first object.
class frmFind : public QDialog {
  Q_OBJECT

 public:
  frmFind(AppState& state, frmWebTool& window, QWidget* parent = nullptr);

  // Find mode: only the searched text, over all files, the button captioned "&Find".
  void SetFindMode();
  // One run of the button: find the next object whose file holds the text and show it in
  // the grid, or replace the text in all or the selected objects' files.
  void cmdFind_Click();

  QLabel *Label1, *Label2, *lblFoundName;
  QLineEdit *txtFind, *txtReplace;
  QCheckBox* chkAllFiles;
  QPushButton *cmdFind, *cmdcancel;

  bool fFound = false;
  int FindPos = 0;

 private:
  void ShowFound(const std::string& ref);

  AppState& state_;
  frmWebTool& window_;
};

}  // namespace tessarin
