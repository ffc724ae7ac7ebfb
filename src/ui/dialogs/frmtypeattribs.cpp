/*
 * Builds the dialog that edits a type's attribute list and expression, and carries the edits back.
 * Init looks up the type held in Item and copies its expression and attribute pairs into the
 * controls; Add, Edit and Remove then change only the Attribs model. cmdOk_Click gathers the rows
 * and the expression and hands them to SetHeldTypeAttribs, so closing by Cancel leaves the type as
 * it was. Item has to be set before Init is called.
 */
#include "ui/dialogs/frmtypeattribs.h"

#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>

#include "ui/dialogs/textbox.h"
#include "ui/qtservices/qtext.h"

namespace tessarin {
namespace {

QLabel* MakeLabel(const QString& caption, const char* name, QWidget* parent, int x, int y, int width) {
  auto* label = new QLabel(caption, parent);
  label->setObjectName(name);
  label->setGeometry(Twips(x), Twips(y), Twips(width), Twips(255));
  return label;
}

}  // namespace

frmTypeAttribs::frmTypeAttribs(AppState& state, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      state_(state) {
  setObjectName("frmTypeAttribs");
  setWindowTitle("Tessarin - Attributes");
  setModal(false);
  // The controls are placed by fixed geometry with no layout to move them, so the window keeps one
  // size.
  setFixedSize(Twips(6150), Twips(5490));

  lblName = MakeLabel("", "lblName", this, 120, 120, 5895);
  MakeLabel("Expression", "Label1", this, 120, 480, 1215);
  txtExpr = MakeTextArea(this, "txtExpr");
  txtExpr->setGeometry(Twips(120), Twips(760), Twips(5895), Twips(1095));

  MakeLabel("Attribute", "Label2", this, 120, 1980, 1215);
  txtName = MakeTextBox(this, "txtName");
  txtName->setGeometry(Twips(120), Twips(2260), Twips(2895), Twips(315));
  MakeLabel("Value", "Label3", this, 3120, 1980, 1215);
  txtValue = MakeTextBox(this, "txtValue");
  txtValue->setGeometry(Twips(3120), Twips(2260), Twips(2895), Twips(315));

  // One model holds each pair in one row, so name and value never part.
  Attribs = new QStandardItemModel(0, 2, this);
  lstAttribs = new QTableView(this);
  lstAttribs->setObjectName("lstAttribs");
  lstAttribs->setModel(Attribs);
  lstAttribs->setGeometry(Twips(120), Twips(2700), Twips(5895), Twips(2055));
  lstAttribs->setSelectionBehavior(QAbstractItemView::SelectRows);
  lstAttribs->setSelectionMode(QAbstractItemView::SingleSelection);
  lstAttribs->setEditTriggers(QAbstractItemView::NoEditTriggers);
  lstAttribs->horizontalHeader()->hide();
  lstAttribs->verticalHeader()->hide();
  lstAttribs->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  lstAttribs->setShowGrid(false);
  // Tab leaves the list for the buttons instead of walking its cells.
  lstAttribs->setTabKeyNavigation(false);

  const auto button = [this](const QString& caption, const char* name, int x) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(name);
    // Without auto-default, a focused button does not take over as the default, so Enter still
    // presses Add.
    b->setAutoDefault(false);
    b->setGeometry(Twips(x), Twips(4920), Twips(1095), Twips(375));
    return b;
  };
  cmdAdd = button("&Add", "cmdAdd", 120);
  cmdAdd->setDefault(true);
  cmdEdit = button("&Edit", "cmdEdit", 1320);
  cmdRemove = button("&Remove", "cmdRemove", 2520);
  cmdOk = button("&Ok", "cmdOk", 3720);
  cmdCancel = button("&Cancel", "cmdCancel", 4920);
  connect(cmdAdd, &QPushButton::clicked, this, &frmTypeAttribs::cmdAdd_Click);
  connect(cmdEdit, &QPushButton::clicked, this, &frmTypeAttribs::cmdEdit_Click);
  connect(cmdRemove, &QPushButton::clicked, this, &frmTypeAttribs::cmdRemove_Click);
  connect(cmdOk, &QPushButton::clicked, this, &frmTypeAttribs::cmdOk_Click);
  connect(cmdCancel, &QPushButton::clicked, this, &QDialog::close);
}

void frmTypeAttribs::Init() {
  lblName->setText(ToQ(Item.name));
  const TypeObj* type = FindHeldType(state_.TypeTable, Item);
  // When the lookup finds no type, only the name is shown and the list stays empty.
  if (type == nullptr) return;
  txtExpr->setPlainText(ToQ(type->AttribExpr));
  // Attributes are numbered from 1, and those with an empty name get no row. Rows are appended
  // without clearing the list first, so a second call would show them twice.
  for (int i = 1; i <= type->NoOfAttribs(); ++i) {
    if (!type->GetAttrib(i).empty()) AppendRow(type->GetAttrib(i), type->GetAttribValue(i));
  }
}

void frmTypeAttribs::AppendRow(const std::string& name, const std::string& value) {
  Attribs->appendRow({new QStandardItem(ToQ(name)), new QStandardItem(ToQ(value))});
}

std::vector<AttribRow> frmTypeAttribs::Rows() const {
  std::vector<AttribRow> rows;
  for (int row = 0; row < Attribs->rowCount(); ++row)
    rows.push_back({FromQ(Attribs->item(row, 0)->text()), FromQ(Attribs->item(row, 1)->text())});
  return rows;
}

void frmTypeAttribs::ListClick(int row) {
  if (row < 0 || row >= Attribs->rowCount()) {
    lstAttribs->clearSelection();
    return;
  }
  lstAttribs->selectRow(row);
}

int frmTypeAttribs::SelectedRow() const {
  const QModelIndexList rows = lstAttribs->selectionModel()->selectedRows();
  // With single selection of whole rows, the first entry is the only one.
  return rows.isEmpty() ? -1 : rows.front().row();
}

void frmTypeAttribs::cmdAdd_Click() {
  // Enter presses Add with the focus still in a box, so the quotes go here too.
  const std::string name = NoQuotes(FromQ(txtName->text()));
  // A value typed without a name stays in its box and adds nothing.
  if (name.empty()) return;
  AppendRow(name, NoQuotes(FromQ(txtValue->text())));
  txtName->clear();
  txtValue->clear();
}

// Moves the selected pair out of the list into the boxes; Add puts it back at the end. With rows
// A, B, C, editing B leaves A, C, and adding it again gives A, C, B.
void frmTypeAttribs::cmdEdit_Click() {
  const int row = SelectedRow();
  if (row < 0) return;
  txtName->setText(Attribs->item(row, 0)->text());
  txtValue->setText(Attribs->item(row, 1)->text());
  Attribs->removeRow(row);
}

void frmTypeAttribs::cmdRemove_Click() {
  const int row = SelectedRow();
  if (row >= 0) Attribs->removeRow(row);
}

void frmTypeAttribs::cmdOk_Click() {
  // A pair still in the boxes, perhaps taken out by Edit, would be missing from Rows(), so it is
  // added or dropped before the rows are read.
  if (!txtName->text().isEmpty()) {
    if (state_.ui.MessageBox("Add the attribute before exiting?", MsgStyle::YesNoQuestion) ==
        MsgAnswer::Yes) {
      cmdAdd_Click();
    } else {
      txtName->clear();
      txtValue->clear();
    }
  }
  // A keyboard shortcut can press Ok while txtExpr still has the focus, before its own quote
  // replacement has run.
  const std::string expr = NoQuotes(FromQ(txtExpr->toPlainText()));
  // A returned value is a refusal and is shown as a message; the site is marked as changed only
  // without one.
  if (const auto refusal = SetHeldTypeAttribs(state_.TypeTable, Item, expr, Rows())) {
    state_.ui.MessageBox(refusal->text, refusal->style);
  } else {
    state_.fSiteChanged = true;
  }
  close();
}

}  // namespace tessarin
