// The reference text of an object and the URL of its generated file.
#include "model/appstate.h"
#include "model/textutil.h"
#include "model/typetable.h"
#include "model/webobj.h"

namespace tessarin {

std::string WebObj::GenRefVal() {
  AttribExpr = ReplaceStr(AttribExpr, "\"", "'");
  std::string work = AttribExpr;
  for (int i = 1; i <= NoOfAttribs(); ++i) {
    std::string field = "%";
    field += GetAttrib(i);
    field += '%';
    work = ReplaceStr(work, field, GetAttribValue(i));
    work = ReplaceStr(work, "  ", " ");
    work = ReplaceStr(work, "%desc%", Name);
    work = ReplaceStr(work, "%file%", Filename);
  }
  RefVal = work;
  return RefVal;
}

std::string WebObj::CalcUrl(const AppState& state, const std::string& FileDir) {
  const auto type = GetType(state.TypeTable, ObjType);
  Url = type->GenerateExt.empty() ? Filename
                                  : ReplaceStr(Filename, "." + type->Extension, "." + type->GenerateExt);
  Url = ReplacePattern(Url, "\\", "/");
  const std::string dir = GetUrlDir(Url);
  if (!dir.empty() && FileDir == dir) return Url.substr(dir.size() + 1);
  if (!FileDir.empty()) return state.SiteOptions.BaseUrl + Url;
  return Url;
}

}  // namespace tessarin
