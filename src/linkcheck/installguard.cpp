/*
 * Decides whether Install All may go on: it runs the link check with its default settings plus the
 * progress window, and puts a question to the user only when links are broken.
 */
#include "linkcheck/installguard.h"

#include "model/appstate.h"

namespace tessarin {

std::string GuardQuestion(const LinkCheckResult& result) {
  const std::size_t count = result.broken.size();
  std::string text = std::to_string(count) + (count == 1 ? " link is" : " links are") +
                     " broken in the pages to be installed:\n";
  for (std::size_t i = 0; i < count && i < kGuardLinksShown; ++i) {
    const BrokenLink& broken = result.broken[i];
    text += broken.page + " (" + broken.pageRef + "), line " + std::to_string(broken.line) + ": ";
    // An entry for a page that could not be read has no URL, so only its reason follows.
    if (!broken.url.empty()) text += broken.url + ": ";
    text += broken.reason + "\n";
  }
  // With 23 broken links, 20 are listed and the text ends in "and 3 more".
  if (count > kGuardLinksShown) text += "and " + std::to_string(count - kGuardLinksShown) + " more\n";
  return text + "\nInstall all the same?";
}

bool LinksAllowInstallAll(AppState& state) {
  if (!state.SiteOptions.fCheckLinks) return true;
  state.ui.SetBusy(true);
  LinkCheckSettings settings;
  settings.showProgress = true;
  const LinkCheckResult result = CheckLinks(state, settings);
  state.ui.SetBusy(false);
  // Tested before the list: a cancelled check has no broken links either and would otherwise pass
  // as a clean site.
  if (result.cancelled) return false;
  if (result.broken.empty()) return true;
  return state.ui.MessageBox(GuardQuestion(result), MsgStyle::YesNoQuestionDefaultNo) == MsgAnswer::Yes;
}

}  // namespace tessarin
