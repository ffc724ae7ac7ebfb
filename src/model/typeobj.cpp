/*
 * Keeps a type's attribute list by handing each change and lookup to the shared attribute helpers,
 * the same ones web objects use.
 */
#include "model/typeobj.h"

#include "model/attriblist.h"

namespace tessarin {

// A reserve of zero or less only empties the list.
void TypeObj::InitAttribs(int reserve) {
  attribs_.clear();
  if (reserve > 0) attribs_.reserve(static_cast<std::size_t>(reserve));
}

void TypeObj::AddAttrib(std::string name, std::string value) {
  detail::SetAttrib(attribs_, std::move(name), std::move(value));
}

std::string TypeObj::GetAttrib(int index) const { return detail::AttribNameOrOne(attribs_, index); }

std::string TypeObj::GetAttribValue(int index) const { return detail::AttribValueOrOne(attribs_, index); }

void TypeObj::RemoveAttrib(const std::string& name) { detail::RemoveAttribNamed(attribs_, name); }

}  // namespace tessarin
