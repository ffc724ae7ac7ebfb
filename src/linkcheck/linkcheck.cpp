/*
 * Finds the HTML pages that would be installed, reads or renders them, scans them on several
 * threads and then judges their links. Scanning is finished before the first link is judged,
 * because a fragment may name an anchor in a later page. Local targets are decided at once by
 * LocalRules; external ones are collected, asked about together and merged back into page order.
 * The steps refer to each other's data by pointer, so the site index and the page list must stay
 * unchanged until the result is complete.
 */
#include "linkcheck/linkcheck.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <unordered_map>

#include "linkcheck/externallinks.h"
#include "linkcheck/htmllinks.h"
#include "linkcheck/installedsite.h"
#include "linkcheck/linkrules.h"
#include "linkcheck/pagebytes.h"
#include "model/appstate.h"
#include "model/plannedstamps.h"

namespace tessarin {
namespace {

// One page on its way through the check. `file` points into the site index, and `scan` is filled
// only when the page is readable.
struct ScannedPage {
  const InstalledSite::Installed* file = nullptr;
  bool render = false;  // made in memory, not read from its file
  bool readable = false;
  std::string failure;  // why it is not readable
  PageScan scan;
};

// Reads (or renders) the pages on the calling thread, the only one that touches the site, a
// batch at a time, and parses each batch on `workers` threads: parsing is most of the work.
// With `progress`, each batch is shown and pending events run after it; false when Cancel
// was pressed.
bool ScanPages(AppState& state, const GatheredTokens& tokens, std::vector<ScannedPage>& pages, int workers,
               bool progress) {
  // Limits how many page texts are in memory at once; the buffers are used again for the next
  // batch.
  constexpr std::size_t kBatch = 64;
  PageReader reader(state, tokens);
  std::vector<std::string> bytes(kBatch);
  for (std::size_t first = 0; first < pages.size(); first += kBatch) {
    const std::size_t count = std::min(kBatch, pages.size() - first);
    if (progress) state.ui.ProgressText("Checking " + pages[first].file->name);
    for (std::size_t i = 0; i < count; ++i) {
      ScannedPage& page = pages[first + i];
      page.readable = reader.Read(*page.file->obj, page.render, bytes[i], page.failure);
    }
    // Hands out the page numbers of the batch. Each number goes to one thread, so no two threads
    // write the same scan and no lock is needed.
    std::atomic<std::size_t> next{0};
    const auto parse = [&] {
      // fetch_add returns the value before the addition, so the threads get 0, 1, 2 and so on, and
      // each stops at its first number past the batch.
      for (std::size_t i; (i = next.fetch_add(1)) < count;) {
        if (pages[first + i].readable) pages[first + i].scan = ScanHtml(bytes[i]);
      }
    };
    // Zero or fewer workers count as one, and there are no more threads than pages: 4 workers on a
    // batch of 3 pages make 3 threads.
    const std::size_t threads = std::min<std::size_t>(static_cast<std::size_t>(std::max(workers, 1)), count);
    std::vector<std::thread> helpers;
    // Starts at 1 because the calling thread parses too.
    for (std::size_t t = 1; t < threads; ++t) helpers.emplace_back(parse);
    parse();
    // The helpers must be done before the next batch overwrites the texts they read, and before
    // events run that might touch the site.
    for (std::thread& helper : helpers) helper.join();
    if (progress) {
      // Cancel is noticed here, between batches, so a batch once begun is finished first.
      state.ui.DoEvents();
      if (state.fCancel) return false;
    }
  }
  return true;
}

// Judges a local target against the site index and the scanned pages. Both are held by reference
// and must outlive it.
class LocalRules {
 public:
  LocalRules(const InstalledSite& site, const std::unordered_map<std::string, const PageScan*>& scans)
      : site_(site), scans_(scans) {}

  // Why the local target is broken; empty when it is not.
  std::string Check(const LinkTarget& target) const {
    std::string name = target.path;
    // A path that names no file is tried as a folder too, so "sub" can lead to "sub/index.htm".
    // From there on `name` is the index page, and a fragment is looked up in that page.
    if (target.folder || site_.File(name) == nullptr) {
      if (!site_.IsFolder(name)) return Missing(name);
      name = site_.IndexOf(name);
      if (name.empty()) return "the folder has no index page";
    }
    if (!target.hasFragment || target.fragment.empty()) return {};
    const auto scanned = scans_.find(name);
    // A target that was not scanned, such as an image or an unreadable page, has no known anchors,
    // so its fragment is not held against the link.
    if (scanned == scans_.end() || scanned->second->HasAnchor(target.fragment)) return {};
    return "no anchor \"" + target.fragment + "\" in " + name;
  }

 private:
  std::string Missing(const std::string& name) const {
    // A name that is wrong only in letter case gets its own reason, which shows the installed
    // spelling.
    const std::string variant = site_.CaseVariant(name);
    if (!variant.empty()) return "letter case differs from the installed " + variant;
    return "no file of the site is installed as " + (name.empty() ? std::string("/") : name);
  }

