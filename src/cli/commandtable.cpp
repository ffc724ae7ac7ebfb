// The command table of tessarin-cli. A command is its own file, cmd_NAME.cpp, defining
// `extern const Command kName{...}` in this namespace; adding one is a declaration and a
// row here. SiteFile::NotUsed marks a command that takes no SITEFILE,
// TypesFile::Written one that writes the types file.

#include "cli/command.h"

namespace tessarin::cli {

extern const Command kAutoAdd;
extern const Command kCheck;
extern const Command kCheckLinks;
extern const Command kEdit;
extern const Command kFind;
extern const Command kGenerate;
extern const Command kImport;
extern const Command kInstall;
extern const Command kLink;
extern const Command kList;
extern const Command kMarkGenerated;
extern const Command kMarkUpdated;
extern const Command kNewObject;
extern const Command kNewSite;
extern const Command kOptions;
extern const Command kPaste;
extern const Command kPreview;
extern const Command kRemove;
extern const Command kRename;
extern const Command kReplace;
extern const Command kResave;
extern const Command kServe;
extern const Command kSetObject;
extern const Command kSiteOptions;
extern const Command kTypes;
extern const Command kTypeAdd;
extern const Command kTypeAttribs;
extern const Command kTypeRemove;
extern const Command kTypeUpdate;
extern const Command kUnlink;

const CommandTable& Commands() {
  static const CommandTable table{
      {kAutoAdd, SiteFile::Needed},
      {kCheck, SiteFile::Needed},
      {kCheckLinks, SiteFile::Needed},
      {kEdit, SiteFile::Needed},
      {kFind, SiteFile::Needed},
      {kGenerate, SiteFile::Needed},
      {kInstall, SiteFile::Needed},
      {kList, SiteFile::Needed},
      {kMarkGenerated, SiteFile::Needed},
      {kMarkUpdated, SiteFile::Needed},
      {kNewObject, SiteFile::Needed},
      {kPreview, SiteFile::Needed},
      {kReplace, SiteFile::Needed},
      {kResave, SiteFile::Needed},
      {kServe, SiteFile::Watched},
      {kSetObject, SiteFile::Needed},
      {kRemove, SiteFile::Needed},
      {kRename, SiteFile::Needed},
      {kPaste, SiteFile::Needed},
      {kLink, SiteFile::Needed},
      {kUnlink, SiteFile::Needed},
      {kImport, SiteFile::Needed},
      {kSiteOptions, SiteFile::Needed},
      {kNewSite, SiteFile::NotUsed},
      {kOptions, SiteFile::NotUsed},
      {kTypes, SiteFile::NotUsed},
      {kTypeAdd, SiteFile::NotUsed, TypesFile::Written},
      {kTypeUpdate, SiteFile::NotUsed, TypesFile::Written},
      {kTypeRemove, SiteFile::NotUsed, TypesFile::Written},
      {kTypeAttribs, SiteFile::NotUsed, TypesFile::Written},
  };
  return table;
}

}  // namespace tessarin::cli
