#pragma once

#include <initializer_list>
#include <string>

#include "model/appstate.h"
#include "model/siteops.h"
#include "platform/clock.h"
#include "services/scriptedservices.h"

namespace tessarin::testing_support {

// One isolated program state per test: scripted services, a clock fixed at a known
// moment and an empty site.
struct TestSite {
  ScriptedServices ui;
  FixedClock clock{MakeDateTime(2026, 12, 13, 12, 0, 0)};
  AppState state{ui, clock};

  TestSite() { state.SiteObjects.Init(); }

  // Appends a stored object with a RefName (and a Filename), as a reader would.
  WebObj& Add(const std::string& ref, const std::string& filename = "", const std::string& type = "") {
    WebObj& obj = state.SiteObjects.AppendFresh();
    obj.RefName = ref;
    obj.Filename = filename;
    obj.ObjType = type;
    return obj;
  }

  // Links child below parent on both sides.
  void Link(const std::string& parent, const std::string& child) {
    GetObj(state, parent)->AddChild(child);
    GetObj(state, child)->AddParent(parent);
  }

  WebObj& Obj(const std::string& ref) { return *GetObj(state, ref); }

  TypeObj& AddType(const std::string& name, const std::string& extension,
                   const std::string& generateExt = "") {
    TypeObj& type = state.TypeTable.Append();
    type.Name = name;
    type.Extension = extension;
    type.GenerateExt = generateExt;
    return type;
  }
};

}  // namespace tessarin::testing_support
