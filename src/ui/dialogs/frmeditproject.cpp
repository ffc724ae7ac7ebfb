/*
 * Builds the site options dialog in code, fills it from the open site and writes the boxes back
 * when the user presses Ok. SetInput remembers the values it showed, and Input compares the boxes
 * with them, so that untouched values come back unchanged. The publishing method, host and port
 * are shown apart but stored as one machine text, which is split on the way in and composed on the
 * way out. Nothing reaches the site before the checks in cmdOk_Click have passed; Cancel just
 * closes the dialog.
 */
#include "ui/dialogs/frmeditproject.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "install/servercheck.h"
#include "model/undocommands.h"
#include "ui/dialogs/textbox.h"
#include "ui/qtservices/qtext.h"

namespace tessarin {
namespace {

// The normalisers work on the program's own strings, so the box text is converted there and back.
QString DirBox(const QString& text) { return ToQ(NormaliseDir(FromQ(text))); }
QString UrlBox(const QString& text) { return ToQ(NormaliseBaseUrl(FromQ(text))); }

QLabel* MakeLabel(const QString& caption, const char* name, QWidget* parent) {
  auto* label = new QLabel(caption, parent);
  label->setObjectName(name);
  return label;
}

}  // namespace

// Keeps a reference to the state, which must outlive the dialog. The callback may be empty; it is
// tested before it is called.
frmEditProject::frmEditProject(AppState& state, std::function<void()> onNewSite, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      state_(state),
      onNewSite_(std::move(onNewSite)) {
  setObjectName("frmEditProject");
  setWindowTitle("Tessarin - Site Options");
  setModal(false);

  // The boxes start as children of the dialog. Those added later to a group box's layout are moved
  // by Qt to that group box, which then owns them.
  txtSrcDir = MakeTextBox(this, "txtSrcDir", DirBox);
  txtTargetDir = MakeTextBox(this, "txtTargetDir", DirBox);
  txtBaseUrl = MakeTextBox(this, "txtBaseUrl", UrlBox);
  txtNewToken = MakeTextBox(this, "txtNewToken");
  txtNewDays = MakeTextBox(this, "txtNewDays");
  txtUpdatedToken = MakeTextBox(this, "txtUpdatedToken");
  txtUpdatedDays = MakeTextBox(this, "txtUpdatedDays");
  txtHost = MakeTextBox(this, "txtHost");
  txtPort = MakeTextBox(this, "txtPort");
  txtPort->setMaximumWidth(Twips(900));
  txtUsername = MakeTextBox(this, "txtUsername");
  txtPassword = MakeTextBox(this, "txtPassword");
  // Hides the characters on the screen only; text() still returns the password as typed.
  txtPassword->setEchoMode(QLineEdit::Password);
  for (QLineEdit* days : {txtNewDays, txtUpdatedDays}) days->setMaximumWidth(Twips(600));

  cmdBrowseSrcDir = new QPushButton("&Browse...", this);
  cmdBrowseSrcDir->setObjectName("cmdBrowseSrcDir");
  cmdBrowseTargetDir = new QPushButton("B&rowse...", this);
  cmdBrowseTargetDir->setObjectName("cmdBrowseTargetDir");
  for (auto [button, box] :
       {std::pair{cmdBrowseSrcDir, txtSrcDir}, std::pair{cmdBrowseTargetDir, txtTargetDir}}) {
    // Push buttons in a dialog are auto-default and would take over Enter when focused. Turning
    // that off leaves Enter to Ok.
    button->setAutoDefault(false);
    // The box pointer is copied into the handler, because the loop's variables are gone by the
    // time the button is clicked.
    connect(button, &QPushButton::clicked, this, [this, box = box] { BrowseFolder(box); });
  }
  auto* dirs = new QGridLayout;
  dirs->addWidget(MakeLabel("Source Dir", "Label5", this), 0, 0);
  dirs->addWidget(txtSrcDir, 0, 1);
  dirs->addWidget(cmdBrowseSrcDir, 0, 2);
  dirs->addWidget(MakeLabel("Target Dir", "Label1", this), 1, 0);
  dirs->addWidget(txtTargetDir, 1, 1);
  dirs->addWidget(cmdBrowseTargetDir, 1, 2);
  dirs->addWidget(MakeLabel("Base Url", "Label6", this), 2, 0);
  dirs->addWidget(txtBaseUrl, 2, 1);

  auto* Frame2 = new QGroupBox("Flag New and Updated Links with:", this);
  Frame2->setObjectName("Frame2");
  auto* flags = new QGridLayout(Frame2);
  flags->addWidget(MakeLabel("New Token", "Label7", Frame2), 0, 0);
  flags->addWidget(txtNewToken, 0, 1);
  flags->addWidget(MakeLabel("for", "Label9", Frame2), 0, 2);
  flags->addWidget(txtNewDays, 0, 3);
  flags->addWidget(MakeLabel("days", "Label11", Frame2), 0, 4);
  flags->addWidget(MakeLabel("Updated Token", "Label8", Frame2), 1, 0);
  flags->addWidget(txtUpdatedToken, 1, 1);
  flags->addWidget(MakeLabel("for", "Label10", Frame2), 1, 2);
  flags->addWidget(txtUpdatedDays, 1, 3);
  flags->addWidget(MakeLabel("days", "Label12", Frame2), 1, 4);

  auto* Frame1 = new QGroupBox("Install Details", this);
  Frame1->setObjectName("Frame1");
  cboMethod = new QComboBox(Frame1);
  cboMethod->setObjectName("cboMethod");
  // The entries after the copy entry must stand in the order of PublishMethod's values: SetInput
  // and Machine convert between index and method by plain arithmetic.
  cboMethod->addItems({"Copy to the target folder", "FTP (TLS when the server offers it)",
                       "FTPS (TLS required)", "SFTP (SSH)"});
  Label2 = MakeLabel("Host", "Label2", Frame1);
  lblPort = MakeLabel("Port", "lblPort", Frame1);
  Label3 = MakeLabel("Username", "Label3", Frame1);
  Label4 = MakeLabel("Password", "Label4", Frame1);
  auto* install = new QGridLayout(Frame1);
  install->addWidget(MakeLabel("Method", "lblMethod", Frame1), 0, 0);
  install->addWidget(cboMethod, 0, 1, 1, 3);
  install->addWidget(Label2, 1, 0);
  install->addWidget(txtHost, 1, 1);
  install->addWidget(lblPort, 1, 2);
  install->addWidget(txtPort, 1, 3);
  install->addWidget(Label3, 2, 0);
  install->addWidget(txtUsername, 2, 1, 1, 3);
  install->addWidget(Label4, 3, 0);
  install->addWidget(txtPassword, 3, 1, 1, 3);
  chkCheckLinks = new QCheckBox("Check links before installing", Frame1);
  chkCheckLinks->setObjectName("chkCheckLinks");
  install->addWidget(chkCheckLinks, 4, 0, 1, 4);
  chkCheckServer = new QCheckBox("Check the server before Install All", Frame1);
  chkCheckServer->setObjectName("chkCheckServer");
  install->addWidget(chkCheckServer, 5, 0, 1, 4);
  cmdTestConnection = new QPushButton("&Test Connection", Frame1);
  cmdTestConnection->setObjectName("cmdTestConnection");
  cmdTestConnection->setAutoDefault(false);
  install->addWidget(cmdTestConnection, 6, 0, 1, 2);
  // Tests the boxes as they stand at the click. The settings are a temporary built from the input,
  // so the site's stored options do not change.
  connect(cmdTestConnection, &QPushButton::clicked, this,
          [this] { state_.ui.MessageBox(TestConnection(state_, SettingsFrom(Input()))); });
  // Connected after the entries were added, since adding the first one already changes the current
  // index and the slot needs widgets that did not exist then.
  connect(cboMethod, &QComboBox::currentIndexChanged, this, &frmEditProject::cboMethod_Changed);

  cmdOk = new QPushButton("&Ok", this);
  cmdOk->setObjectName("cmdOk");
  cmdOk->setDefault(true);
  cmdCancel = new QPushButton("&Cancel", this);
  cmdCancel->setObjectName("cmdCancel");
  connect(cmdOk, &QPushButton::clicked, this, &frmEditProject::cmdOk_Click);
  connect(cmdCancel, &QPushButton::clicked, this, &QDialog::close);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(cmdOk);
  buttons->addWidget(cmdCancel);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(dirs);
  layout->addWidget(Frame2);
  layout->addWidget(Frame1);
  layout->addLayout(buttons);
  // Ties the dialog's size to the layout's size hint, so the user cannot resize it.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  setMinimumWidth(Twips(5400));
  // Tab in reading order: along each row, then down.
  const std::initializer_list<QWidget*> order = {
      txtSrcDir,      cmdBrowseSrcDir,   txtTargetDir,    cmdBrowseTargetDir, txtBaseUrl,
      txtNewToken,    txtNewDays,        txtUpdatedToken, txtUpdatedDays,     cboMethod,
      txtHost,        txtPort,           txtUsername,     txtPassword,        chkCheckLinks,
      chkCheckServer, cmdTestConnection, cmdOk,           cmdCancel};
  // Qt takes the tab order in pairs, so the chain is built from front to back: the second after
  // the first, then the third after the second. A new widget has to be put into the list at its
  // place in reading order.
  for (auto next = order.begin() + 1; next != order.end(); ++next) setTabOrder(*(next - 1), *next);

  // Comes last because it writes to the boxes, the list and the buttons made above.
  SetInput(InputFrom(state_.SiteOptions));
}

SiteOptionsInput frmEditProject::Input() const {
  // A box the user left alone gives back the bytes it was filled from.
  const SiteOptionsInput& was = shown_;
  // The values are matched by position, so their order must follow the fields of SiteOptionsInput.
  // The days stay text here. Any method but copying counts as FTP for the flag; which one it is
  // goes into the machine text.
  return {FromQ(txtSrcDir->text(), was.SrcDir),
          FromQ(txtTargetDir->text(), was.TargetDir),
          FromQ(txtBaseUrl->text(), was.BaseUrl),
          FromQ(txtNewToken->text(), was.NewToken),
          FromQ(txtNewDays->text(), was.NewDays),
          FromQ(txtUpdatedToken->text(), was.UpdatedToken),
          FromQ(txtUpdatedDays->text(), was.UpdatedDays),
          cboMethod->currentIndex() != kCopyMethod,
          Machine(),
          FromQ(txtUsername->text(), was.Username),
          FromQ(txtPassword->text(), was.Password),
          chkCheckLinks->isChecked(),
          chkCheckServer->isChecked()};
}

void frmEditProject::SetInput(const SiteOptionsInput& in) {
  // Kept as the reference that Input and Machine compare the boxes with, so it has to be replaced
  // whenever the boxes are filled anew.
  shown_ = in;
  txtSrcDir->setText(ToQ(in.SrcDir));
  txtTargetDir->setText(ToQ(in.TargetDir));
  txtBaseUrl->setText(ToQ(in.BaseUrl));
  txtNewToken->setText(ToQ(in.NewToken));
  txtNewDays->setText(ToQ(in.NewDays));
  txtUpdatedToken->setText(ToQ(in.UpdatedToken));
  txtUpdatedDays->setText(ToQ(in.UpdatedDays));
  shownMachine_ = SplitMachine(in.Machine);
  // A site without a machine yet, a new one above all, starts with TLS required.
  if (in.Machine.empty()) shownMachine_.method = PublishMethod::Ftps;
  txtHost->setText(ToQ(shownMachine_.host));
  txtPort->setText(ToQ(shownMachine_.port));
  txtUsername->setText(ToQ(in.Username));
  txtPassword->setText(ToQ(in.Password));
  chkCheckLinks->setChecked(in.fCheckLinks);
  chkCheckServer->setChecked(in.fCheckServer);
  // A method with the value 1 selects the entry two places after the copy entry, as the first
  // place after it belongs to value 0. Machine reverses this by subtracting the same offset. With
  // fFtp off the copy entry is chosen, whatever method the machine text holds.
  const int index = in.fFtp ? kCopyMethod + 1 + static_cast<int>(shownMachine_.method) : kCopyMethod;
  cboMethod->setCurrentIndex(index);
  // Called directly because Qt signals only a changed index. If the list already stands on this
  // entry, the fields below would otherwise keep their old enabled state.
  cboMethod_Changed(index);
}

std::string frmEditProject::Machine() const {
  // Starts from the fields shown, so that with copying chosen the earlier method is kept and not
  // lost from the machine text.
  MachineFields fields = shownMachine_;
  if (cboMethod->currentIndex() != kCopyMethod)
    fields.method = static_cast<PublishMethod>(cboMethod->currentIndex() - kCopyMethod - 1);
  fields.host = FromQ(txtHost->text(), shownMachine_.host);
  // Trimmed before the comparison, so "21" with blanks around it counts as the same port as "21".
  fields.port = FromQ(txtPort->text().trimmed(), shownMachine_.port);
  // When host, port and method are unchanged the original text is returned as it was, not composed
  // anew. A machine that was empty thus stays empty, although the dialog shows a method for it.
  return fields == shownMachine_ ? shown_.Machine : ComposeMachine(fields);
}

void frmEditProject::NormaliseBoxes() {
  // Sends the signal Qt gives when the user leaves a box, so that what is tied to it also runs for
  // a box that still has the focus.
  for (QLineEdit* box : {txtSrcDir, txtTargetDir, txtBaseUrl}) emit box->editingFinished();
}

void frmEditProject::cboMethod_Changed(int index) {
  const bool ftp = index != kCopyMethod;
  // The fields are only disabled, not emptied. Input still reads them, so a site switched to
  // copying keeps its host, username and password.
  for (QWidget* w : std::initializer_list<QWidget*>{Label2, lblPort, Label3, Label4, txtHost, txtPort,
                                                    txtUsername, txtPassword, cmdTestConnection}) {
    w->setEnabled(ftp);
  }
}

void frmEditProject::BrowseFolder(QLineEdit* box) {
  const std::string chosen = state_.ui.FileDialog("", FileDialogMode::Folder);
  // An empty answer means that no folder was chosen, and the box keeps its text.
  if (chosen.empty()) return;
  box->setText(ToQ(chosen));
  // Setting the text from code does not raise editingFinished, so it is sent by hand and a chosen
  // folder is treated like a typed one.
  emit box->editingFinished();
}

void frmEditProject::cmdOk_Click() {
  // Read once, so the checks and the stored settings work from the same values.
  const SiteOptionsInput in = Input();
  // A false result ends the click before anything is stored, and the dialog stays open with the
  // user's input. A refusal from the check below does the same after its message.
  if (!OfferMissingTarget(state_, in)) return;
  if (const auto refusal = CheckSiteOptions(state_, in)) {
    state_.ui.MessageBox(refusal->text, refusal->style);
    return;
  }
  {
    // Created before the options are replaced, and its scope ends before the callback runs. The
    // recorded step thus covers the new options and the changed flag, but nothing onNewSite_ does.
    const RecordedChange change(state_, "Site Options");
    state_.SiteOptions = SettingsFrom(in);
    state_.fSiteChanged = true;
  }
  // Runs only when the dialog was not opened for editing, and after the options are stored, so the
  // callback finds them in the state.
  if (!fEdit && onNewSite_) onNewSite_();
  close();
}

}  // namespace tessarin
