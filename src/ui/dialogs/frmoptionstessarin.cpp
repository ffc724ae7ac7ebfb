/*
 * Shows the program-wide settings and stores them on OK. The constructor copies
 * state_.ProgramOptions into the controls, and the copy back happens only in cmdOk_Click. Switches
 * and FTP program are stored directly, while a changed types file name goes through
 * TakeOverTypesFile, which asks what to do with the types in memory and can keep the dialog open.
 * Cancel just closes, so the edits in the controls are lost.
 */
#include "ui/dialogs/frmoptionstessarin.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <filesystem>

#include "platform/paths.h"
#include "store/optionsfile.h"
#include "store/typesfile.h"
#include "ui/dialogs/textbox.h"
#include "ui/qtservices/qtext.h"

namespace tessarin {
namespace {

QCheckBox* MakeCheckBox(const QString& caption, const char* name, bool checked, QWidget* parent) {
  auto* box = new QCheckBox(caption, parent);
  box->setObjectName(name);
  box->setChecked(checked);
  return box;
}

}  // namespace

frmOptionsTessarin::frmOptionsTessarin(AppState& state, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      state_(state) {
  setObjectName("frmOptionsTessarin");
  setWindowTitle("Tessarin Options");
  setModal(false);
  const ProgramSettings& options = state_.ProgramOptions;

  // The arrangement of the form, in layouts so that every caption gets the width its
  // text needs in the font shown; the dialog grows beyond its designed size if needed.
  auto* Label1 = new QLabel("Types File", this);
  txtTypesFile = MakeTextBox(this, "txtTypesFile");
  txtTypesFile->setText(ToQ(options.TypesFile));
  auto* Label2 = new QLabel("Ftp Program", this);
  txtFtpProgram = MakeTextBox(this, "txtFtpProgram");
  txtFtpProgram->setText(ToQ(options.FtpProgram));
  auto* files = new QGridLayout;
  files->addWidget(Label1, 0, 0);
  files->addWidget(txtTypesFile, 0, 1);
  files->addWidget(Label2, 1, 0);
  files->addWidget(txtFtpProgram, 1, 1);

  auto* generate = new QGroupBox("Generate", this);
  chkAutoGenerate =
      MakeCheckBox("Automatically before Install", "chkAutoGenerate", options.fAutoGenerate, generate);
  chkGenerateChildren = MakeCheckBox("Children", "chkGenerateChildren", options.fGenerateChildren, generate);
  // Giving the group box to the constructor installs the layout on it, so the check boxes are
  // arranged inside the frame.
  auto* generateLayout = new QVBoxLayout(generate);
  generateLayout->addWidget(chkAutoGenerate);
  generateLayout->addWidget(chkGenerateChildren);

  auto* tokens = new QGroupBox("Token Replacement", this);
  chkChildrenAsTokens =
      MakeCheckBox("Only Use Children as Tokens", "chkChildrenAsTokens", options.fChildrenAsTokens, tokens);
  auto* tokensLayout = new QVBoxLayout(tokens);
  tokensLayout->addWidget(chkChildrenAsTokens);
  // The stretch takes the spare height, which keeps this single box at the top beside the taller
  // Generate frame.
  tokensLayout->addStretch();
  auto* frames = new QHBoxLayout;
  // Equal stretch factors share the width evenly between the two frames.
  frames->addWidget(generate, 1);
  frames->addWidget(tokens, 1);

  cmdOk = new QPushButton("&Ok", this);
  cmdOk->setObjectName("cmdOk");
  cmdOk->setDefault(true);
  cmdCancel = new QPushButton("&Cancel", this);
  cmdCancel->setObjectName("cmdCancel");
  auto* buttons = new QHBoxLayout;
  // Stretches before, between and after the buttons spread them evenly over the width.
  buttons->addStretch();
  for (QPushButton* button : {cmdOk, cmdCancel}) {
    button->setMinimumSize(Twips(1215), Twips(375));
    buttons->addWidget(button);
    buttons->addStretch();
  }

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(files);
  layout->addLayout(frames);
  layout->addLayout(buttons);
  // The layout holds the dialog at its size hint, so the user cannot resize it, yet it follows
  // longer captions.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  setMinimumSize(Twips(5220), Twips(3780));
  connect(cmdOk, &QPushButton::clicked, this, &frmOptionsTessarin::cmdOk_Click);
  connect(cmdCancel, &QPushButton::clicked, this, &QDialog::close);
}

void frmOptionsTessarin::cmdOk_Click() {
  ProgramSettings& options = state_.ProgramOptions;
  options.fAutoGenerate = chkAutoGenerate->isChecked();
  options.fGenerateChildren = chkGenerateChildren->isChecked();
  options.fChildrenAsTokens = chkChildrenAsTokens->isChecked();
  options.FtpProgram = FromQ(txtFtpProgram->text());
  // The options are saved before any question about the types file, so the switches and the FTP
  // program are kept even when the dialog stays open.
  SaveOptions(state_);
  const std::string typesFile = FromQ(txtTypesFile->text());
  if (typesFile != options.TypesFile && !TakeOverTypesFile(typesFile)) return;
  close();
}

bool frmOptionsTessarin::TakeOverTypesFile(const std::string& typesFile) {
  const std::string previous = state_.ProgramOptions.TypesFile;
  // SaveTypes and LoadTypes are given only the state, so the new name has to be in place before
  // either runs. The old name is held for a save that fails.
  state_.ProgramOptions.TypesFile = typesFile;
  // A types file that could not be written is not kept as the setting: the next start
  // would load no types from it.
  const auto saveOrGoBack = [&] {
    if (SaveTypes(state_)) return true;
    state_.ProgramOptions.TypesFile = previous;
    return false;
  };
  UiServices& ui = state_.ui;
  std::error_code ec;
  // With an error code the test does not throw, and a path that cannot be examined counts as not
  // existing.
  if (std::filesystem::exists(ToNativePath(typesFile), ec)) {
    if (ui.MessageBox("This types file already exists. Do you want to save the current types over it.",
                      MsgStyle::YesNoQuestion) == MsgAnswer::Yes) {
      // Saving over the file is offered first; loading from it is asked only after that was
      // declined, because loading would replace the types in memory.
      return saveOrGoBack();
    } else if (ui.MessageBox("Do you want to load types from this file.", MsgStyle::YesNoQuestion) ==
               MsgAnswer::Yes) {
      LoadTypes(state_);
    }
    // Also reached after two No answers: the new name is then kept, with neither the file nor the
    // types in memory touched.
    return true;
  }
  if (ui.MessageBox("This types file does not exist. Do you want to save the current types in it",
                    MsgStyle::YesNoQuestion) != MsgAnswer::Yes) {
    return false;
  }
  return saveOrGoBack();
}

}  // namespace tessarin