  const InstalledSite& site_;
  const std::unordered_map<std::string, const PageScan*>& scans_;
};

std::string OneLine(std::string text) {
  std::replace_if(
      text.begin(), text.end(), [](char c) { return c == '\t' || c == '\n' || c == '\r'; }, ' ');
  return text;
}

}  // namespace

int DefaultLinkCheckWorkers() {
  constexpr int kMostWorkers = 4;
  cpu_set_t allowed;
  // When the processor set cannot be read, one thread does the parsing.
  if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return 1;
  // 2 allowed processors give 2 threads, 16 give 4.
  return std::clamp(CPU_COUNT(&allowed), 1, kMostWorkers);
}

bool IsHtmlName(const std::string& name) {
  const std::size_t dot = name.rfind('.');
  // The dot must be in the last part of the name: "v1.htm/readme" is no page.
  if (dot == std::string::npos || name.find('/', dot) != std::string::npos) return false;
  const std::string extension = LowerAscii(name.substr(dot + 1));
  return extension == "htm" || extension == "html" || extension == "xhtml" || extension == "shtml";
}

LinkCheckResult CheckLinks(AppState& state, const LinkCheckSettings& settings) {
  const InstalledSite site(state);
  std::vector<ScannedPage> pages;
  bool anyRendered = false;
  // Made once, so that every page is judged against the same moment.
  const PlannedStamps stamps(state.Now());
  for (const InstalledSite::Installed& file : site.Files()) {
    if (!IsHtmlName(file.name)) continue;
    ScannedPage& page = pages.emplace_back();
    page.file = &file;
    page.render = NeedsRendering(state, *file.obj, stamps);
    anyRendered = anyRendered || page.render;
  }
  // The include texts are read once, and only when a page is made in memory.
  const GatheredTokens tokens = anyRendered ? GatherTokens(state) : GatheredTokens{};
  LinkCheckResult result;
  if (settings.showProgress) {
    // Cleared first, or a Cancel left from an earlier run would stop the check after its first
    // batch.
    state.fCancel = false;
    state.ui.ShowProgress(kCheckingLinksCaption, state.fCancel);
  }
  const bool scanned = ScanPages(state, tokens, pages, settings.workers, settings.showProgress);
  // The window is closed before the result is looked at, so a cancelled check closes it as well.
  if (settings.showProgress) state.ui.CloseProgress();
  if (!scanned) {
    result.cancelled = true;
    return result;
  }

  std::unordered_map<std::string, const PageScan*> scans;
  for (const ScannedPage& page : pages) {
    // Points into `pages`, which must not grow from here on. Unreadable pages are left out, which
    // is how LocalRules knows that their anchors are unknown.
    if (page.readable) scans.emplace(page.file->name, &page.scan);
  }
  const LocalRules rules(site, scans);
  result.pages = static_cast<int>(pages.size());
  ExternalLinks external;
  // Where each external link stands, to report it once its server has answered.
  struct ExternalUse {
    std::size_t brokenAt;  // the broken links before it
    const ScannedPage* page;
    const PageLink* link;
  };
  std::vector<ExternalUse> externalUses;
  for (const ScannedPage& page : pages) {
    const std::string& ref = page.file->obj->RefName;
    if (!page.readable) {
      result.broken.push_back({ref, page.file->name, 0, {}, page.failure});
      continue;
    }
    // A <base href> moves where relative URLs lead from.
    std::string from = page.file->name;
    bool elsewhere = false;
    if (!page.scan.base.empty()) {
      const LinkTarget base = ClassifyLink(page.scan.base, from, state.SiteOptions.BaseUrl);
      // A folder gets its "/" back, so that "img" the folder differs from a file of that name. A
      // base that is neither local nor external leaves the page's own name in force.
      if (base.kind == LinkTarget::Kind::Local) from = base.folder ? base.path + "/" : base.path;
      elsewhere = base.kind == LinkTarget::Kind::External;
    }
    for (const PageLink& link : page.scan.links) {
      ++result.links;
      const LinkTarget target = ClassifyLink(link.url, from, state.SiteOptions.BaseUrl, elsewhere);
      std::string reason;
      switch (target.kind) {
        case LinkTarget::Kind::Skipped:
          break;
        case LinkTarget::Kind::Outside:
          reason = "leads above the site's root";
          break;
        case LinkTarget::Kind::Local:
          reason = rules.Check(target);
          break;
        case LinkTarget::Kind::External:
          // The URL is tested as written, not as resolved against the base; one that fails the
          // test counts as skipped.
          if (settings.external && IsHttpUrl(link.url)) {
            // Without the fragment, links to different anchors of one page share a single request.
            external.Add(std::string(WithoutFragment(link.url)));
            // The current number of broken links marks the place where this one belongs, should it
            // turn out broken.
            externalUses.push_back({result.broken.size(), &page, &link});
          } else {
            ++result.externalSkipped;
          }
          break;
      }
      if (!reason.empty())
        result.broken.push_back({ref, page.file->name, link.line, link.url, std::move(reason)});
    }
  }
  if (externalUses.empty()) return result;

  external.CheckAll(settings.externalTimeout);
  // Each broken external link goes where it stood among the local ones.
  std::vector<BrokenLink> merged;
  // Because result.broken only grew, the marks are in ascending order and one pass is enough. With
  // 5 local entries and a mark of 2, the first two are moved, then the external link, then the
  // other three.
  std::size_t local = 0;
  for (const ExternalUse& use : externalUses) {
    // The key must be formed exactly as it was for Add, or the lookup would find nothing and the
    // link would pass as good.
    const std::string reason = external.Reason(std::string(WithoutFragment(use.link->url)));
    if (reason.empty()) continue;
    while (local < use.brokenAt) merged.push_back(std::move(result.broken[local++]));
    merged.push_back(
        {use.page->file->obj->RefName, use.page->file->name, use.link->line, use.link->url, reason});
  }
  while (local < result.broken.size()) merged.push_back(std::move(result.broken[local++]));
  result.broken = std::move(merged);
  return result;
}

std::string BrokenLines(const LinkCheckResult& result) {
  std::string lines;
  for (const BrokenLink& broken : result.broken) {
    // The text fields go through OneLine, so a tab or line break within them cannot upset the four
    // columns.
    lines += OneLine(broken.page) + '\t' + std::to_string(broken.line) + '\t' + OneLine(broken.url) + '\t' +
             OneLine(broken.reason) + '\n';
  }
  return lines;
}

}  // namespace tessarin
