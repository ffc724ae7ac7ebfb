/*
 * Runs the search dialog, which either replaces text or, after SetFindMode, finds it match by
 * match. cmdFind_Click turns the controls into a SearchRequest, passes it to SearchAndReplace and
 * shows the outcome in the main window's grid and in lblFoundName. The caption of cmdFind holds
 * the mode, so changing that text changes what the next click does.
 */
#include "ui/main/frmfind.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "edit/search.h"
#include "ui/main/frmwebtool.h"
#include "ui/qtservices/qtext.h"

namespace tessarin {
namespace {

// cmdFind_Click compares the button's text with this, so the button has to be created with the
// same constant.
constexpr char kReplaceCaption[] = "&Replace";

// Returns the widget under its own type, so a new control can be named, placed and assigned in one
// expression.
template <class Widget>
Widget* Named(Widget* widget, const char* name, int x, int y, int w, int h) {
  widget->setObjectName(name);
  widget->setGeometry(Twips(x), Twips(y), Twips(w), Twips(h));
  return widget;
}

}  // namespace

frmFind::frmFind(AppState& state, frmWebTool& window, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      state_(state),
      window_(window) {
  setObjectName("frmFind");
  setWindowTitle("Tessarin - Search and Replace");
  setModal(false);
  setFixedSize(Twips(5430), Twips(2010));
  QFont bold("Sans Serif");
  bold.setPointSizeF(8.25);
  bold.setBold(true);
  setFont(bold);

  Label1 = Named(new QLabel("Fi&nd What:", this), "Label1", 120, 180, 1215, 255);
  txtFind = Named(new QLineEdit(this), "txtFind", 1320, 120, 2655, 315);
  Label1->setBuddy(txtFind);
  Label2 = Named(new QLabel("Replace With:", this), "Label2", 120, 600, 1215, 255);
  txtReplace = Named(new QLineEdit(this), "txtReplace", 1320, 540, 2655, 315);
  chkAllFiles = Named(new QCheckBox("All Files", this), "chkAllFiles", 1320, 1080, 2655, 315);
  // The label overlaps chkAllFiles, so it starts hidden; find mode hides the check box.
  lblFoundName = Named(new QLabel(this), "lblFoundName", 120, 1080, 3855, 615);
  lblFoundName->setAlignment(Qt::AlignCenter);
  lblFoundName->setWordWrap(true);
  lblFoundName->hide();
  cmdFind = Named(new QPushButton(kReplaceCaption, this), "cmdFind", 4080, 120, 1215, 375);
  cmdFind->setDefault(true);
  // textChanged fires only on a change, so the empty box at the start needs this call.
  cmdFind->setEnabled(false);
  cmdcancel = Named(new QPushButton("Cancel", this), "cmdcancel", 4080, 600, 1215, 375);

  // An empty search text would match every line, so the button waits for a text.
  connect(txtFind, &QLineEdit::textChanged, this,
          [this](const QString& text) { cmdFind->setEnabled(!text.isEmpty()); });
  connect(cmdFind, &QPushButton::clicked, this, &frmFind::cmdFind_Click);
  connect(cmdcancel, &QPushButton::clicked, this, &QDialog::close);
}

void frmFind::SetFindMode() {
  cmdFind->setText("&Find");
  setWindowTitle("Tessarin - Find");
  Label2->hide();
  txtReplace->hide();
  chkAllFiles->hide();
  // cmdFind_Click still reads the hidden box: checked, it makes Find search all files instead of
  // the selected rows.
  chkAllFiles->setChecked(true);
}

void frmFind::cmdFind_Click() {
  SearchRequest request;
  request.sFind = FromQ(txtFind->text());
  request.sReplace = FromQ(txtReplace->text());
  // Both "&Find" and "&Next" make this false.
  request.replaceMode = cmdFind->text() == kReplaceCaption;
  request.allFiles = chkAllFiles->isChecked();
  if (!request.allFiles) request.selection = window_.SelectedRefs();

  const SearchOutcome outcome = SearchAndReplace(state_, request, FindPos);
  fFound = outcome.found.has_value();
  // With nothing found and nothing replaced the grid is left alone; replacements without a found
  // place redraw it but select no row.
  if (!fFound && outcome.NoOfReplaced == 0) return;
  window_.RefreshGrid();
  if (!outcome.found) return;
  ShowFound(outcome.found->RefName);
  cmdFind->setText("&Next");
  lblFoundName->setText(ToQ("Found pattern in: " + outcome.found->Filename + " (Line " +
                            std::to_string(outcome.found->line) + ")"));
  lblFoundName->show();
}

// Selects the object's row (its last one, when it has several) and makes it current, so
// the grid scrolls to it.
void frmFind::ShowFound(const std::string& ref) { window_.ShowObjectRow(ref); }

}  // namespace tessarin
