/*
 * Builds and updates the progress window that a long command keeps on screen while it works. The
 * command pushes step texts and counts in, and each push repaints at once, without waiting for the
 * event loop. Cancelling travels the other way: reject() sets the caller's flag through a
 * reference, and the command has to read that flag itself to stop.
 */
#include "ui/qtservices/frmgenerate.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "ui/qtservices/artwork.h"
#include "ui/qtservices/qtext.h"

namespace tessarin {

// These window flags give a title bar without a close button.
frmGenerate::frmGenerate(const QString& caption, bool& cancelFlag, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::CustomizeWindowHint), cancelFlag_(cancelFlag) {
  setObjectName("frmGenerate");
  setWindowTitle(caption);
  setModal(false);

  auto* imgGenerate = new QLabel(this);
  imgGenerate->setObjectName("imgGenerate");
  imgGenerate->setPixmap(WorkingPicture());
  auto* Image1 = new QLabel(this);
  Image1->setObjectName("Image1");
  Image1->setPixmap(FinishedPicture());

  lblFile = new QLabel(this);
  lblFile->setObjectName("lblFile");
  lblFile->setMinimumWidth(Twips(3600));
  lblFile->setAlignment(Qt::AlignCenter);

  prgDone = new QProgressBar(this);
  prgDone->setObjectName("prgDone");
  prgDone->setTextVisible(false);
  prgDone->hide();
  lblCount = new QLabel(this);
  lblCount->setObjectName("lblCount");
  lblCount->setAlignment(Qt::AlignCenter);
  lblCount->hide();

  cmdOk = new QPushButton("&Cancel", this);
  cmdOk->setObjectName("cmdOk");
  connect(cmdOk, &QPushButton::clicked, this, &QDialog::reject);

  auto* pictures = new QHBoxLayout;
  pictures->addWidget(imgGenerate);
  pictures->addStretch();
  pictures->addWidget(Image1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(cmdOk);
  buttons->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(pictures);
  layout->addWidget(lblFile);
  layout->addWidget(prgDone);
  layout->addWidget(lblCount);
  layout->addLayout(buttons);
  // The window follows its layout's size hint, so it grows when Count() first shows the bar and
  // its line.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  CentreOnScreen();
}

void frmGenerate::Add(const QString& text) {
  lblFile->setText(text);
  repaint();
}

void frmGenerate::Count(int done, int total) { Count(done, total, QString("%1 of %2").arg(done).arg(total)); }

void frmGenerate::Count(int done, int total, const QString& line) {
  // A total of 0 gives the range 0 to 0, which Qt draws as a busy bar without a percentage.
  prgDone->setRange(0, total);
  prgDone->setValue(done);
  lblCount->setText(line);
  prgDone->show();
  lblCount->show();
  repaint();
}

QString frmGenerate::CountText() const { return lblCount->text(); }

// QDialog also sends the close event of a visible dialog through here, so closing the window from
// code sets the flag too.
void frmGenerate::reject() {
  cancelFlag_ = true;
  QDialog::reject();
}

QString frmGenerate::StepText() const { return lblFile->text(); }

void frmGenerate::CentreOnScreen() {
  // The size must be settled before the position is worked out from it: a 300 x 120 window on a
  // 1920 x 1080 screen goes to (810, 480).
  adjustSize();
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  const QRect area = screen->geometry();
  move(area.width() / 2 - width() / 2, area.height() / 2 - height() / 2);
}

}  // namespace tessarin
