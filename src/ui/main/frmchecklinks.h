#pragma once

#include <QDialog>

#include "linkcheck/linkcheck.h"
#include "model/appstate.h"

class QLabel;
class QPushButton;
class QTableWidget;

namespace tessarin {

class frmWebTool;

// Check Links: the broken local links of the pages installation puts on the target, one
// row each, the page's REF first. A double click on a row selects the page's row in the
// grid; Save Report writes the HTML report. Shown without blocking; Check Again checks the
// site as it stands now.
class frmCheckLinks : public QDialog {
  Q_OBJECT

 public:
  frmCheckLinks(AppState& state, frmWebTool& window, QWidget* parent = nullptr);

  // Checks the links and lists the broken ones, with the busy pointer meanwhile.
  void Check();
  void lstLinks_DblClick(int row);
  void cmdSave_Click();

  const LinkCheckResult& Result() const { return result_; }

  QLabel* lblSummary;
  QTableWidget* lstLinks;
  QPushButton *cmdCheck, *cmdSave, *cmdClose;

 private:
  AppState& state_;
  frmWebTool& window_;
  LinkCheckResult result_;
};

// The summary line of a link check: "12 pages, 340 links: 2 broken, 5 external not checked".
std::string LinkCheckSummary(const LinkCheckResult& result);

}  // namespace tessarin
