#pragma once

#include <QDialog>

#include "model/appstate.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace tessarin {

// The program options dialog: the types file, the FTP program and the generation and
// token switches. Shown without blocking.
class frmOptionsTessarin : public QDialog {
  Q_OBJECT

 public:
  explicit frmOptionsTessarin(AppState& state, QWidget* parent = nullptr);

  // OK: stores the switches and the FTP program, writes the options file, then takes
  // over a new types file with its questions. Answering No to saving into a file that
  // does not exist keeps the dialog open.
  void cmdOk_Click();

  QLineEdit *txtTypesFile, *txtFtpProgram;
  QCheckBox *chkAutoGenerate, *chkGenerateChildren, *chkChildrenAsTokens;
  QPushButton *cmdOk, *cmdCancel;

 private:
  // False when the dialog must stay open.
  bool TakeOverTypesFile(const std::string& typesFile);

  AppState& state_;
};

}  // namespace tessarin
