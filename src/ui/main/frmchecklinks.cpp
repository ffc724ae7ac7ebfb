/*
 * Runs the link check, lists its broken links and saves them as an HTML report. Check stores the
 * outcome in result_ and fills the table from it; the double click and the report then read
 * result_, not the table. Table row n therefore has to stay result_.broken[n], which holds as long
 * as the table is not sorted. The constructor only builds the controls, so nothing is listed until
 * Check runs.
 */
#include "ui/main/frmchecklinks.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cstring>

#include "linkcheck/linkreport.h"
#include "platform/atomicfile.h"
#include "ui/main/frmwebtool.h"
#include "ui/qtservices/qtext.h"

namespace tessarin {
namespace {

// Each entry is a label and its pattern, separated by bars.
constexpr const char* kReportFilter = "HTML Files (*.html)|*.html|All Files (*.*)|*.*";

QPushButton* MakeButton(const QString& caption, const char* name, QWidget* parent) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(name);
  return button;
}

}  // namespace

// Each noun agrees with its own count: 1 page and 2 links with nothing broken or skipped give "1
// page, 2 links: 0 broken, 0 external not checked".
std::string LinkCheckSummary(const LinkCheckResult& result) {
  return std::to_string(result.pages) + (result.pages == 1 ? " page, " : " pages, ") +
         std::to_string(result.links) + (result.links == 1 ? " link: " : " links: ") +
         std::to_string(result.broken.size()) + " broken, " + std::to_string(result.externalSkipped) +
         " external not checked";
}

frmCheckLinks::frmCheckLinks(AppState& state, frmWebTool& window, QWidget* parent)
    : QDialog(parent), state_(state), window_(window) {
  setObjectName("frmCheckLinks");
  setWindowTitle("Tessarin - Check Links");
  setModal(false);
  lblSummary = new QLabel(this);
  lblSummary->setObjectName("lblSummary");
  lstLinks = new QTableWidget(0, 5, this);
  lstLinks->setObjectName("lstLinks");
  lstLinks->setHorizontalHeaderLabels({"REF", "Page", "Line", "URL", "Problem"});
  lstLinks->setEditTriggers(QAbstractItemView::NoEditTriggers);
  lstLinks->setSelectionBehavior(QAbstractItemView::SelectRows);
  lstLinks->setSelectionMode(QAbstractItemView::SingleSelection);
  lstLinks->verticalHeader()->hide();
  lstLinks->horizontalHeader()->setStretchLastSection(true);
  // Tab leaves the list for the buttons instead of walking its cells.
  lstLinks->setTabKeyNavigation(false);
  // The lambda drops the column, since a double click in any cell stands for the whole row.
  connect(lstLinks, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { lstLinks_DblClick(row); });
  cmdCheck = MakeButton("Check &Again", "cmdCheck", this);
  cmdSave = MakeButton("&Save Report", "cmdSave", this);
  cmdClose = MakeButton("&Close", "cmdClose", this);
  connect(cmdCheck, &QPushButton::clicked, this, &frmCheckLinks::Check);
  connect(cmdSave, &QPushButton::clicked, this, &frmCheckLinks::cmdSave_Click);
  connect(cmdClose, &QPushButton::clicked, this, &QDialog::close);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(cmdCheck);
  buttons->addStretch();
  buttons->addWidget(cmdSave);
  buttons->addWidget(cmdClose);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lblSummary);
  layout->addWidget(lstLinks);
  layout->addLayout(buttons);
  resize(720, 360);
}

void frmCheckLinks::Check() {
  state_.ui.SetBusy(true);
  LinkCheckSettings settings;
  settings.showProgress = true;
  result_ = CheckLinks(state_, settings);
  state_.ui.SetBusy(false);
  // A cancelled check shows no counts; whatever broken links it returned are still listed below.
  lblSummary->setText(result_.cancelled ? QString("The check was cancelled.")
                                        : ToQ(LinkCheckSummary(result_)));
  // The row count comes first because setItem does nothing for cells outside the table. A smaller
  // count also removes rows left from the previous check, and setItem deletes the item it
  // replaces.
  lstLinks->setRowCount(static_cast<int>(result_.broken.size()));
  int row = 0;
  for (const BrokenLink& broken : result_.broken) {
    const std::string cells[] = {broken.pageRef, broken.page, std::to_string(broken.line), broken.url,
                                 broken.reason};
    for (int col = 0; col < 5; ++col) lstLinks->setItem(row, col, new QTableWidgetItem(ToQ(cells[col])));
    ++row;
  }
  lstLinks->resizeColumnsToContents();
}

void frmCheckLinks::lstLinks_DblClick(int row) {
  // The range is tested before the cast, which would turn -1 into a huge index.
  if (row < 0 || row >= static_cast<int>(result_.broken.size())) return;
  window_.ShowObjectRow(result_.broken[static_cast<std::size_t>(row)].pageRef);
}

void frmCheckLinks::cmdSave_Click() {
  const std::string path = state_.ui.FileDialog(kReportFilter, FileDialogMode::Save);
  // An empty path means no file was chosen, so nothing is written.
  if (path.empty()) return;
  const std::string site = window_.LifeCycle().SiteFileName();
  // WriteWholeFile returns 0 on success and otherwise an error number that strerror can put into
  // words.
  if (const int error = WriteWholeFile(path, LinkReportHtml(result_, site.empty() ? "the open site" : site));
      error != 0) {
    state_.ui.MessageBox("Could not write the report " + path + ": " + std::strerror(error),
                         MsgStyle::Exclamation);
  }
}

}  // namespace tessarin
