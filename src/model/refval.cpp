// The reference text of an object and the URL of its generated file.
#include <algorithm>

#include "model/appstate.h"
#include "model/generatedname.h"
#include "model/textutil.h"
#include "model/typetable.h"
#include "model/webobj.h"

namespace tessarin {

// The stored AttribExpr itself has its double quotes turned into apostrophes; the rest of the work
// is done on a copy, so the placeholders stay in it for the next call.
std::string WebObj::GenRefVal() {
  AttribExpr = ReplaceStr(AttribExpr, "\"", "'");
  std::string work = AttribExpr;
  for (int i = 1; i <= NoOfAttribs(); ++i) {
    std::string field = "%";
    field += GetAttrib(i);
    field += '%';
    work = ReplaceStr(work, field, GetAttribValue(i));
    work = ReplaceStr(work, "  ", " ");
    // Inside the loop, so a %desc% or %file% that arrived with an attribute's value can be filled
    // in as well.
    work = ReplaceStr(work, "%desc%", Name);
    work = ReplaceStr(work, "%file%", Filename);
  }
  RefVal = work;
  return RefVal;
}

namespace {

// The path of the object's generated file in URL form.
std::string UrlPath(const AppState& state, const WebObj& obj) {
  std::string path = GeneratedName(obj.Filename, *GetType(state.TypeTable, obj.ObjType));
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

std::string UrlSeenFrom(const AppState& state, const std::string& url, const std::string& FileDir) {
  const std::string dir = GetUrlDir(url);
  // With url "pics/a.gif", FileDir "pics" gives "a.gif" (the + 1 skips the slash), "docs" gives
  // BaseUrl + "pics/a.gif", and an empty FileDir gives the url unchanged.
  if (!dir.empty() && FileDir == dir) return url.substr(dir.size() + 1);
  if (!FileDir.empty()) return state.SiteOptions.BaseUrl + url;
  return url;
}

}  // namespace

std::string WebObj::CalcUrl(const AppState& state, const std::string& FileDir) {
  Url = UrlPath(state, *this);
  return UrlSeenFrom(state, Url, FileDir);
}

// Works the address out afresh, without reading or storing Url as CalcUrl does.
std::string WebObj::UrlFrom(const AppState& state, const std::string& FileDir) const {
  return UrlSeenFrom(state, UrlPath(state, *this), FileDir);
}

}  // namespace tessarin
