/*
 * Tidies, checks and converts the texts of the site options boxes. InputFrom turns stored settings
 * into texts and SettingsFrom turns them back, with the day counts as the only fields that change
 * type. OfferMissingTarget belongs before CheckSiteOptions, since the folder it may create is one
 * that the check requires. CheckSiteOptions stops at the first failure and stores nothing.
 */
#include "model/siteoptionschecks.h"

#include <charconv>
#include <filesystem>

#include "model/siteops.h"
#include "platform/paths.h"

namespace tessarin {
namespace {

bool IsDirectory(const std::string& text) {
  if (text.empty()) return false;
  std::error_code ec;
  // With an error code passed in, a path that cannot be examined counts as no directory instead of
  // throwing.
  return std::filesystem::is_directory(ToNativePath(text), ec);
}

bool NamesObject(const AppState& state, const std::string& ref) { return IsValidObj(*GetObj(state, ref)); }

// An SFTP login may go by the user's key alone, without a password.
bool IsKeyLogin(const std::string& machine) { return machine.rfind("sftp://", 0) == 0; }

}  // namespace

std::string NormaliseDir(const std::string& text) {
  // Only one separator goes: "/srv/site//" becomes "/srv/site/".
  if (!text.empty() && (text.back() == '/' || text.back() == '\\')) return text.substr(0, text.size() - 1);
  return text;
}

// The base URL is put directly in front of a relative path when an object's URL is built, so the
// slash between them has to come from here. An empty box becomes "/".
std::string NormaliseBaseUrl(const std::string& text) {
  if (!text.empty() && text.back() == '/') return text;
  return text + "/";
}

std::optional<int> ParseDays(const std::string& text) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // "12a" fails because parsing stops before the end, "99999999999" because it overflows int, and
  // "-1" and "40000" because they parse but lie outside the range.
  if (text.empty() || ec != std::errc() || ptr != end || value < 0 || value > 32767) return std::nullopt;
  return value;
}

bool OfferMissingTarget(AppState& state, const SiteOptionsInput& in) {
  std::error_code error;
  // symlink_status does not follow links, so a link whose target is gone counts as present and no
  // folder is offered in its place.
  if (in.fFtp || in.TargetDir.empty() ||
      std::filesystem::symlink_status(in.TargetDir, error).type() != std::filesystem::file_type::not_found) {
    return true;
  }
  if (state.ui.MessageBox("The target folder " + in.TargetDir + " does not exist. Do you want to create it?",
                          MsgStyle::YesNoQuestion) != MsgAnswer::Yes) {
    // Declining is not a failure here; CheckSiteOptions then refuses the folder that is still not
    // there.
    return true;
  }
  std::filesystem::create_directories(in.TargetDir, error);
  if (!error) return true;
  state.ui.MessageBox("The target folder " + in.TargetDir + " could not be created: " + error.message(),
                      MsgStyle::Exclamation);
  return false;
}

std::optional<Refusal> CheckSiteOptions(const AppState& state, const SiteOptionsInput& in) {
  if (!IsDirectory(in.SrcDir)) return Refusal{"Source directory: " + in.SrcDir + " is not a valid directory"};
  if (!in.fFtp) {
    if (!IsDirectory(in.TargetDir))
      return Refusal{"Target directory: " + in.TargetDir + " is not a valid directory"};
    if (in.SrcDir == in.TargetDir) return Refusal{"Source and Target directory cannot be the same"};
  } else if (in.Username.empty() || in.Machine.empty() || (in.Password.empty() && !IsKeyLogin(in.Machine))) {
    return Refusal{
        "You have selected installation by Ftp. You must supply the machine, username and password"};
  }
  // An empty token is accepted; a token that is filled in must name an existing object.
  if (!in.NewToken.empty() && !NamesObject(state, in.NewToken)) {
    return Refusal{"New Token: " + in.NewToken + " does not exist", MsgStyle::Exclamation};
  }
  if (!in.UpdatedToken.empty() && !NamesObject(state, in.UpdatedToken)) {
    return Refusal{"Updated Token: " + in.UpdatedToken + " does not exist", MsgStyle::Exclamation};
  }
  // The day counts are checked even when their token is empty, because SettingsFrom converts both
  // regardless.
  if (!ParseDays(in.NewDays)) {
    return Refusal{"New Token days: " + in.NewDays + " is not a whole number from 0 to 32767",
                   MsgStyle::Exclamation};
  }
  if (!ParseDays(in.UpdatedDays)) {
    return Refusal{"Updated Token days: " + in.UpdatedDays + " is not a whole number from 0 to 32767",
                   MsgStyle::Exclamation};
  }
  return std::nullopt;
}

SiteOptionsInput InputFrom(const SiteSettings& o) {
  // The values follow the member order of SiteOptionsInput. Many neighbours are strings, so two
  // swapped entries would still compile.
  return {o.SrcDir,
          o.TargetDir,
          o.BaseUrl,
          o.NewToken,
          std::to_string(o.NewDays),
          o.UpdatedToken,
          std::to_string(o.UpdatedDays),
          o.fFtp,
          o.Machine,
          o.Username,
          o.Password,
          o.fCheckLinks,
          o.fCheckServer};
}

SiteSettings SettingsFrom(const SiteOptionsInput& in) {
  // Starts from default settings, so a field added to SiteSettings but not copied below would fall
  // back to its default.
  SiteSettings o;
  o.SrcDir = in.SrcDir;
  o.TargetDir = in.TargetDir;
  o.BaseUrl = in.BaseUrl;
  o.NewToken = in.NewToken;
  o.UpdatedToken = in.UpdatedToken;
  // The 0 is used only for a text that ParseDays rejects, which CheckSiteOptions has already
  // refused.
  o.NewDays = ParseDays(in.NewDays).value_or(0);
  o.UpdatedDays = ParseDays(in.UpdatedDays).value_or(0);
  o.fFtp = in.fFtp;
  o.Machine = in.Machine;
  o.Username = in.Username;
  o.Password = in.Password;
  o.fCheckLinks = in.fCheckLinks;
  o.fCheckServer = in.fCheckServer;
  return o;
}

}  // namespace tessarin
