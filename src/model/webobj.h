#pragma once

#include <string>
#include <vector>

#include "model/attriblist.h"
#include "platform/datetime.h"

namespace tessarin {

class AppState;
class PlannedStamps;
class TypeObj;

// The name the site file reader gives an object whose lines it could not read: the site is
// read only up to an object of this name, so none may be given it.
inline constexpr char kDamagedRefName[] = "FATAL:ERROR";

// One web object of a site. Links to other objects are RefName texts, resolved through
// GetObj whenever they are followed. Lists are 1-based; an index past a list's count
// yields the text "1".
class WebObj {
 public:
  std::string ObjType;
  std::string Name;
  std::string Filename;
  std::string RefName;
  std::string RefVal;
  std::string Url;
  std::string AttribExpr;
  DateTime CrDate = 0;
  DateTime Updated = 0;
  DateTime AttrUpdated = 0;
  DateTime Generated = 0;
  DateTime Uploaded = 0;
  long GenFileSize = 0;
  bool fShowChildren = false;
  std::string InstanceOf;

  int NoOfChildren() const { return static_cast<int>(children_.size()); }
  int NoOfParents() const { return static_cast<int>(parents_.size()); }
  int NoOfAttribs() const { return static_cast<int>(attribs_.size()); }

  // The URL of the generated file as seen from a page directory (backslash form, empty
  // for the site root, or "_NULL_" for the absolute URL); also stored in Url.
  std::string CalcUrl(const AppState& state, const std::string& FileDir);
  // CalcUrl's result without storing anything, so pages made side by side can ask it.
  std::string UrlFrom(const AppState& state, const std::string& FileDir) const;
  bool IsNew(const AppState& state) const;
  bool IsUpdated(const AppState& state) const;
  bool ReGenerate(const AppState& state) const;
  // ReGenerate and ReInstall as they will answer once a plan has stamped what it took up.
  bool ReGenerate(const AppState& state, const PlannedStamps& planned) const;
  bool ReInstall(const AppState& state, const PlannedStamps& planned) const;
  void InheritAttribs(const TypeObj& Item);
  // Evaluates AttribExpr into RefVal (double quotes in AttribExpr become apostrophes).
  std::string GenRefVal();
  bool ReInstall(const AppState& state) const;

  void AddChild(const std::string& ref);
  void AddParent(const std::string& ref);
  // AddChild (AddParent) for each name in order, in time linear in the list's length.
  void AddChildren(const std::vector<std::string>& refs);
  void AddParents(const std::vector<std::string>& refs);
  // The same, moving the names taken out of `refs`.
  void TakeChildren(std::vector<std::string>& refs);
  void TakeParents(std::vector<std::string>& refs);
  std::string GetChild(int index) const;
  std::string GetParent(int index) const;
  void RemoveChild(const std::string& ref);
  void RemoveParent(const std::string& ref);
  // Take this object out of its children's (parents') lists, then empty its own list.
  void RemoveChildList(AppState& state, int reserve);
  void RemoveParentList(AppState& state, int reserve);
  void RemoveAttribList(int reserve);
  // Takes the child and parent lists of `source`, telling only the objects whose link comes
  // or goes: one linked before and after keeps this object where it stands in its list.
  void RelinkAs(AppState& state, const WebObj& source);

  void AddAttrib(std::string name, std::string value);
  std::string GetAttrib(int index) const;
  std::string GetAttribValue(int index) const;
  void RemoveAttrib(const std::string& name);

  const std::vector<std::string>& Children() const { return children_; }
  const std::vector<std::string>& Parents() const { return parents_; }
  const std::vector<detail::Attrib>& Attribs() const { return attribs_; }

  bool operator==(const WebObj&) const = default;

 private:
  std::vector<std::string> children_;
  std::vector<std::string> parents_;
  std::vector<detail::Attrib> attribs_;
};

}  // namespace tessarin
