/*
 * Parses a page with Gumbo and collects its links, its base URL and its anchors into a PageScan.
 * ScanHtml walks the tree in document order and hands each element to ScanElement, which sorts the
 * attributes into the three groups and leaves srcset values to SrcsetUrls. The strings are copied,
 * so a scan outlives both the parse tree and the page's text. No state is shared between calls,
 * which lets several threads scan different pages at once.
 */
#include "linkcheck/htmllinks.h"

#include <gumbo.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace tessarin {
namespace {

bool IsHtmlSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

// The result is a view into the caller's text, not a copy.
std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsHtmlSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsHtmlSpace(text.back())) text.remove_suffix(1);
  return text;
}

// Frees the tree with the default options; ScanHtml changes only max_errors in its copy, so the
// allocator is the same.
struct OutputDeleter {
  void operator()(GumboOutput* output) const { gumbo_destroy_output(&kGumboDefaultOptions, output); }
};

void ScanElement(const GumboElement& element, PageScan& scan) {
  for (unsigned i = 0; i < element.attributes.length; ++i) {
    const auto* attribute = static_cast<const GumboAttribute*>(element.attributes.data[i]);
    const char* name = attribute->name;
    const int line = static_cast<int>(attribute->value_start.line);
    // This test comes before the general href case, which would otherwise list the base as a link.
    // The first base that is not blank stays.
    if (element.tag == GUMBO_TAG_BASE && std::strcmp(name, "href") == 0) {
      if (scan.base.empty()) scan.base = Trimmed(attribute->value);
    } else if (std::strcmp(name, "href") == 0 || std::strcmp(name, "src") == 0) {
      const std::string_view url = Trimmed(attribute->value);
      if (!url.empty()) scan.links.push_back({std::string(url), line});
    } else if (std::strcmp(name, "srcset") == 0) {
      // All URLs of one srcset get the line where its value starts.
      for (std::string& url : SrcsetUrls(attribute->value)) scan.links.push_back({std::move(url), line});
    } else if (std::strcmp(name, "id") == 0 ||
               (std::strcmp(name, "name") == 0 && element.tag == GUMBO_TAG_A)) {
      if (attribute->value[0] != '\0') scan.anchors.emplace_back(attribute->value);
    }
  }
}

}  // namespace

bool PageScan::HasAnchor(std::string_view name) const {
  // Relies on the order ScanHtml leaves the anchors in; on an unsorted list names would be missed.
  return std::binary_search(anchors.begin(), anchors.end(), name);
}

// Takes one candidate per round. In "a.png, b.png 2x" the first token is "a.png,": its comma is
// cut off and no descriptor is looked for. The second is "b.png", and " 2x" is skipped as its
// descriptor. A comma inside a token stays part of the URL.
std::vector<std::string> SrcsetUrls(std::string_view srcset) {
  std::vector<std::string> urls;
  std::size_t at = 0;
  while (at < srcset.size()) {
    while (at < srcset.size() && (IsHtmlSpace(srcset[at]) || srcset[at] == ',')) ++at;
    std::size_t end = at;
    while (end < srcset.size() && !IsHtmlSpace(srcset[end])) ++end;
    std::string_view url = srcset.substr(at, end - at);
    // A URL that ends in commas has no descriptor: the commas separate it from the next.
    bool described = true;
    while (!url.empty() && url.back() == ',') {
      url.remove_suffix(1);
      described = false;
    }
    if (!url.empty()) urls.emplace_back(url);
    at = end;
    if (described) {
      // The descriptor runs to the next comma outside parentheses.
      int depth = 0;
      while (at < srcset.size() && (srcset[at] != ',' || depth > 0)) {
        if (srcset[at] == '(') ++depth;
        // A closing parenthesis without an opening one is ignored, so the depth cannot fall below
        // zero.
        if (srcset[at] == ')' && depth > 0) --depth;
        ++at;
      }
    }
  }
  return urls;
}

PageScan ScanHtml(std::string_view html) {
  GumboOptions options = kGumboDefaultOptions;
  options.max_errors = 0;  // the parse errors are not needed, and recording them costs time
  const std::unique_ptr<GumboOutput, OutputDeleter> output(
      gumbo_parse_with_options(&options, html.data(), html.size()));
  PageScan scan;
  // An explicit stack: deeply nested markup cannot exhaust the thread's stack.
  std::vector<const GumboNode*> pending{output->document};
  while (!pending.empty()) {
    const GumboNode* node = pending.back();
    pending.pop_back();
    const GumboVector* children = nullptr;
    // The contents of a <template> are scanned like those of other elements.
    if (node->type == GUMBO_NODE_ELEMENT || node->type == GUMBO_NODE_TEMPLATE) {
      ScanElement(node->v.element, scan);
      children = &node->v.element.children;
    } else if (node->type == GUMBO_NODE_DOCUMENT) {
      children = &node->v.document.children;
    }
    if (children == nullptr) continue;
    // Pushed last to first, so that the first child is popped first. Links then come out in page
    // order, and the first <base> is met first.
    for (unsigned i = children->length; i > 0; --i)
      pending.push_back(static_cast<const GumboNode*>(children->data[i - 1]));
  }
  // A check keeps the scans of all pages until the last is parsed.
  scan.links.shrink_to_fit();
  // Sorting comes before std::unique, which drops only neighbouring repeats.
  std::sort(scan.anchors.begin(), scan.anchors.end());
  scan.anchors.erase(std::unique(scan.anchors.begin(), scan.anchors.end()), scan.anchors.end());
  scan.anchors.shrink_to_fit();
  return scan;
}

}  // namespace tessarin
