#pragma once

#include <QDialog>
#include <chrono>
#include <functional>
#include <string>

#include "model/appstate.h"
#include "model/typeedit.h"
#include "store/uselock.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace tessarin {

// The file types editor: adds, updates and removes types of TypeTable in place while it is
// open. OK saves the types file and reads it back, Cancel reads it back; one instance,
// shown without blocking.
class frmEditTypes : public QDialog {
  Q_OBJECT

 public:
  // onTypesLoaded runs after every read of the types file the dialog makes, so that the
  // grid shows the icons read.
  frmEditTypes(AppState& state, std::function<void()> onTypesLoaded, QWidget* parent = nullptr);

  // Reads the types file into TypeTable and fills the list from it: at opening, and when
  // the dialog is asked for again while it is open.
  void ReadTypesFile();
  // The list holds the type names in TypeTable order.
  void RefreshTypeTable();
  // Empties the fields and unchecks the boxes; the icon stays.
  void ClearType();

  void lstName_Click();
  void cmdAddType_Click();
  void cmdUpdateType_Click();
  void cmdRemoveType_Click();
  void cmdAttribs_Click();
  void cmdIcon_Click();
  // Editor, Previewer and Generator: a program for the box.
  void BrowseProgram(QLineEdit* box);
  // Saves the types file under its lock, so that a batch run's type change is never lost.
  void cmdOk_Click();
  void cmdCancel_Click();
  // Cancel, and also Esc or the window's close button: the types file is read back.
  void reject() override;

  std::string CurIconFile;
  TypeHandle CurType;
  bool fTypeChanged = false;

  QListWidget* lstName;
  QPushButton* cmdIcon;
  QLabel* imgIcon;
  QLineEdit *txtName, *txtExtension, *txtEditor, *txtPreview, *txtGenerator, *txtGenerate;
  QPushButton *cmdEditor, *cmdPreviewer, *cmdGenerator;
  QCheckBox *chkBinary, *chkInclude, *chkInstall;
  QPushButton *cmdAddType, *cmdUpdateType, *cmdRemoveType, *cmdClear, *cmdAttribs, *cmdOk, *cmdCancel;
  // How long Ok waits for a batch run that holds the types file's lock.
  std::chrono::milliseconds lockWait = kWindowLockWait;

 private:
  void BuildControls();
  // The name of the selected row; empty when no row is selected.
  std::string SelectedName() const;
  TypeFields Fields() const;
  // Shows a refusal; true when there was one.
  bool Refused(const std::optional<Refusal>& refusal);
  void ShowIcon(const std::string& iconFile);
  void LoadTypesAndTell();

  AppState& state_;
  std::function<void()> onTypesLoaded_;
  bool saved_ = false;  // Ok has saved and read back the types: closing drops nothing
};

}  // namespace tessarin
