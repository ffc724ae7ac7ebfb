// Feeds arbitrary bytes to site import. The objects already in the site must stay as they
// were, every name in the merged site must be unique, and the merged site must be written
// in a form that reads again completely.

#include <cstddef>
#include <cstdint>
#include <set>

#include "fuzz/fuzzsupport.h"
#include "platform/clock.h"
#include "services/scriptedservices.h"
#include "store/sitefile.h"
#include "store/siteimport.h"

namespace tessarin::fuzzing {
namespace {

// Answers every clash with a fresh name, and with an empty one (which stops the import)
// after a while, so both ways out are taken.
class AnsweringServices final : public UiServices {
 public:
  MsgAnswer MessageBox(const std::string&, MsgStyle style) override { return DefaultAnswer(style); }
  std::string InputBox(const std::string&, const std::string&, const std::string&) override {
    return ++asked_ > 40 ? std::string() : "RENAMED" + std::to_string(asked_);
  }
  std::string FileDialog(const std::string&, FileDialogMode) override { return {}; }
  void SetBusy(bool busy) override { busy_ = busy; }
  void DoEvents() override {}
  void ShowProgress(const std::string&, bool&) override {}
  void ProgressText(const std::string&) override {}
  void CloseProgress() override {}
  std::string ClipboardText() override { return {}; }
  void SetClipboardText(const std::string&) override {}
  bool Busy() const { return busy_; }

 private:
  int asked_ = 0;
  bool busy_ = false;
};

const std::string kExisting =
    "\"Tessarin\",1,1,1\r\n\"t\",\"s\",\"u\",\"N\",\"U\",1,1,#FALSE#,\"\",\"\",\"\"\r\n"
    "\"Page\",\"Home\",\"index.tpl\",\"HOME\",\"\",1,0,0,\"\",#2026-01-01#,#2026-01-01#,#00:00:00#,"
    "#1996-01-01 00:01:00#,#1996-01-01 00:01:00#,0,\"\"\r\n\"A\"\r\n"
    "\"Page\",\"A\",\"a.tpl\",\"A\",\"\",0,1,0,\"\",#2026-01-01#,#2026-01-01#,#00:00:00#,"
    "#1996-01-01 00:01:00#,#1996-01-01 00:01:00#,0,\"\"\r\n\"HOME\"\r\n";

struct Site {
  AnsweringServices ui;
  FixedClock clock{MakeDateTime(2026, 1, 1)};
  AppState state{ui, clock};
  MemoryPasswordStore passwords;

  bool Open(const std::string& path) {
    SiteInit(state);
    return OpenFile(state, path, passwords).outcome == OpenOutcome::Loaded;
  }
};

}  // namespace
}  // namespace tessarin::fuzzing

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tessarin;
  using namespace tessarin::fuzzing;
  const std::string input(reinterpret_cast<const char*>(data), size);
  Site site;
  Require(site.Open(WriteFile("existing.site", kExisting)));
  const std::string before = SiteText(site.state);
  const int existing = site.state.SiteObjects.NoOfObjects();

  const SiteReport report = ImportFile(site.state, WriteFile("import.site", input));
  Require(!site.ui.Busy());
  const int count = site.state.SiteObjects.NoOfObjects();
  Require(count >= existing);
  Require(site.state.fSiteChanged == (count > existing));
  Require((report.outcome == OpenOutcome::PartlyLoaded) == (report.failedObject > 0));
  std::set<std::string> names;
  for (int i = 1; i <= count; ++i) Require(names.insert(site.state.SiteObjects.Item(i).RefName).second);

  const std::string merged = SiteText(site.state);
  Require(merged.compare(0, before.size(), before) == 0);
  Site reread;
  Require(reread.Open(WriteFile("merged.site", merged)));
  Require(reread.state.SiteObjects.NoOfObjects() == count);
  Require(SiteText(reread.state) == merged);
  return 0;
}
