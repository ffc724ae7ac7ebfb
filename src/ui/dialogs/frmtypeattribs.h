#pragma once

#include <QDialog>
#include <string>
#include <vector>

#include "model/appstate.h"
#include "model/typeedit.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;

namespace tessarin {

// The attributes editor of one file type: its default attributes and expression. The
// rows are held in the dialog and written into the type only by OK. A new instance for
// every opening, shown without blocking.
class frmTypeAttribs : public QDialog {
  Q_OBJECT

 public:
  explicit frmTypeAttribs(AppState& state, QWidget* parent = nullptr);

  // The type to edit, held by name: the opener sets it before Init.
  TypeHandle Item;
  // Fills the dialog from the type.
  void Init();

  // The listed attribute/value pairs, in order.
  std::vector<AttribRow> Rows() const;
  // Selects a row of the list; -1 for none.
  void ListClick(int row);
  int SelectedRow() const;

  void cmdAdd_Click();
  void cmdEdit_Click();
  void cmdRemove_Click();
  void cmdOk_Click();

  QLabel* lblName;
  QPlainTextEdit* txtExpr;
  QLineEdit *txtName, *txtValue;
  // Name and value of each attribute, one row per pair.
  QStandardItemModel* Attribs;
  QTableView* lstAttribs;
  QPushButton *cmdAdd, *cmdEdit, *cmdRemove, *cmdOk, *cmdCancel;

 private:
  void AppendRow(const std::string& name, const std::string& value);

  AppState& state_;
};

}  // namespace tessarin
