// Install All's guard: the links are checked first when the site says so.
#include "linkcheck/installguard.h"

#include <gtest/gtest.h>

#include "linksite.h"

namespace tessarin {
namespace {

using testing_support::LinkSite;

TEST(InstallGuardTest, AsksOnlyWhenTheOptionIsOnAndALocalLinkIsBroken) {
  // The answer matters only where the question is expected. The second case has the option on and
  // a link to another server, which must not hold up the install.
  const struct {
    bool option;
    const char* page;
    bool asked;
    MsgAnswer answer;
    bool goesOn;
  } cases[] = {
      {false, "<a href=\"gone.htm\">", false, MsgAnswer::No, true},
      {true, "<a href=\"index.htm\"><a href=\"http://elsewhere.example/gone\">", false, MsgAnswer::No, true},
      {true, "<a href=\"gone.htm\">", true, MsgAnswer::No, false},
      {true, "<a href=\"gone.htm\">", true, MsgAnswer::Yes, true},
  };
  for (const auto& c : cases) {
    LinkSite s;
    s.site.state.SiteOptions.fCheckLinks = c.option;
    s.File("HOME", "index.htm", "Html", c.page);
    // Queued only when a question is due; the other cases must get by without one.
    if (c.asked) s.site.ui.QueueAnswer(c.answer);
    EXPECT_EQ(LinksAllowInstallAll(s.site.state), c.goesOn) << c.page;
    const std::vector<RecordedMessage>& messages = s.site.ui.Messages();
    // Has to be an ASSERT, since messages[0] is read below.
    ASSERT_EQ(messages.size(), c.asked ? 1u : 0u) << c.page;
    if (!c.asked) continue;
    // No is the default, so a hasty Enter does not install broken links.
    EXPECT_EQ(messages[0].style, MsgStyle::YesNoQuestionDefaultNo);
    EXPECT_EQ(messages[0].text,
              "1 link is broken in the pages to be installed:\n"
              "index.htm (HOME), line 1: gone.htm: no file of the site is installed as gone.htm\n"
              "\nInstall all the same?");
    // The busy state of the check must be over once the guard returns.
    EXPECT_FALSE(s.site.ui.Busy());
  }
}

TEST(InstallGuardTest, CancelInTheChecksProgressStopsInstallAll) {
  LinkSite s;
  s.site.state.SiteOptions.fCheckLinks = true;
  s.File("HOME", "index.htm", "Html", "<a href=\"index.htm\">");
  s.site.ui.CancelAtEvent(1);
  // Cancelling counts as a no: the install stops although the page's only link is sound, and no
  // question follows.
  EXPECT_FALSE(LinksAllowInstallAll(s.site.state));
  EXPECT_TRUE(s.site.ui.Messages().empty());
}

TEST(InstallGuardTest, TheQuestionListsTheFirstLinksOnly) {
  LinkCheckResult result;
  for (std::size_t i = 0; i < kGuardLinksShown + 3; ++i)
    result.broken.push_back({"HOME", "index.htm", static_cast<int>(i + 1), "x.htm", "why"});
  const std::string question = GuardQuestion(result);
  EXPECT_NE(question.find("line 20: x.htm: why\nand 3 more\n"), std::string::npos) << question;
  EXPECT_EQ(question.find("line 21:"), std::string::npos);
}

}  // namespace
}  // namespace tessarin
