#include "linkcheck/pagebytes.h"

#include "install/installpaths.h"
#include "model/appstate.h"
#include "model/typetable.h"
#include "platform/filebytes.h"
#include "platform/paths.h"

namespace tessarin {

bool PageBytes(const AppState& state, const WebObj& obj, std::string& bytes) {
  const auto type = GetType(state.TypeTable, obj.ObjType);
  bytes.clear();
  return ReadWholeFile(JoinNativePath(state.SiteOptions.SrcDir, InstalledName(obj, *type)), bytes);
}

}  // namespace tessarin
