/*
 * Runs the object properties dialog around TmpItem. Init expects fEdit, and for an existing object
 * TmpItem as well, to be set before it fills the boxes. Leaving the description, file, expression
 * or type box brings its text into TmpItem and renews the preview where needed, while attributes
 * go in through Add/Update and Remove. The object name and the child rows stay in their controls
 * until OK, which runs the leave handlers once more and hands Input to StoreProperties. Cancel
 * closes without storing, and both refresh the grid.
 */
#include "ui/dialogs/frmproperties.h"

#include <QCheckBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "model/siteops.h"
#include "model/templatecopy.h"
#include "model/typetable.h"
#include "model/undocommands.h"
#include "ui/dialogs/propertycontrols.h"
#include "ui/dialogs/textbox.h"
#include "ui/qtservices/qtext.h"

namespace tessarin {
namespace {

// Returns the widget with its own type, so creating, naming and placing it fit in one assignment.
// Positions count from the parent's corner, which for controls in Frame1 and Frame2 is the
// frame's.
template <class Widget>
Widget* Place(Widget* widget, const char* name, int x, int y, int w, int h) {
  widget->setObjectName(name);
  widget->setGeometry(Twips(x), Twips(y), Twips(w), Twips(h));
  return widget;
}

QLabel* Label(QWidget* parent, const char* name, const char* caption, int x, int y, int w) {
  return Place(new QLabel(caption, parent), name, x, y, w, 240);
}

QPushButton* Button(QWidget* parent, const char* name, const char* caption, int x, int y, int w) {
  return Place(new QPushButton(caption, parent), name, x, y, w, 375);
}

DropDownCombo* SortedCombo(QWidget* parent, const char* name, int x, int y, int w) {
  auto* combo = Place(new DropDownCombo(parent), name, x, y, w, 315);
  combo->setEditable(true);
  // Text typed and confirmed with Enter is not added as a row.
  combo->setInsertPolicy(QComboBox::NoInsert);
  return combo;
}

std::string ComboText(const QComboBox* combo) { return FromQ(combo->currentText()); }

// A reference's own bytes, kept beside its text in a list or a combo box: a name that is not
// UTF-8 is shown in another code page and would not come back from its text alone.
QVariant RefBytes(const std::string& ref) {
  return QByteArray(ref.data(), static_cast<qsizetype>(ref.size()));
}

// A row without bytes falls back to its text. A name holding the single byte E9 comes back as that
// byte, whereas the character é taken from the text would be C3 A9 in UTF-8.
std::string FromRefBytes(const QVariant& bytes, const QString& text) {
  if (!bytes.isValid()) return FromQ(text);
  const QByteArray held = bytes.toByteArray();
  return std::string(held.constData(), static_cast<std::size_t>(held.size()));
}

}  // namespace

frmProperties::frmProperties(AppState& state, std::function<void()> refreshGrid, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      state_(state),
      refreshGrid_(std::move(refreshGrid)) {
  setObjectName("frmProperties");
  setWindowTitle("Tessarin - Object Properties");
  setModal(false);
  setAttribute(Qt::WA_DeleteOnClose);
  setFixedSize(Twips(6660), Twips(6315));
  BuildControls();

  // Loading: the type names, and the child combo waits for its first drop-down.
  fChildListFilled = false;
  for (int i = 1; i <= state_.TypeTable.NoOfTypes(); ++i)
    comType->addItem(ToQ(state_.TypeTable.Item(i).Name));
  comType->model()->sort(0);
  // The first row added to an empty combo becomes the current one; without this reset a new object
  // would start with the first type already chosen.
  comType->setCurrentIndex(-1);
  comType->setEditText({});
}

void frmProperties::BuildControls() {
  lblType = Label(this, "lblType", "Type", 120, 60, 1575);
  comType = SortedCombo(this, "comType", 120, 300, 1575);
  lblName = Label(this, "lblName", "Token Name", 1800, 60, 1695);
  txtRef = Place(MakeTextBox(this, "txtRef"), "txtRef", 1800, 300, 1695, 315);
  lblFile = Label(this, "lblFile", "File Name", 3600, 60, 1935);
  txtFile = Place(MakeTextBox(this, "txtFile"), "txtFile", 3600, 300, 1935, 315);
  Command1 = Place(new QPushButton("Browse", this), "Command1", 5640, 300, 900, 315);
  ldlDescription = Label(this, "ldlDescription", "Description", 120, 680, 6420);
  txtDesc = Place(MakeTextBox(this, "txtDesc"), "txtDesc", 120, 920, 6420, 315);
  lblRefVal =
      Label(this, "lblRefVal", "Preview of Text that will be used in place of Reference", 120, 1300, 6420);
  txtRefVal = Place(new QPlainTextEdit(this), "txtRefVal", 120, 1540, 6420, 675);
  txtRefVal->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  txtRefVal->setEnabled(false);
  cmdAttributes = Button(this, "cmdAttributes", "A&ttributes", 120, 2280, 1455);
  cmdRelationships = Button(this, "cmdRelationships", "Re&lationships", 1680, 2280, 1455);

  Frame1 = Place(new QFrame(this), "Frame1", 120, 2720, 6255, 2895);
  Label7 = Label(Frame1, "Label7", "Expression used to caculate Text of Reference", 0, 0, 6255);
  txtExpr = Place(new MultiLineBox(Frame1), "txtExpr", 0, 240, 6255, 735);
  txtExpr->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  TabMovesOn(txtExpr);
  lstName = Place(new QListWidget(Frame1), "lstName", 0, 1080, 3000, 1815);
  Label3 = Label(Frame1, "Label3", "Attribute", 3240, 1080, 3015);
  txtName = Place(MakeTextBox(Frame1, "txtName"), "txtName", 3240, 1320, 3015, 315);
  Label4 = Label(Frame1, "Label4", "Value", 3240, 1700, 3015);
  txtValue = Place(MakeTextBox(Frame1, "txtValue"), "txtValue", 3240, 1940, 3015, 315);
  cmdAdd = Button(Frame1, "cmdAdd", "&Add/Update", 3240, 2520, 1455);
  cmdRemove = Button(Frame1, "cmdRemove", "&Remove", 4800, 2520, 1455);

  // Frame2 covers the same rectangle as Frame1, so just one of them may be visible; the Attributes
  // and Relationships buttons switch between them.
  Frame2 = Place(new QFrame(this), "Frame2", 120, 2720, 6255, 2895);
  lblChildObjects = Label(Frame2, "lblChildObjects", "Child Objects", 0, 0, 3000);
  comChild = SortedCombo(Frame2, "comChild", 0, 240, 3000);
  lstChild = Place(new RowDropList(Frame2), "lstChild", 0, 620, 3000, 1800);
  cmdAddChild = Button(Frame2, "cmdAddChild", "Add", 0, 2520, 1455);
  cmdRemoveChild = Button(Frame2, "cmdRemoveChild", "Remove", 1545, 2520, 1455);
  lblParentObjects = Label(Frame2, "lblParentObjects", "Parent Objects", 3240, 0, 3015);
  lstParent = Place(new QListWidget(Frame2), "lstParent", 3240, 240, 3015, 2655);
  Frame2->hide();

  chkAutoAdd = Place(new QCheckBox("Add Files in Folder as Children of Object", this), "chkAutoAdd", 120,
                     5760, 3800, 375);
  chkAutoAdd->hide();
  cmdOk = Button(this, "cmdOk", "&Ok", 4080, 5760, 1200);
  cmdExit = Button(this, "cmdExit", "&Cancel", 5340, 5760, 1200);

  // Enter is Ok wherever the focus is; Space presses the button that has it.
  for (QPushButton* button : findChildren<QPushButton*>()) button->setAutoDefault(false);
  cmdOk->setDefault(true);
  connect(txtDesc, &QLineEdit::editingFinished, this, &frmProperties::txtDesc_LostFocus);
  connect(txtFile, &QLineEdit::editingFinished, this, &frmProperties::txtFile_LostFocus);
  connect(txtExpr, &MultiLineBox::LostFocus, this, &frmProperties::txtExpr_LostFocus);
  connect(comType->lineEdit(), &QLineEdit::editingFinished, this, [this] { comType_LostFocus(); });
  connect(cmdAttributes, &QPushButton::clicked, this, &frmProperties::cmdAttributes_Click);
  connect(cmdRelationships, &QPushButton::clicked, this, &frmProperties::cmdRelationships_Click);
  connect(lstName, &QListWidget::itemClicked, this, &frmProperties::lstName_Click);
  connect(cmdAdd, &QPushButton::clicked, this, &frmProperties::cmdAdd_Click);
  connect(cmdRemove, &QPushButton::clicked, this, &frmProperties::cmdRemove_Click);
  connect(comChild, &DropDownCombo::DropDown, this, &frmProperties::comChild_DropDown);
  connect(cmdAddChild, &QPushButton::clicked, this, &frmProperties::cmdAddChild_Click);
  connect(cmdRemoveChild, &QPushButton::clicked, this, &frmProperties::cmdRemoveChild_Click);
  connect(lstChild, &RowDropList::DragDrop, this, &frmProperties::lstChild_DragDrop);
  connect(Command1, &QPushButton::clicked, this, &frmProperties::Command1_Click);
  connect(cmdOk, &QPushButton::clicked, this, &frmProperties::cmdOk_Click);
  connect(cmdExit, &QPushButton::clicked, this, &frmProperties::cmdExit_Click);
}

std::string frmProperties::BoxText(QLineEdit* box) const { return FromQ(box->text()); }

std::string frmProperties::BoxText(QLineEdit* box, const std::string& original) const {
  return FromQ(box->text(), original);
}

// The list owns the new row. Input reads the bytes from UserRole, so a row added without them
// would lose a name that is not UTF-8. Duplicates are not checked here.
void frmProperties::AddChildRow(const std::string& ref) {
  auto* row = new QListWidgetItem(ToQ(ref), lstChild);
  row->setData(Qt::UserRole, RefBytes(ref));
}

// The combo can keep its current row while other text is typed, so the row's bytes count only if
// its text is still the one shown. With row "menu" chosen and "menu2" typed, the texts differ and
// the typed name is used.
std::string frmProperties::ChildComboText() const {
  const int index = comChild->currentIndex();
  if (index >= 0 && comChild->itemText(index) == comChild->currentText())
    return FromRefBytes(comChild->itemData(index), comChild->currentText());
  return ComboText(comChild);
}

void frmProperties::ShowPreview() { txtRefVal->setPlainText(ToQ(TmpItem.RefVal)); }

// Attributes with an empty name get no row, so a row's number is not an attribute's index: names
// a, empty and b give two rows, and b is row 1 but attribute 3. Handlers therefore look attributes
// up by name.
void frmProperties::FillAttribNames() {
  lstName->clear();
  for (int i = 1; i <= TmpItem.NoOfAttribs(); ++i) {
    if (!TmpItem.GetAttrib(i).empty()) lstName->addItem(ToQ(TmpItem.GetAttrib(i)));
  }
}

// Meant to run once, after fEdit is set: child and parent rows are appended, so a second call
// would list them twice. For a new object the boxes stay empty and only TmpItem is prepared.
void frmProperties::Init() {
  if (!fEdit) {
    InitNewTmpItem(state_, TmpItem);
    return;
  }
  TmpItem.GenRefVal();
  comType->setEditText(ToQ(TmpItem.ObjType));
  txtDesc->setText(ToQ(TmpItem.Name));
  txtFile->setText(ToQ(TmpItem.Filename));
  txtRef->setText(ToQ(TmpItem.RefName));
  ShowPreview();
  for (const std::string& child : TmpItem.Children()) AddChildRow(child);
  for (const std::string& parent : TmpItem.Parents()) lstParent->addItem(ToQ(parent));
  txtExpr->setPlainText(ToQ(TmpItem.AttribExpr));
  // Inherited attributes are stored by OK but listed only when the dialog opens again.
  if (TmpItem.NoOfAttribs() != 0) {
    FillAttribNames();
  } else {
    InheritIfNoAttribs(state_, TmpItem);
  }
  chkAutoAdd->setVisible(ComboText(comType) == kFolderTypeName);
}

void frmProperties::txtDesc_LostFocus() {
  TmpItem.Name = BoxText(txtDesc, TmpItem.Name);
  TmpItem.GenRefVal();
  ShowPreview();
}

void frmProperties::txtFile_LostFocus() {
  TmpItem.Filename = BoxText(txtFile, TmpItem.Filename);
  TmpItem.GenRefVal();
  ShowPreview();
  const std::string type = TypeForFile(state_, ComboText(comType), TmpItem.Filename);
  if (type.empty()) return;
  // Setting the text from code raises no editingFinished, so the type change is run by hand.
  comType->setEditText(ToQ(type));
  comType_LostFocus();
}

void frmProperties::txtExpr_LostFocus() {
  const QString text = ToQ(NoQuotes(FromQ(txtExpr->toPlainText())));
  // The box is rewritten only when NoQuotes changed something, since setPlainText also resets the
  // cursor and the undo history.
  if (text != txtExpr->toPlainText()) txtExpr->setPlainText(text);
  TmpItem.AttribExpr = FromQ(text);
  TmpItem.GenRefVal();
  ShowPreview();
}

// Empty text, or the type TmpItem already has, ends as Unchanged without calling ChangeType. Of
// the other results, Invalid empties the box and makes cmdOk_Click stay open, and only
// Reinitialised needs the expression, attribute list and preview shown anew.
TypeChange frmProperties::comType_LostFocus() {
  const std::string text = ComboText(comType);
  if (text.empty() || text == TmpItem.ObjType) return TypeChange::Unchanged;
  chkAutoAdd->setVisible(text == kFolderTypeName);
  const TypeChange change = ChangeType(state_, TmpItem, text, fEdit);
  if (change == TypeChange::Invalid) comType->setEditText({});
  if (change != TypeChange::Reinitialised) return change;
  ShowPreview();
  txtExpr->setPlainText(ToQ(TmpItem.AttribExpr));
  FillAttribNames();
  return change;
}

void frmProperties::cmdAttributes_Click() {
  Frame1->show();
  Frame2->hide();
}

void frmProperties::cmdRelationships_Click() {
  Frame2->show();
  Frame1->hide();
}

void frmProperties::lstName_Click() {
  const QListWidgetItem* row = lstName->currentItem();
  if (row == nullptr) return;
  txtName->setText(row->text());
  const std::string name = FromQ(row->text());
  for (int i = 1; i <= TmpItem.NoOfAttribs(); ++i) {
    if (TmpItem.GetAttrib(i) == name) {
      txtValue->setText(ToQ(TmpItem.GetAttribValue(i)));
      return;
    }
  }
}

void frmProperties::cmdAdd_Click() {
  const QString name = txtName->text();
  if (name.isEmpty()) return;
  // An existing name gets no second row, and its value is passed on again. The comparison minds
  // case, so Href and href are two rows.
  if (lstName->findItems(name, Qt::MatchExactly | Qt::MatchCaseSensitive).isEmpty()) lstName->addItem(name);
  // The accelerator can press this button while the expression box still has the focus, so its
  // text is stored before the value is regenerated.
  TmpItem.AttribExpr = FromQ(txtExpr->toPlainText());
  TmpItem.AddAttrib(FromQ(name), BoxText(txtValue));
  TmpItem.GenRefVal();
  ShowPreview();
  txtName->clear();
  txtValue->clear();
}

void frmProperties::cmdRemove_Click() {
  const int row = lstName->currentRow();
  if (row < 0 || row >= lstName->count()) return;
  TmpItem.RemoveAttrib(FromQ(lstName->item(row)->text()));
  delete lstName->takeItem(row);
  txtName->clear();
  txtValue->clear();
  TmpItem.GenRefVal();
  ShowPreview();
}

void frmProperties::comChild_DropDown() {
  if (fChildListFilled) return;
  // Filling the combo and resetting its index overwrite the edit text, so what was typed is put
  // back afterwards.
  const QString typed = comChild->currentText();
  for (int i = 1; i <= state_.SiteObjects.NoOfObjects(); ++i)
    comChild->addItem(ToQ(state_.SiteObjects.Item(i).RefName), RefBytes(state_.SiteObjects.Item(i).RefName));
  comChild->model()->sort(0);
  comChild->setCurrentIndex(-1);
  comChild->setEditText(typed);
  fChildListFilled = true;
}

void frmProperties::cmdAddChild_Click() {
  const std::string child = ChildComboText();
  const ChildCheck check = CheckNewChild(state_, RefText(), child);
  if (check != ChildCheck::Accepted) {
    ShowChildRefusal(state_, check, child);
    return;
  }
  AddChildRow(child);
  comChild->setEditText({});
}

// Only the row goes; the object's children change when OK passes the remaining rows on through
// Input.
void frmProperties::cmdRemoveChild_Click() {
  const int row = lstChild->currentRow();
  if (row >= 0 && row < lstChild->count()) delete lstChild->takeItem(row);
}

void frmProperties::lstChild_DragDrop() {
  const std::string child = state_.DragSourceRef;
  if (child.empty()) return;
  if (CheckNewChild(state_, RefText(), child) == ChildCheck::Loop) {
    ShowChildRefusal(state_, ChildCheck::Loop, child);
    return;
  }
  AddChildRow(child);
  // Cleared so that a second drop without a new drag adds nothing.
  state_.DragSourceRef.clear();
}

// The chosen file reaches TmpItem when txtFile_LostFocus runs, at the latest on OK, because
// setText raises no editingFinished. No choice leaves the box alone.
void frmProperties::Command1_Click() {
  if (const auto file = BrowseForFile(state_, ComboText(comType))) txtFile->setText(ToQ(*file));
}

PropertiesInput frmProperties::Input() const {
  PropertiesInput in;
  in.ObjType = ComboText(comType);
  in.RefName = RefText();
  in.Filename = BoxText(txtFile, TmpItem.Filename);
  in.Name = BoxText(txtDesc, TmpItem.Name);
  for (int row = 0; row < lstChild->count(); ++row) {
    const QListWidgetItem* child = lstChild->item(row);
    in.Children.push_back(FromRefBytes(child->data(Qt::UserRole), child->text()));
  }
  // A box ticked for a folder and then hidden by a change of type does not count. isVisibleTo
  // ignores whether the dialog itself is on screen, which isVisible would not.
  in.fAutoAdd = chkAutoAdd->isVisibleTo(this) && chkAutoAdd->isChecked();
  return in;
}

void frmProperties::cmdOk_Click() {
  // OK by its accelerator leaves no box, so what leaving them does is done here first.
  for (QLineEdit* box : {txtRef, txtDesc, txtFile, txtName, txtValue}) emit box->editingFinished();
  txtExpr_LostFocus();
  // The type comes last because leaving the file box can change it.
  if (comType_LostFocus() == TypeChange::Invalid) return;
  {
    // The record spans just the store and ends with the block, before the grid is redrawn. If the
    // store is not done, the dialog stays open with its boxes as they are.
    const RecordedChange change(state_, fEdit ? "Properties" : "New Web Object");
    if (StoreProperties(state_, TmpItem, Input(), fEdit) != StoreOutcome::Stored) return;
  }
  // WA_DeleteOnClose deletes the dialog only once control is back in the event loop, so
  // refreshGrid_ can still be used after close().
  close();
  if (refreshGrid_) refreshGrid_();
}

void frmProperties::keyPressEvent(QKeyEvent* event) {
  // Esc is Cancel, which also redraws the grid.
  if (event->matches(QKeySequence::Cancel)) {
    // QDialog would call reject() for Esc and pass by cmdExit_Click.
    cmdExit->click();
    return;
  }
  QDialog::keyPressEvent(event);
}

void frmProperties::cmdExit_Click() {
  close();
  if (refreshGrid_) refreshGrid_();
}

}  // namespace tessarin
