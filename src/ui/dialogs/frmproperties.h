#pragma once

#include <QDialog>
#include <functional>

#include "model/appstate.h"
#include "model/objectprops.h"
#include "model/webobj.h"

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace tessarin {

class DropDownCombo;
class MultiLineBox;
class RowDropList;

// The object properties dialog: creates one web object or edits one. It works on its own
// working copy, TmpItem, and writes it into the site only on OK. A new instance is made
// for every opening and shown without blocking; it deletes itself when closed.
class frmProperties : public QDialog {
  Q_OBJECT

 public:
  // refreshGrid redraws the main window's grid after OK and Cancel.
  frmProperties(AppState& state, std::function<void()> refreshGrid, QWidget* parent = nullptr);

  // Set by the opener before Init: the working copy (a copy of the site object when
  // editing) and whether an existing object is edited.
  WebObj TmpItem;
  bool fEdit = false;

  // Fills the controls from an existing object's working copy, or stamps a new one.
  void Init();

  // Handlers of the controls. Each text box also turns double quotes into apostrophes
  // when it loses the focus.
  void txtDesc_LostFocus();
  void txtFile_LostFocus();
  void txtExpr_LostFocus();
  TypeChange comType_LostFocus();
  void cmdAttributes_Click();
  void cmdRelationships_Click();
  void lstName_Click();
  void cmdAdd_Click();
  void cmdRemove_Click();
  void comChild_DropDown();
  void cmdAddChild_Click();
  void cmdRemoveChild_Click();
  void lstChild_DragDrop();
  void Command1_Click();
  void cmdOk_Click();
  void cmdExit_Click();

  DropDownCombo* comType;
  QLineEdit *txtRef, *txtFile, *txtDesc;
  QPushButton* Command1;
  QPlainTextEdit* txtRefVal;
  QPushButton *cmdAttributes, *cmdRelationships;
  QFrame* Frame1;
  MultiLineBox* txtExpr;
  QListWidget* lstName;
  QLineEdit *txtName, *txtValue;
  QPushButton *cmdAdd, *cmdRemove;
  QFrame* Frame2;
  DropDownCombo* comChild;
  RowDropList* lstChild;
  QPushButton *cmdAddChild, *cmdRemoveChild;
  QListWidget* lstParent;
  QCheckBox* chkAutoAdd;
  QPushButton *cmdOk, *cmdExit;
  QLabel *lblType, *lblName, *lblFile, *ldlDescription, *lblRefVal, *Label7, *Label3, *Label4;
  QLabel *lblChildObjects, *lblParentObjects;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void BuildControls();
  void ShowPreview();
  void FillAttribNames();
  std::string BoxText(QLineEdit* box) const;
  // A box's text going back into the field it was filled from, with that field's bytes kept
  // when it is unchanged (a name that is not UTF-8 stays the name it was).
  std::string BoxText(QLineEdit* box, const std::string& original) const;
  std::string RefText() const { return BoxText(txtRef, TmpItem.RefName); }
  // A child row or a choice of comChild, with the reference's bytes kept beside its text.
  void AddChildRow(const std::string& ref);
  std::string ChildComboText() const;
  PropertiesInput Input() const;

  AppState& state_;
  std::function<void()> refreshGrid_;
  bool fChildListFilled = false;
};

}  // namespace tessarin
