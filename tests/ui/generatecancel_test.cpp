// Cancel in the real progress window while Generate All makes the pages below the site's
// first object, which all come before the command's first look at Cancel between objects.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <functional>

#include "model/siteops.h"
#include "store/passwordstore.h"
#include "support/tempdir.h"
#include "ui/main/frmwebtool.h"
#include "ui/qtservices/frmgenerate.h"
#include "ui/qtservices/qtservices.h"

namespace tessarin {
namespace {

using testing_support::TempDir;

const QEvent::Type kPass = static_cast<QEvent::Type>(QEvent::User + 1);

// Counts the passes of the event loop that the command lets run, by an event that is posted
// again each time it arrives, and presses Cancel in the progress window at the n-th.
class CancelAtPass : public QObject {
 public:
  CancelAtPass(QtServices& ui, int pass, std::function<void(frmGenerate&)> press)
      : ui_(ui), pass_(pass), press_(std::move(press)) {
    QCoreApplication::postEvent(this, new QEvent(kPass));
  }

  bool event(QEvent* e) override {
    if (e->type() != kPass) return QObject::event(e);
    if (++seen_ < pass_ || ui_.Progress() == nullptr) {
      QCoreApplication::postEvent(this, new QEvent(kPass));
    } else if (!pressed_) {
      pressed_ = true;
      press_(*ui_.Progress());
    }
    return true;
  }
  bool Pressed() const { return pressed_; }

 private:
  QtServices& ui_;
  int pass_;
  std::function<void(frmGenerate&)> press_;
  int seen_ = 0;
  bool pressed_ = false;
};

TEST(GenerateCancel, TheButtonAndEscStopGenerateAllAfterThePageInHand) {
  constexpr int kChildren = 600;
  const std::pair<const char*, std::function<void(frmGenerate&)>> presses[] = {
      {"button", [](frmGenerate& progress) { progress.CancelButton()->click(); }},
      {"Esc",
       [](frmGenerate& progress) {
         QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
         QCoreApplication::sendEvent(&progress, &escape);
       }},
  };
  for (const auto& [how, press] : presses) {
    SCOPED_TRACE(how);
    TempDir dir;
    QtServices ui;
    FixedClock clock(MakeDateTime(2026, 12, 13, 12, 0, 0));
    AppState state(ui, clock);
    state.SiteObjects.Init();
    state.SiteOptions.SrcDir = dir.Path();
    TypeObj& type = state.TypeTable.Append();
    type.Name = "Page";
    type.Extension = "tpl";
    type.GenerateExt = "htm";
    std::vector<std::string> refs{"top"};
    for (int i = 0; i < kChildren; ++i) refs.push_back("n" + std::to_string(i));
    for (const std::string& ref : refs) {
      WebObj& obj = state.SiteObjects.AppendFresh();
      obj.RefName = ref;
      obj.Filename = ref + ".tpl";
      obj.ObjType = "Page";
      obj.Updated = AddDays(clock.Now(), -1);
      obj.Generated = NeverDate();
      dir.Write(obj.Filename, ref + "\n");
      if (ref != "top") {
        GetObj(state, "top")->AddChild(ref);
        obj.AddParent("top");
      }
    }
    MemoryPasswordStore passwords;
    frmWebTool window(state, passwords);
    const CancelAtPass cancel(ui, 40, press);
    window.mnuToolsGenerateAll->setEnabled(true);
    window.mnuToolsGenerateAll->trigger();
    ASSERT_TRUE(cancel.Pressed());

    // The children come first, in order: those made form a start of them, each in place and
    // stamped, and neither a later child nor the top page was made.
    int made = 0;
    while (made < kChildren &&
           GetObj(state, refs[static_cast<std::size_t>(made) + 1])->Generated == clock.Now())
      ++made;
    EXPECT_GE(made, 1);
    EXPECT_LT(made, kChildren);
    for (int i = 1; i <= kChildren; ++i) {
      const std::string& ref = refs[static_cast<std::size_t>(i)];
      const bool expected = i <= made;
      EXPECT_EQ(GetObj(state, ref)->Generated == clock.Now(), expected) << ref;
      EXPECT_EQ(dir.Exists(ref + ".htm"), expected) << ref;
    }
    EXPECT_EQ(GetObj(state, "top")->Generated, NeverDate());
    EXPECT_FALSE(dir.Exists("top.htm"));
  }
}

}  // namespace
}  // namespace tessarin
