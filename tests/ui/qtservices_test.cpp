/*
 * Tests the Qt side of the user interface: message boxes, file filters, text conversion and the
 * progress window. The conversion tests are tables of inputs and expected results, and need no
 * window. The window tests drive real widgets by clicking buttons or sending events, then read
 * back the flag or answer the caller would see. A modal question blocks its caller, so that test
 * plants its clicks in a timer before asking.
 */
#include "ui/qtservices/qtservices.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include "ui/qtservices/frmgenerate.h"
#include "ui/qtservices/msgboxlook.h"
#include "ui/qtservices/qtext.h"
#include "ui/qtservices/qtfilter.h"

namespace tessarin {
namespace {

using B = QMessageBox;

struct StyleCase {
  MsgStyle style;
  QMessageBox::StandardButtons buttons;
  QMessageBox::Icon icon;
  QMessageBox::StandardButton defaultButton;
};

// The table spells out what LookFor must return for each style listed. The last check in the loop
// ties two functions together: for YesNoQuestionDefaultNo the look must preselect No, and
// DefaultAnswer must name the answer that No maps to.
TEST(QtServices, EveryMessageStyleHasItsButtonsIconAndDefault) {
  const StyleCase cases[] = {
      {MsgStyle::Plain, B::Ok, B::NoIcon, B::Ok},
      {MsgStyle::Critical, B::Ok, B::Critical, B::Ok},
      {MsgStyle::Exclamation, B::Ok, B::Warning, B::Ok},
      {MsgStyle::Information, B::Ok, B::Information, B::Ok},
      {MsgStyle::OkCancelQuestion, B::Ok | B::Cancel, B::Question, B::Ok},
      {MsgStyle::YesNoQuestion, B::Yes | B::No, B::Question, B::Yes},
      {MsgStyle::YesNoQuestionDefaultNo, B::Yes | B::No, B::Question, B::No},
      {MsgStyle::YesNoExclamation, B::Yes | B::No, B::Warning, B::Yes},
      {MsgStyle::YesNoCancelQuestion, B::Yes | B::No | B::Cancel, B::Question, B::Yes},
  };
  for (const StyleCase& c : cases) {
    SCOPED_TRACE(StyleName(c.style));
    const MsgBoxLook look = LookFor(c.style);
    EXPECT_EQ(look.buttons, c.buttons);
    EXPECT_EQ(look.icon, c.icon);
    EXPECT_EQ(look.defaultButton, c.defaultButton);
    // The default button answers what the core expects of the style.
    EXPECT_EQ(AnswerFor(look.defaultButton), DefaultAnswer(c.style));
  }
}

// The input alternates description and pattern, split by bars. Patterns end up in one pair of
// brackets, whether or not the description already had them: "BMP Files|*.bmp" gains "(*.bmp)",
// while "Site Files (*.site)|*.site" does not get a second pair. Semicolons between patterns
// become blanks, "*.*" becomes "*", and a description without a pattern gives an empty filter.
TEST(QtServices, FilterListsBecomeQtFilters) {
  const struct {
    std::string filter;
    QString qt;
  } cases[] = {
      {"Site Files (*.site)|*.site|Text Files (*.txt)|*.txt|All Files (*.*)|*.*",
       "Site Files (*.site);;Text Files (*.txt);;All Files (*)"},
      {"BMP Files|*.bmp", "BMP Files (*.bmp)"},
      {"Pictures (*.gif;*.bmp)|*.gif;*.bmp", "Pictures (*.gif *.bmp)"},
      {"Folder (*.)|*.|All Files (*.*)|*.*", "Folder (*.);;All Files (*)"},
      {"Lonely description", ""},
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.filter);
    EXPECT_EQ(ToQtFilter(c.filter), c.qt);
  }
  EXPECT_EQ(FirstQtFilter("Site Files (*.site);;All Files (*)"), "Site Files (*.site)");
}

TEST(QtServices, TextsPassThroughTheSystemCodePage) {
  for (const std::string text : {"", "index.htm", "C:\\web\\src", "a \"quoted\" word"}) {
    EXPECT_EQ(FromQ(ToQ(text)), text);
  }
}

TEST(QtServices, Utf8TextsShowAsUtf8AndOthersAsWindows1252) {
  // The first rows hold the same word in UTF-8 and in Windows-1252, and both must show alike. The
  // five bytes that Windows-1252 leaves undefined map to the code points of the same number, so
  // they can be turned back. The "bom" literal is split because b is a hex digit and would be read
  // into the escape before it. The NUL row passes its length, 3 + 1 + 4 = 8, since a plain literal
  // would end at the NUL.
  const struct {
    std::string bytes;
    QString shown;
  } cases[] = {
      {"caf\xC3\xA9", QString::fromUtf8("café")},
      {"caf\xE9", QString::fromUtf8("café")},
      {"\x80 \x9F \xFF", QString::fromUtf8("€ Ÿ ÿ")},
      {"\x81\x8D\x8F\x90\x9D", QString(QChar(0x81)) + QChar(0x8D) + QChar(0x8F) + QChar(0x90) + QChar(0x9D)},
      {"\xEF\xBB\xBF"
       "bom",
       QString(QChar(0xFEFF)) + "bom"},
      {"\xF0\x9F\x98\x80", QString::fromUtf8("\xF0\x9F\x98\x80")},
      // Not UTF-8: an overlong form, an encoded surrogate, a code point above U+10FFFF, a cut
      // sequence.
      {"\xC0\xAF", QString(QChar(0xC0)) + QChar(0xAF)},
      {"\xED\xA0\x80", QString(QChar(0xED)) + QChar(0xA0) + QChar(0x20AC)},
      {"\xF4\x90\x80\x80", QString(QChar(0xF4)) + QChar(0x90) + QChar(0x20AC) + QChar(0x20AC)},
      {"ab\xC3", QString("ab") + QChar(0xC3)},
      {std::string("nul\0byte", 8), QString("nul") + QChar(0) + "byte"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(ToQ(c.bytes), c.shown);
    // Unedited, every text goes back as the very bytes it came from.
    EXPECT_EQ(FromQ(ToQ(c.bytes), c.bytes), c.bytes);
  }
  // Edited: a Windows-1252 text stays in its code page while it can, else becomes UTF-8; a
  // UTF-8 text stays UTF-8.
  EXPECT_EQ(FromQ(QString::fromUtf8("cafés €"), "caf\xE9"), "caf\xE9s \x80");
  // Windows-1252 has no Ω, so the whole text changes encoding: the é that was the single byte E9
  // is written as C3 A9 too, never a mix of both.
  EXPECT_EQ(FromQ(QString::fromUtf8("café Ω"), "caf\xE9"), "caf\xC3\xA9 \xCE\xA9");
  EXPECT_EQ(FromQ(QString::fromUtf8("cafés"), "caf\xC3\xA9"), "caf\xC3\xA9s");
  EXPECT_EQ(FromQ(QString::fromUtf8("new é"), ""), "new \xC3\xA9");
}

TEST(ProgressWindow, ShowsStepsAndCancelSetsTheFlagAndCloses) {
  // The window changes this variable after its constructor has returned, so the flag has to
  // outlive the window. Declaring it first ensures that, as locals are destroyed in reverse order.
  bool cancel = false;
  frmGenerate progress("Tessarin - Generating", cancel);
  progress.show();
  progress.Add("Getting Tokens");
  EXPECT_EQ(progress.windowTitle(), "Tessarin - Generating");
  EXPECT_EQ(progress.StepText(), "Getting Tokens");
  EXPECT_EQ(progress.CancelButton()->text(), "&Cancel");
  progress.CancelButton()->click();
  EXPECT_TRUE(cancel);
  EXPECT_FALSE(progress.isVisible());

  // A second window with its own flag, so that the earlier click on Cancel cannot make the Escape
  // check pass.
  bool escaped = false;
  frmGenerate other("Tessarin - Installing", escaped);
  other.show();
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  // sendEvent delivers the key directly and returns when it has been handled, so the test needs
  // neither keyboard focus nor an event loop.
  QCoreApplication::sendEvent(&other, &escape);
  EXPECT_TRUE(escaped);
  EXPECT_FALSE(other.isVisible());
}

// The plan's question: the check box comes back as the user left it, and a box that is off
// cannot be ticked.
TEST(QtServices, AQuestionWithACheckBoxGivesBackTheAnswerAndTheBox) {
  QtServices ui;
  for (const bool enabled : {true, false}) {
    SCOPED_TRACE(enabled);
    // Starts as the opposite of the expected value, so the comparison below fails if the timer's
    // code never reached the check box.
    bool seenEnabled = !enabled;
    // AskWithCheckBox returns only once the box is closed, so the clicks are queued first and run
    // inside the box's own event loop. A failing ASSERT here leaves just this lambda, not the
    // test, and the box would stay open.
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      auto* check = box->findChild<QCheckBox*>("chkAsked");
      ASSERT_NE(check, nullptr);
      EXPECT_EQ(check->text(), "Delete the 2 files");
      seenEnabled = check->isEnabled();
      // Qt ignores click() on a disabled button. The same click therefore ticks the box in the
      // first round and changes nothing in the second, which is why checked must equal enabled
      // afterwards.
      check->click();
      box->button(QMessageBox::Ok)->click();
    });
    // Should the box not be found, it is closed all the same, and the test fails; the timer
    // goes with this round.
    QTimer failSafe;
    failSafe.setSingleShot(true);
    QObject::connect(&failSafe, &QTimer::timeout, [] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) box->reject();
    });
    failSafe.start(5000);
    bool checked = false;
    EXPECT_EQ(ui.AskWithCheckBox("2 to upload", "Delete the 2 files", enabled, checked), MsgAnswer::Ok);
    EXPECT_EQ(seenEnabled, enabled);
    EXPECT_EQ(checked, enabled);
  }
}

