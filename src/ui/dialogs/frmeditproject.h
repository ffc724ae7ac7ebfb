#pragma once

#include <QDialog>
#include <functional>

#include "install/machinefields.h"
#include "model/siteoptionschecks.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tessarin {

// The site options dialog: edits the open site's settings, or collects those of a new
// site (fEdit false), which is started only when OK is accepted. Shown without blocking.
class frmEditProject : public QDialog {
  Q_OBJECT

 public:
  // onNewSite runs after OK stored the settings of a new site.
  frmEditProject(AppState& state, std::function<void()> onNewSite, QWidget* parent = nullptr);

  bool fEdit = true;

  // The boxes as they stand, and filling them.
  SiteOptionsInput Input() const;
  void SetInput(const SiteOptionsInput& in);
  // Normalises the three boxes as losing the focus does.
  void NormaliseBoxes();

  // OK: checks in order; the first failure is shown and the dialog stays open.
  void cmdOk_Click();

  QLineEdit *txtSrcDir, *txtTargetDir, *txtBaseUrl;
  QLineEdit *txtNewToken, *txtNewDays, *txtUpdatedToken, *txtUpdatedDays;
  // The publishing method: kCopyMethod, or an FTP program's protocol, kCopyMethod + 1 on in
  // the order of PublishMethod. Host and port make up the stored Machine text.
  static constexpr int kCopyMethod = 0;
  QComboBox* cboMethod;
  QLineEdit *txtHost, *txtPort, *txtUsername, *txtPassword;
  QCheckBox* chkCheckLinks;
  QCheckBox* chkCheckServer;
  QPushButton *cmdOk, *cmdCancel;
  // Logs in with the boxes' settings and lists the target folder; says what happened.
  QPushButton* cmdTestConnection;
  // Choose the source and the target folder in a folder dialog.
  QPushButton *cmdBrowseSrcDir, *cmdBrowseTargetDir;

 private:
  // The folder dialog for one of the folder boxes.
  void BrowseFolder(QLineEdit* box);
  void cboMethod_Changed(int index);
  // The Machine text the method, host and port boxes make up; the stored text itself while
  // they show what it held.
  std::string Machine() const;

  AppState& state_;
  std::function<void()> onNewSite_;
  SiteOptionsInput shown_;      // what SetInput put in the boxes, as bytes
  MachineFields shownMachine_;  // shown_.Machine split into the boxes' fields
  QLabel *Label2, *Label3, *Label4, *lblPort;
};

}  // namespace tessarin
