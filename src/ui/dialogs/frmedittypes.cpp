/*
 * Runs the file types editor, where the boxes hold one type while the list shows the names in the
 * type table. Selecting a row copies its type into the boxes, and Fields gathers them again for
 * Add and Update, which change the table in memory at once and then refill the list. The types
 * file is written only by OK, under the file's lock; closing in any other way reads the file back
 * over the edits. fTypeChanged marks box contents not yet added or updated, and OK asks before
 * leaving them behind.
 */
#include "ui/dialogs/frmedittypes.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>

#include "store/typeicons.h"
#include "store/typesfile.h"
#include "store/uselock.h"
#include "ui/dialogs/frmtypeattribs.h"
#include "ui/dialogs/textbox.h"
#include "ui/qtservices/qtext.h"

namespace tessarin {
namespace {

constexpr const char* kProgramFilter = "Programs (*)|*|All Files (*.*)|*.*";
constexpr const char* kIconFilter = "BMP Files (*.bmp)|*.bmp|All Files (*.*)|*.*";

QPushButton* MakeButton(const QString& caption, const char* name, QWidget* parent, int x, int y,
                        int width = 1095) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(name);
  // Qt makes a dialog's push buttons auto-default, so a focused one would take over Enter; with
  // this off, Enter stays with the button made default in BuildControls.
  button->setAutoDefault(false);
  button->setGeometry(Twips(x), Twips(y), Twips(width), Twips(375));
  return button;
}

QLabel* MakeLabel(const QString& caption, const char* name, QWidget* parent, int x, int y) {
  auto* label = new QLabel(caption, parent);
  label->setObjectName(name);
  label->setGeometry(Twips(x), Twips(y), Twips(1095), Twips(285));
  return label;
}

}  // namespace