TEST(ProgressWindow, ATransferShowsItsLineAndTheBar) {
  QtServices ui;
  bool cancel = false;
  ui.ShowProgress("Tessarin - Installing", cancel);
  ui.ProgressTransfer("2 of 5 files, 0.1 of 0.3 MB, /s/a.htm, 1.0 MB/s", 2, 5);
  ASSERT_NE(ui.Progress(), nullptr);
  EXPECT_EQ(ui.Progress()->CountText(), "2 of 5 files, 0.1 of 0.3 MB, /s/a.htm, 1.0 MB/s");
  const auto* bar = ui.Progress()->findChild<QProgressBar*>();
  ASSERT_NE(bar, nullptr);
  // The two numbers given to ProgressTransfer land on the bar as value and maximum; the line of
  // text is shown as passed.
  EXPECT_EQ(bar->value(), 2);
  EXPECT_EQ(bar->maximum(), 5);
  ui.CloseProgress();
}

TEST(ProgressWindow, OnlyTheProgressWindowTakesInputWhileACommandRuns) {
  QtServices ui;
  bool cancel = false;
  ui.ShowProgress("Tessarin - Installing", cancel);
  ASSERT_NE(ui.Progress(), nullptr);
  EXPECT_TRUE(ui.Progress()->isVisible());
  EXPECT_EQ(ui.Progress()->windowModality(), Qt::ApplicationModal);
  ui.ProgressText("Copying Files");
  EXPECT_EQ(ui.Progress()->StepText(), "Copying Files");
  // Handling pending events without a click on Cancel must leave the flag alone.
  ui.DoEvents();
  EXPECT_FALSE(cancel);
  ui.CloseProgress();
  // Deferred deletes wait for control to return to an event loop, which does not happen inside
  // this test. Sending them by hand lets the closed window go before the pointer is checked for
  // null.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(ui.Progress(), nullptr);
}

}  // namespace
}  // namespace tessarin
