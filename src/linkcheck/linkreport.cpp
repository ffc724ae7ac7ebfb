/*
 * Builds the report as one string, appended to from top to bottom: head and style, the summary
 * table, then a heading and table for each run of broken links that share a page. Text taken from
 * the site or the check passes through EscapeHtml as it is added. The function only reads the
 * result and returns the finished page to its caller.
 */
#include "linkcheck/linkreport.h"

#include "model/textutil.h"

namespace tessarin {
namespace {

void AddSummaryRow(std::string& html, const char* label, int count) {
  html += "<tr><th>";
  html += label;
  html += "</th><td>" + std::to_string(count) + "</td></tr>\n";
}

}  // namespace

std::string LinkReportHtml(const LinkCheckResult& result, const std::string& title) {
  const std::string heading = "Link check of " + EscapeHtml(title);
  std::string html =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>" + heading +
      "</title>\n<style>\nbody{font-family:sans-serif;margin:2em}table{border-collapse:collapse}"
      "th,td{border:1px solid #ccc;padding:.2em .6em;text-align:left}td.url{font-family:monospace}\n"
      "</style>\n</head>\n<body>\n<h1>" +
      heading + "</h1>\n<table id=\"summary\">\n";
  AddSummaryRow(html, "Pages", result.pages);
  AddSummaryRow(html, "Links", result.links);
  AddSummaryRow(html, "Broken", static_cast<int>(result.broken.size()));
  AddSummaryRow(html, "External, not checked", result.externalSkipped);
  html += "</table>\n";
  if (result.broken.empty()) html += "<p>No broken links.</p>\n";
  // Only neighbouring entries are grouped, so the list must keep a page's links together. The
  // inner loop advances the shared index, and as its first test compares an entry with itself,
  // each round moves on by at least one.
  for (std::size_t i = 0; i < result.broken.size();) {
    const std::string& page = result.broken[i].page;
    html += "<h2>" + EscapeHtml(page) +
            "</h2>\n<table class=\"page\">\n<tr><th>Line</th><th>URL</th><th>Problem</th></tr>\n";
    for (; i < result.broken.size() && result.broken[i].page == page; ++i) {
      const BrokenLink& broken = result.broken[i];
      html += "<tr><td>" + std::to_string(broken.line) + "</td><td class=\"url\">" + EscapeHtml(broken.url) +
              "</td><td>" + EscapeHtml(broken.reason) + "</td></tr>\n";
    }
    html += "</table>\n";
  }
  html += "</body>\n</html>\n";
  return html;
}

}  // namespace tessarin
