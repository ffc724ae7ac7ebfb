#include "model/typeobj.h"

#include "model/attriblist.h"

namespace tessarin {

void TypeObj::InitAttribs(int reserve) {
  attribNames_.clear();
  attribValues_.clear();
  if (reserve > 0) {
    attribNames_.reserve(static_cast<std::size_t>(reserve));
    attribValues_.reserve(static_cast<std::size_t>(reserve));
  }
}

void TypeObj::AddAttrib(const std::string& name, const std::string& value) {
  detail::SetPair(attribNames_, attribValues_, name, value);
}

std::string TypeObj::GetAttrib(int index) const { return detail::EntryOrOne(attribNames_, index); }

std::string TypeObj::GetAttribValue(int index) const { return detail::EntryOrOne(attribValues_, index); }

void TypeObj::RemoveAttrib(const std::string& name) { detail::RemovePair(attribNames_, attribValues_, name); }

}  // namespace tessarin
