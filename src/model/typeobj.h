#pragma once

#include <string>
#include <vector>

#include "model/attriblist.h"

namespace tessarin {

// One file type: its extension, programs, flags, icon and the default attributes and
// reference-text expression of new objects of the type.
class TypeObj {
 public:
  std::string Name;
  std::string Extension;  // with or without the leading dot
  std::string Editor;
  std::string Previewer;
  std::string GenerateExt;
  std::string Generator;
  bool fInclude = false;
  bool fBinary = false;
  std::string IconFile;  // relative to AppPath
  std::string Icon;      // path of the loaded icon picture; empty for none
  bool fInstall = false;
  std::string AttribExpr;

  int NoOfAttribs() const { return static_cast<int>(attribs_.size()); }
  void InitAttribs(int reserve);
  void AddAttrib(std::string name, std::string value);
  std::string GetAttrib(int index) const;
  std::string GetAttribValue(int index) const;
  void RemoveAttrib(const std::string& name);

 private:
  std::vector<detail::Attrib> attribs_;
};

}  // namespace tessarin
