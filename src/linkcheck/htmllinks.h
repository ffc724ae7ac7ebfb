#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tessarin {

// One URL a page refers to: the attribute's value with its character references decoded,
// and the line of the page it stands on (1-based).
struct PageLink {
  std::string url;
  int line = 0;
};

// What a page offers and refers to: every href, src and srcset URL of its elements (text,
// comments and script contents hold none), and the anchors others may name after "#":
// every id, and the name of every <a>. The href of its first <base> is the URL its relative
// URLs resolve against, and no link of its own.
struct PageScan {
  std::vector<PageLink> links;
  std::string base;
  std::vector<std::string> anchors;  // sorted, without repeats

  bool HasAnchor(std::string_view name) const;
};

// Parses a page as HTML, as a browser would, however broken its markup.
PageScan ScanHtml(std::string_view html);

// The URLs of a srcset value: each candidate's URL, without its width or density.
std::vector<std::string> SrcsetUrls(std::string_view srcset);

}  // namespace tessarin
