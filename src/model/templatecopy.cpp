/*
 * Fills in an object's file by copying one the user picks. CopyTemplate builds the dialog filter
 * and gets the choice, then CopyTemplateFrom does the copy and reports failure.
 */
#include "model/templatecopy.h"

#include "model/typetable.h"
#include "platform/filecopy.h"
#include "platform/paths.h"

namespace tessarin {

// Description and pattern alternate between bars: type Page with extension hts starts with "Page
// (*.hts)|*.hts".
std::string TypeFileFilter(const std::string& typeName, const std::string& extension) {
  return typeName + " (*." + extension + ")|*." + extension +
         "|All Files (*.*)|*.*|Gif Files (*.gif)|*.gif|Hyper Text Files (*.hts)|*.hts";
}

void CopyTemplate(AppState& state, const std::string& target, const std::string& typeName) {
  if (typeName == kFolderTypeName) return;
  const std::string filter = TypeFileFilter(typeName, GetTypeExtension(state.TypeTable, typeName));
  const std::string chosen = state.ui.FileDialog(filter, FileDialogMode::Open);
  if (chosen.empty()) return;
  CopyTemplateFrom(state, chosen, target);
}

bool CopyTemplateFrom(AppState& state, const std::string& chosen, const std::string& target) {
  // Used only in the message; the copy gets the directory and the target separately.
  const std::string path = JoinNativePath(state.SiteOptions.SrcDir, target);
  // A name that leads out of the source directory is never written to.
  if (StaysInside(target) &&
      CopyFileBeneath(chosen, ToNativePath(state.SiteOptions.SrcDir), ToNativePath(target)))
    return true;
  state.ui.MessageBox("Could not copy " + chosen + " to " + path, MsgStyle::Exclamation);
  return false;
}

}  // namespace tessarin
