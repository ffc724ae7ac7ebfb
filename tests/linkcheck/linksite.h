#pragma once

#include <string>

#include "support/tempdir.h"
#include "support/testsite.h"

namespace tessarin::testing_support {

// A site in a temporary source folder with the usual kinds of file: pages made from
// templates (tpl to htm), HTML pages installed as they are, pictures, style sheets, folders
// and notes of a type that is never installed.
struct LinkSite {
  TestSite site;
  TempDir src;

  LinkSite() {
    site.state.SiteOptions.SrcDir = src.Path();
    site.state.SiteOptions.BaseUrl = "http://example.org/site/";
    Installed(site.AddType("Page", "tpl", "htm"));
    Installed(site.AddType("Html", "htm"));
    Installed(site.AddType("Image", "gif"));
    Installed(site.AddType("Style", "css"));
    Installed(site.AddType("Folder", ""));
    site.AddType("Note", "txt");
  }

  static void Installed(TypeObj& type) { type.fInstall = true; }

  // An object whose file is in the source folder with these bytes.
  WebObj& File(const std::string& ref, const std::string& name, const std::string& type,
               const std::string& bytes = "") {
    src.Write(name, bytes);
    std::string stored = name;
    for (char& c : stored) {
      if (c == '/') c = '\\';
    }
    return site.Add(ref, stored, type);
  }

  WebObj& Folder(const std::string& ref, const std::string& name) {
    src.MakeDir(name);
    return site.Add(ref, name, "Folder");
  }
};

}  // namespace tessarin::testing_support