frmEditTypes::frmEditTypes(AppState& state, std::function<void()> onTypesLoaded, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      state_(state),
      onTypesLoaded_(std::move(onTypesLoaded)) {
  setObjectName("frmEditTypes");
  setWindowTitle("Tessarin - File Types");
  setModal(false);
  setFixedSize(Twips(6150), Twips(5565));
  BuildControls();

  // The list is filled when the types file has been read (ReadTypesFile).
  if (const auto refusal = CheckDefaultIcon(state_.AppPath)) {
    // On a refusal CurIconFile stays empty and no picture is shown, but the dialog is still built.
    state_.ui.MessageBox(refusal->text, refusal->style);
  } else {
    CurIconFile = "Default.bmp";
    ShowIcon(CurIconFile);
    fTypeChanged = false;
  }
}

void frmEditTypes::BuildControls() {
  lstName = new QListWidget(this);
  lstName->setObjectName("lstName");
  lstName->setGeometry(Twips(120), Twips(120), Twips(2280), Twips(4095));

  cmdIcon = MakeButton("Icon ...", "cmdIcon", this, 2520, 120);
  imgIcon = new QLabel(this);
  imgIcon->setObjectName("imgIcon");
  imgIcon->setGeometry(Twips(3720), Twips(120), Twips(480), Twips(375));

  const int boxX = 3720, boxWidth = 2295;
  const auto place = [&](QLineEdit* box, int y) {
    box->setGeometry(Twips(boxX), Twips(y), Twips(boxWidth), Twips(315));
  };
  MakeLabel("Name", "Label1", this, 2520, 600);
  txtName = MakeTextBox(this, "txtName");
  place(txtName, 600);
  MakeLabel("Extension", "Label2", this, 2520, 1000);
  txtExtension = MakeTextBox(this, "txtExtension");
  place(txtExtension, 1000);
  cmdEditor = MakeButton("Editor ...", "cmdEditor", this, 2520, 1400);
  txtEditor = MakeTextBox(this, "txtEditor");
  place(txtEditor, 1430);
  cmdPreviewer = MakeButton("Previewer", "cmdPreviewer", this, 2520, 1840);
  txtPreview = MakeTextBox(this, "txtPreview");
  place(txtPreview, 1870);
  cmdGenerator = MakeButton("Generator", "cmdGenerator", this, 2520, 2280);
  txtGenerator = MakeTextBox(this, "txtGenerator");
  place(txtGenerator, 2310);
  MakeLabel("Gen Ext", "Label6", this, 2520, 2760);
  txtGenerate = MakeTextBox(this, "txtGenerate");
  place(txtGenerate, 2760);

  const struct {
    QCheckBox** box;
    const char* name;
    const char* label;
    const char* caption;
    int x;
  } checks[] = {{&chkBinary, "chkBinary", "Label4", "Binary", 2520},
                {&chkInclude, "chkInclude", "Label5", "Include", 3720},
                {&chkInstall, "chkInstall", "Label7", "Install", 4920}};
  for (const auto& c : checks) {
    MakeLabel(c.caption, c.label, this, c.x, 3200);
    auto* box = new QCheckBox(this);
    box->setObjectName(c.name);
    box->setGeometry(Twips(c.x), Twips(3500), Twips(495), Twips(285));
    // toggled also fires when code changes the box, so ClearType and lstName_Click reset
    // fTypeChanged after they have filled the controls, not before.
    connect(box, &QCheckBox::toggled, this, [this] { fTypeChanged = true; });
    *c.box = box;
  }
  for (QLineEdit* box : {txtName, txtExtension, txtEditor, txtPreview, txtGenerate, txtGenerator})
    connect(box, &QLineEdit::textChanged, this, [this] { fTypeChanged = true; });

  cmdAddType = MakeButton("&Add Type", "cmdAddType", this, 120, 4320);
  cmdUpdateType = MakeButton("&Update Type", "cmdUpdateType", this, 1320, 4320);
  // Enter updates the selected type instead of closing the dialog with OK.
  cmdUpdateType->setDefault(true);
  cmdRemoveType = MakeButton("&Remove", "cmdRemoveType", this, 2520, 4320);
  cmdClear = MakeButton("Clear", "cmdClear", this, 3720, 4320);
  cmdAttribs = MakeButton("Attributes", "cmdAttribs", this, 4920, 4320);
  cmdOk = MakeButton("&Ok", "cmdOk", this, 3720, 4920);
  cmdCancel = MakeButton("&Cancel", "cmdCancel", this, 4920, 4920);

  connect(lstName, &QListWidget::itemSelectionChanged, this, &frmEditTypes::lstName_Click);
  connect(cmdIcon, &QPushButton::clicked, this, &frmEditTypes::cmdIcon_Click);
  connect(cmdEditor, &QPushButton::clicked, this, [this] { BrowseProgram(txtEditor); });
  connect(cmdPreviewer, &QPushButton::clicked, this, [this] { BrowseProgram(txtPreview); });
  connect(cmdGenerator, &QPushButton::clicked, this, [this] { BrowseProgram(txtGenerator); });
  connect(cmdAddType, &QPushButton::clicked, this, &frmEditTypes::cmdAddType_Click);
  connect(cmdUpdateType, &QPushButton::clicked, this, &frmEditTypes::cmdUpdateType_Click);
  connect(cmdRemoveType, &QPushButton::clicked, this, &frmEditTypes::cmdRemoveType_Click);
  connect(cmdClear, &QPushButton::clicked, this, &frmEditTypes::ClearType);
  connect(cmdAttribs, &QPushButton::clicked, this, &frmEditTypes::cmdAttribs_Click);
  connect(cmdOk, &QPushButton::clicked, this, &frmEditTypes::cmdOk_Click);
  connect(cmdCancel, &QPushButton::clicked, this, &frmEditTypes::cmdCancel_Click);
}

void frmEditTypes::ReadTypesFile() {
  LoadTypesAndTell();
  RefreshTypeTable();
}

void frmEditTypes::LoadTypesAndTell() {
  LoadTypes(state_);
  if (onTypesLoaded_) onTypesLoaded_();
}

// The list's signals are blocked while it is refilled, so losing the old selection cannot run
// lstName_Click and touch the boxes. Table items count from 1 up to and including NoOfTypes.
void frmEditTypes::RefreshTypeTable() {
  const QSignalBlocker quiet(lstName);
  lstName->clear();
  const TypeList& table = state_.TypeTable;
  for (int i = 1; i <= table.NoOfTypes(); ++i) lstName->addItem(ToQ(table.Item(i).Name));
}

// CurIconFile is kept, so a type added next gets the icon last chosen or selected unless another
// is picked. The flag is reset last because clearing the boxes sets it.
void frmEditTypes::ClearType() {
  for (QLineEdit* box : {txtName, txtExtension, txtGenerate, txtGenerator, txtEditor, txtPreview})
    box->clear();
  for (QCheckBox* box : {chkBinary, chkInclude, chkInstall}) box->setChecked(false);
  fTypeChanged = false;
}

// An empty result stands for no selection, and the handlers that call this return on it without a
// message.
std::string frmEditTypes::SelectedName() const {
  const QList<QListWidgetItem*> selected = lstName->selectedItems();
  return selected.isEmpty() ? std::string() : FromQ(selected.front()->text());
}

// The values are matched to TypeFields by position, so a swap of two text boxes would still
// compile.
TypeFields frmEditTypes::Fields() const {
  return {FromQ(txtName->text()),     FromQ(txtExtension->text()),
          FromQ(txtEditor->text()),   FromQ(txtPreview->text()),
          FromQ(txtGenerate->text()), FromQ(txtGenerator->text()),
          chkBinary->isChecked(),     chkInclude->isChecked(),
          chkInstall->isChecked(),    CurIconFile};
}

bool frmEditTypes::Refused(const std::optional<Refusal>& refusal) {
  if (!refusal) return false;
  state_.ui.MessageBox(refusal->text, refusal->style);
  return true;
}

void frmEditTypes::ShowIcon(const std::string& iconFile) {
  imgIcon->setPixmap(QPixmap(ToQ(IconPath(state_.AppPath, iconFile))));
}

void frmEditTypes::lstName_Click() {
  const std::string name = SelectedName();
  if (name.empty()) return;
  txtName->setText(ToQ(name));
  // The handle is kept for cmdAttribs_Click, which checks that it still leads to a type.
  CurType = HoldType(state_.TypeTable, name);
  const auto type = GetType(state_.TypeTable, name);
  txtExtension->setText(ToQ(type->Extension));
  txtEditor->setText(ToQ(type->Editor));
  txtPreview->setText(ToQ(type->Previewer));
  txtGenerate->setText(ToQ(type->GenerateExt));
  txtGenerator->setText(ToQ(type->Generator));
  chkBinary->setChecked(type->fBinary);
  chkInclude->setChecked(type->fInclude);
  chkInstall->setChecked(type->fInstall);
  // Filling the boxes above raised the flag, though nothing has been edited yet.
  fTypeChanged = false;
  // The name is taken even if the icon is refused, so an update keeps the type's own icon file;
  // the picture shown before then stays.
  CurIconFile = type->IconFile;
  if (!Refused(CheckTypeIcon(state_.AppPath, CurIconFile))) ShowIcon(CurIconFile);
}

void frmEditTypes::cmdAddType_Click() {
  // A refused type leaves the boxes as typed, so the entry can be corrected and added again.
  if (Refused(AddType(state_.TypeTable, Fields()))) return;
  ClearType();
  RefreshTypeTable();
}

void frmEditTypes::cmdUpdateType_Click() {
  const std::string name = SelectedName();
  if (name.empty()) return;
  // Update never renames: the name is the selected row's.
  txtName->setText(ToQ(name));
  if (Refused(UpdateType(state_.TypeTable, Fields()))) return;
  ClearType();
  RefreshTypeTable();
}

void frmEditTypes::cmdRemoveType_Click() {
  const std::string name = SelectedName();
  if (name.empty()) return;
  Refused(RemoveTypeNamed(state_.TypeTable, name));
  RefreshTypeTable();
  // The boxes still hold the removed type, and OK would otherwise ask about them if they had been
  // edited.
  fTypeChanged = false;
}

void frmEditTypes::cmdAttribs_Click() {
  const std::string name = SelectedName();
  if (name.empty()) return;
  const TypeHandle selected = HoldType(state_.TypeTable, name);
  // CurType dates from the last row clicked and selected from the row now marked; the editor opens
  // only if both handles still lead to a type in the table.
  if (FindHeldType(state_.TypeTable, CurType) == nullptr ||
      FindHeldType(state_.TypeTable, selected) == nullptr) {
    state_.ui.MessageBox("Type is not valid", MsgStyle::Exclamation);
    return;
  }
  // The editor outlives this dialog: it belongs to the window that opened this one.
  auto* editor = new frmTypeAttribs(state_, parentWidget());
  editor->setAttribute(Qt::WA_DeleteOnClose);
  editor->Item = selected;
  editor->Init();
  editor->show();
}

void frmEditTypes::cmdIcon_Click() {
  const std::string chosen = state_.ui.FileDialog(kIconFilter, FileDialogMode::Open);
  if (chosen.empty()) return;
  const IconChoice choice = ChooseIcon(state_.AppPath, chosen);
  // CurIconFile has no control whose signal would raise the flag.
  fTypeChanged = true;
  // The message and the picture are decided separately: the icon file is taken even when a message
  // is shown, and the picture changes only if showPicture says so.
  Refused(choice.message);
  CurIconFile = choice.iconFile;
  if (choice.showPicture) ShowIcon(CurIconFile);
}

void frmEditTypes::BrowseProgram(QLineEdit* box) {
  const std::string chosen = state_.ui.FileDialog(kProgramFilter, FileDialogMode::Open);
  if (chosen.empty()) return;
  box->setText(ToQ(NoQuotes(chosen)));
  // setText signals only a real change of text, so the flag is raised here even when the same
  // program is chosen again.
  fTypeChanged = true;
}

void frmEditTypes::cmdOk_Click() {
  // Any answer but Ok returns to the dialog with the boxes untouched; Ok goes on to save the table
  // without them.
  if (fTypeChanged && state_.ui.MessageBox("The current type has not been added/updated",
                                           MsgStyle::OkCancelQuestion) != MsgAnswer::Ok) {
    return;
  }
  // A failed save keeps the dialog and the table's edits; the save showed why.
  {
    // The lock waits up to lockWait and lives only in this block, so it is gone before the file is
    // read back.
    const UseLock lock(state_.ProgramOptions.TypesFile, lockWait, "The types file");
    if (!lock.MayRun()) {
      state_.ui.MessageBox(
          lock.Refusal() + " The types were not saved; press Ok again when that run has ended.",
          MsgStyle::Exclamation);
      return;
    }
    if (!SaveTypes(state_)) return;
  }
  LoadTypesAndTell();
  // close() reaches reject() through QDialog's close event, so this must be set first or the file
  // would be read a second time.
  saved_ = true;
  close();
}

void frmEditTypes::cmdCancel_Click() { close(); }

void frmEditTypes::reject() {
  QDialog::reject();
  // Cancel, Esc and the window's close button all drop the edits by reading the file back.
  if (!saved_) LoadTypesAndTell();
}

}  // namespace tessarin
