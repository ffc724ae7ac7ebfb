#include "model/autoadd.h"

#include "model/siteops.h"
#include "model/textutil.h"
#include "model/typetable.h"
#include "platform/dirlist.h"
#include "platform/paths.h"

namespace tessarin {

std::string AutoRefName(const std::string& fileName) { return ReplacePattern(fileName, ".", "_") + "_ref"; }

std::vector<AutoAddedObj> AutoAdd(AppState& state, WebObj& folderObj, const std::string& Folder) {
  const std::string dir = JoinNativePath(state.SiteOptions.SrcDir, Folder);
  std::vector<std::string> files;
  if (GetPathKind(dir) != PathKind::Directory || !ListPlainFiles(dir, files)) {
    state.ui.MessageBox("Could not add items as directory " + dir + " is not valid.", MsgStyle::Exclamation);
    return {};
  }
  std::vector<AutoAddedObj> added;
  for (const std::string& file : files) {
    // A folder object without a file name stands for the source directory itself, whose
    // files are named without a leading separator.
    const std::string relative = Folder.empty() ? file : Folder + "\\" + file;
    const auto type = GetTypeByExtension(state.TypeTable, relative);
    if (type->Name.empty()) continue;
    // A link the user names as an object is followed; one found in a folder is added only
    // when it stays in the site, as a source tree from elsewhere may hold links to any file.
    if (!ResolvesInside(ToNativePath(state.SiteOptions.SrcDir), dir + "/" + file)) {
      state.ui.MessageBox("The file " + relative +
                              " was not added: it is a symbolic link (or lies in a linked folder) that "
                              "leads outside the source directory.",
                          MsgStyle::Exclamation);
      continue;
    }
    if (file.find_first_of("\"\r\n") != std::string::npos) {
      state.ui.MessageBox("The file " + relative +
                              " was not added: its name holds a double quote or a line break, which "
                              "the site file cannot keep.",
                          MsgStyle::Exclamation);
      continue;
    }
    std::string ref = AutoRefName(file);
    if (IsValidObj(*GetObj(state, ref))) {
      ref = AskNewRef(state, ref, "Automatic reference is not unique, please enter a new reference");
      if (ref.empty()) continue;
    }
    WebObj& obj = AddObj(state, type->Name);
    obj.ObjType = type->Name;
    obj.Filename = relative;
    obj.RefName = ref;
    obj.AddParent(folderObj.RefName);
    folderObj.AddChild(ref);
    added.push_back({ref, relative});
  }
  return added;
}

}  // namespace tessarin
