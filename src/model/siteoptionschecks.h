#pragma once

#include <optional>
#include <string>

#include "model/appstate.h"
#include "model/refusal.h"
#include "services/uiservices.h"

namespace tessarin {

// The site options dialog's boxes, as texts.
struct SiteOptionsInput {
  std::string SrcDir;
  std::string TargetDir;
  std::string BaseUrl;
  std::string NewToken;
  std::string NewDays;
  std::string UpdatedToken;
  std::string UpdatedDays;
  bool fFtp = false;
  std::string Machine;
  std::string Username;
  std::string Password;
  bool fCheckLinks = false;
  bool fCheckServer = false;
};

// A directory box on losing the focus: one trailing "/" or "\" is dropped. A Linux path
// has no drive, so none is put in front.
std::string NormaliseDir(const std::string& text);
// The base URL box on losing the focus: a missing trailing "/" is added.
std::string NormaliseBaseUrl(const std::string& text);

// A day count box's number: a whole number from 0 to 32767, else nothing.
std::optional<int> ParseDays(const std::string& text);

// The first check OK fails, in the dialog's order, or nothing when the boxes may be stored.
std::optional<Refusal> CheckSiteOptions(const AppState& state, const SiteOptionsInput& in);

// Before the checks: for installation by copy into a target folder that is not there, asks
// whether to make it (with its parents) and makes it on Yes. False when it was to be made
// and could not be, which the message says.
bool OfferMissingTarget(AppState& state, const SiteOptionsInput& in);

// The boxes filled from the site's settings, and the settings the boxes give (the day
// counts must have passed CheckSiteOptions).
SiteOptionsInput InputFrom(const SiteSettings& options);
SiteSettings SettingsFrom(const SiteOptionsInput& in);

}  // namespace tessarin
