#include "generate/tokenengine.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "generate/replacetoken.h"
#include "generate/tokenautomaton.h"
#include "model/appstate.h"
#include "model/siteops.h"
#include "model/typetable.h"

namespace tessarin {
namespace {

// Every object application of a page's line has a place in the order TokenReplacer fixes.
// A place below the page is the path of child indexes that leads to it from the page;
// paths compare as in a depth-first walk (a path before its extensions). Those come first,
// then the page itself, then the object at site index i (1-based).
constexpr std::int64_t kBefore = -1;  // before the first application of a line
constexpr std::int64_t kBelow = 0;
constexpr std::int64_t kPage = 1;
constexpr std::int64_t kNoRank = std::numeric_limits<std::int64_t>::max();

struct Position {
  std::int64_t rank = kNoRank;     // kBelow, kPage, or kPage + the site index
  std::vector<std::int32_t> path;  // for kBelow: the child indexes (into Impl::below) from the page

  bool operator<(const Position& other) const {
    if (rank != other.rank) return rank < other.rank;
    return path < other.path;
  }
  bool operator>=(const Position& other) const { return !(*this < other); }
  bool IsNone() const { return rank == kNoRank; }
};

constexpr std::int32_t kDirect = -1;  // a queued place checked by name, not by pattern

// The work counted for finding the next place of an object applied again, beside the line.
constexpr std::size_t kRepeatWork = std::size_t{16} << 10;

struct Queued {
  Position position;
  std::int32_t pattern;
  bool operator>(const Queued& other) const { return other.position < position; }
};

bool IsIncludeType(const AppState& state, const WebObj& obj) {
  return GetType(state.TypeTable, obj.ObjType)->fInclude;
}

}  // namespace

struct TokenEngine::Impl {
  Impl(AppState& site, GatheredTokens gathered, std::size_t lineBytes, std::size_t lineWork)
      : state(site), tokens(std::move(gathered)), maxLineBytes(lineBytes), maxLineWork(lineWork) {
    Build();
  }

  AppState& state;
  const GatheredTokens tokens;
  const std::size_t maxLineBytes;
  const std::size_t maxLineWork;

  // The site's names, from Build.
  std::vector<std::string> names;  // pattern -> reference name
  std::unordered_map<std::string, std::int32_t> patternOf;
  TokenAutomaton automaton;
  std::vector<std::size_t> siteStart;  // pattern p's site indexes: siteIndex[siteStart[p] .. siteStart[p+1])
  std::vector<int> siteIndex;
  std::unordered_map<std::string, std::size_t> includeIndex;  // first include table entry of a name
  // The names that an include object bears, for expanding a line's fragments first.
  TokenAutomaton fragmentAutomaton;
  std::vector<std::int32_t> fragmentPattern;  // fragment automaton's pattern -> pattern

  // The site's links, from Build: node n (from 1) is the object at site index n, node 0 a
  // page that is not in the site. below[n] lists the nodes that node n's children name, in
  // child order (names that match no object add nothing and are left out); above[n] is the
  // reverse. order[n] is the place of the node's strongly connected part in an order in which
  // every link goes forward: a node before the page cannot be below it.
  std::vector<WebObj*> siteNodes;  // the objects by node
  std::unordered_map<const WebObj*, std::int32_t> nodeOfObj;
  std::vector<std::vector<std::int32_t>> below;
  std::vector<std::vector<std::int32_t>> above;
  std::vector<std::int32_t> order;
  bool acyclic = true;
  std::vector<char> onBranch;
  std::vector<std::uint32_t> reachMark;  // == reachStamp: the node reaches the object sought
  std::uint32_t reachStamp = 0;
  // pattern -> the object applied first for it on this page (null: none); filled as asked.
  std::unordered_map<std::int32_t, WebObj*> firstApplied;

  // The current page.
  WebObj* page = nullptr;
  std::int32_t pageNode = 0;
  std::int32_t pagePattern = kDirect;  // the page's own pattern; kDirect when it has none
  std::string fileDir;
  bool siteTokens = false;

  // The current line.
  std::vector<Position> scheduled;  // pattern -> its queued place, or none
  std::vector<std::int32_t> touched;
  std::vector<std::uint32_t> scannedAt;  // pattern -> the scan in which it was last scheduled
  std::uint32_t scanStamp = 0;
  std::vector<std::uint32_t> appliedIn;   // pattern -> the line in which it was last applied
  std::vector<std::uint32_t> expandedIn;  // pattern -> the line in which it was expanded as a fragment
  std::vector<std::int32_t> candidates;
  std::uint32_t lineStamp = 0;
  // The page's used objects: usedOn[pattern] == pageStamp once the pattern's name is listed.
  std::vector<std::uint32_t> usedOn;
  std::uint32_t pageStamp = 0;
  std::vector<std::string> used;
  std::vector<Queued> queue;  // a min-heap on place
  std::vector<TextSpan> spans;

  void Build();
  void BuildLinks();
  bool IsStale(const WebObj& obj) const;
  void SetPage(WebObj& obj);
  WebObj* NodeObject(std::int32_t n) const {
    return n == pageNode ? page : siteNodes[static_cast<std::size_t>(n)];
  }
  void MarkReaching(std::int32_t target);
  bool NextBelow(std::int32_t target, std::vector<std::int32_t>& path);
  Position NextPosition(std::int32_t pattern, const Position& after);
  void Schedule(std::int32_t pattern, const Position& after);
  void Push(Position position, std::int32_t pattern);
  WebObj* ObjectAt(const Position& position);
  const std::string& BaseText(const WebObj& obj) const;
  WebObj* FirstApplied(std::int32_t pattern);
  bool ExpandFragments(std::string& line);
  bool Apply(std::string& line, std::size_t at, WebObj& obj, const Position& position);
  void ClearLine();
  bool ReplaceTokens(std::string& line);
  void NoteUsed(std::int32_t pattern) {
    std::uint32_t& mark = usedOn[static_cast<std::size_t>(pattern)];
    if (mark == pageStamp) return;
    mark = pageStamp;
    used.push_back(names[static_cast<std::size_t>(pattern)]);
  }
};

void TokenEngine::Impl::Build() {
  names.clear();
  patternOf.clear();
  const ObjectList& objects = state.SiteObjects;
  std::vector<std::pair<std::int32_t, int>> holders;
  holders.reserve(static_cast<std::size_t>(objects.NoOfObjects()));
  for (int i = 1; i <= objects.NoOfObjects(); ++i) {
    const std::string& name = objects.Item(i).RefName;
    if (name.empty()) continue;
    const auto [it, added] = patternOf.try_emplace(name, static_cast<std::int32_t>(names.size()));
    if (added) names.push_back(name);
    holders.emplace_back(it->second, i);
  }
  siteStart.assign(names.size() + 1, 0);
  for (const auto& [pattern, index] : holders) ++siteStart[static_cast<std::size_t>(pattern) + 1];
  for (std::size_t p = 1; p < siteStart.size(); ++p) siteStart[p] += siteStart[p - 1];
  siteIndex.resize(holders.size());
  std::vector<std::size_t> fill(siteStart.begin(), siteStart.end() - 1);
  for (const auto& [pattern, index] : holders) siteIndex[fill[static_cast<std::size_t>(pattern)]++] = index;

  automaton = TokenAutomaton(names);
  scheduled.assign(names.size(), Position{});
  scannedAt.assign(names.size(), 0);
  appliedIn.assign(names.size(), 0);
  expandedIn.assign(names.size(), 0);
  usedOn.assign(names.size(), 0);
  includeIndex.clear();
  for (std::size_t k = 0; k < tokens.IncludeRefs.size(); ++k)
    includeIndex.try_emplace(tokens.IncludeRefs[k], k);

  fragmentPattern.clear();
  std::vector<std::string> fragmentNames;
  for (std::size_t p = 0; p < names.size(); ++p) {
    for (std::size_t k = siteStart[p]; k < siteStart[p + 1]; ++k) {
      if (!IsIncludeType(state, objects.Item(siteIndex[k]))) continue;
      fragmentPattern.push_back(static_cast<std::int32_t>(p));
      fragmentNames.push_back(names[p]);
      break;
    }
  }
  fragmentAutomaton = TokenAutomaton(fragmentNames);
  BuildLinks();
}

namespace {

// The node of the object a child link names: the name's first holder; none (-1) for a name
// that matches no object.
std::int32_t NodeOfName(const AppState& state, const std::string& ref) {
  if (ref.empty()) return -1;
  const int index = state.SiteObjects.FindIndex(ref);
  return index == 0 ? -1 : static_cast<std::int32_t>(index);
}

}  // namespace

void TokenEngine::Impl::BuildLinks() {
  const ObjectList& objects = state.SiteObjects;
  const std::size_t count = static_cast<std::size_t>(objects.NoOfObjects()) + 1;
  siteNodes.assign(1, nullptr);
  nodeOfObj.clear();
  below.assign(count, {});
  above.assign(count, {});
  for (std::size_t n = 1; n < count; ++n) {
    WebObj& obj = state.SiteObjects.Item(static_cast<int>(n));
    siteNodes.push_back(&obj);
    nodeOfObj.emplace(&obj, static_cast<std::int32_t>(n));
    for (const std::string& ref : obj.Children()) {
      const std::int32_t child = NodeOfName(state, ref);
      if (child < 0) continue;
      below[n].push_back(child);
      above[static_cast<std::size_t>(child)].push_back(static_cast<std::int32_t>(n));
    }
  }

  // The strongly connected parts (Tarjan's method, with a stack of its own so that a chain
  // of any length fits), found sinks first.
  std::vector<std::int32_t> visit(count, -1);
  std::vector<std::int32_t> low(count, 0);
  std::vector<std::int32_t> part(count, 0);
  std::vector<char> onStack(count, 0);
  std::vector<std::int32_t> stack;
  std::vector<std::pair<std::int32_t, std::size_t>> calls;
  std::int32_t visited = 0;
  std::int32_t parts = 0;
  acyclic = true;
  const auto enter = [&](std::int32_t n) {
    const auto at = static_cast<std::size_t>(n);
    visit[at] = low[at] = visited++;
    stack.push_back(n);
    onStack[at] = 1;
    calls.emplace_back(n, 0);
  };
  for (std::size_t root = 1; root < count; ++root) {
    if (visit[root] >= 0) continue;
    enter(static_cast<std::int32_t>(root));
    while (!calls.empty()) {
      const std::int32_t n = calls.back().first;
      const auto at = static_cast<std::size_t>(n);
      if (calls.back().second < below[at].size()) {
        const std::int32_t next = below[at][calls.back().second++];
        const auto to = static_cast<std::size_t>(next);
        if (next == n) acyclic = false;
        if (visit[to] < 0) {
          enter(next);
        } else if (onStack[to]) {
          low[at] = std::min(low[at], visit[to]);
        }
        continue;
      }
      if (low[at] == visit[at]) {
        std::int32_t member = -1;
        std::size_t size = 0;
        do {
          member = stack.back();
          stack.pop_back();
          onStack[static_cast<std::size_t>(member)] = 0;
          part[static_cast<std::size_t>(member)] = parts;
          ++size;
        } while (member != n);
        if (size > 1) acyclic = false;
        ++parts;
      }
      calls.pop_back();
      if (!calls.empty()) {
        const auto up = static_cast<std::size_t>(calls.back().first);
        low[up] = std::min(low[up], low[at]);
      }
    }
  }
  order.assign(count, -1);  // node 0 links only down, from before everything
  for (std::size_t n = 1; n < count; ++n) order[n] = parts - 1 - part[n];
  onBranch.assign(count, 0);
  reachMark.assign(count, 0);
  reachStamp = 0;
}

// Whether the site has changed since the engine was built in a way the engine must follow:
// objects added or removed, or the page holding a name the engine does not know.
bool TokenEngine::Impl::IsStale(const WebObj& obj) const {
  if (static_cast<std::size_t>(state.SiteObjects.NoOfObjects()) + 1 != siteNodes.size()) return true;
  return FindObjIndex(state, obj.RefName) != 0 && patternOf.count(obj.RefName) == 0;
}

void TokenEngine::Impl::SetPage(WebObj& obj) {
  page = &obj;
  firstApplied.clear();
  const auto stored = nodeOfObj.find(&obj);
  pageNode = stored == nodeOfObj.end() ? 0 : stored->second;
  if (pageNode == 0) {
    // A page that is not in the site links down into it; nothing links to it.
    below[0].clear();
    for (const std::string& ref : obj.Children()) {
      const std::int32_t child = NodeOfName(state, ref);
      if (child >= 0) below[0].push_back(child);
    }
  }
}

// Marks the nodes from which `target` can be reached without passing a node on the
// current branch (in a graph without loops the branch cannot be in the way).
void TokenEngine::Impl::MarkReaching(std::int32_t target) {
  ++reachStamp;
  const bool avoidBranch = !acyclic;
  if (avoidBranch && onBranch[static_cast<std::size_t>(target)]) return;
  std::vector<std::int32_t> work{target};
  reachMark[static_cast<std::size_t>(target)] = reachStamp;
  // Only the nodes below the page matter: the walk up ends at the page and at the nodes that
  // come before it in the order.
  const std::int32_t from = order[static_cast<std::size_t>(pageNode)];
  while (!work.empty()) {
    const std::int32_t n = work.back();
    work.pop_back();
    for (const std::int32_t up : above[static_cast<std::size_t>(n)]) {
      const auto at = static_cast<std::size_t>(up);
      if (up == pageNode || order[at] < from) continue;
      if (reachMark[at] == reachStamp || (avoidBranch && onBranch[at])) continue;
      reachMark[at] = reachStamp;
      work.push_back(up);
    }
  }
}

// Moves `path` (empty: before the first object below the page) to the next place below
// the page where `target` is applied; false when there is none.
bool TokenEngine::Impl::NextBelow(std::int32_t target, std::vector<std::int32_t>& path) {
  std::vector<std::int32_t> branch{pageNode};
  for (const std::int32_t index : path) {
    branch.push_back(below[static_cast<std::size_t>(branch.back())][static_cast<std::size_t>(index)]);
  }
  for (const std::int32_t n : branch) onBranch[static_cast<std::size_t>(n)] = 1;
  const auto clearBranch = [&] {
    for (const std::int32_t n : branch) onBranch[static_cast<std::size_t>(n)] = 0;
  };

  // The objects below the current place come next, then those after it under each
  // object further up the branch.
  std::size_t start = 0;
  MarkReaching(target);
  for (;;) {
    const std::vector<std::int32_t>& children = below[static_cast<std::size_t>(branch.back())];
    bool descended = false;
    for (std::size_t j = start; j < children.size(); ++j) {
      const std::int32_t child = children[j];
      const auto at = static_cast<std::size_t>(child);
      if (onBranch[at] || reachMark[at] != reachStamp) continue;
      path.push_back(static_cast<std::int32_t>(j));
      if (child == target) {
        clearBranch();
        return true;
      }
      branch.push_back(child);
      onBranch[at] = 1;
      if (!acyclic) MarkReaching(target);
      start = 0;
      descended = true;
      break;
    }
    if (descended) continue;
    if (path.empty()) {
      clearBranch();
      return false;
    }
    start = static_cast<std::size_t>(path.back()) + 1;
    path.pop_back();
    onBranch[static_cast<std::size_t>(branch.back())] = 0;
    branch.pop_back();
    if (!acyclic) MarkReaching(target);
  }
}

Position TokenEngine::Impl::NextPosition(std::int32_t pattern, const Position& after) {
  if (after.rank <= kBelow) {
    // The name's first holder is the object its child links lead to.
    const auto node = static_cast<std::int32_t>(siteIndex[siteStart[static_cast<std::size_t>(pattern)]]);
    if (node != pageNode &&
        order[static_cast<std::size_t>(node)] >= order[static_cast<std::size_t>(pageNode)]) {
      std::vector<std::int32_t> path = after.rank == kBelow ? after.path : std::vector<std::int32_t>();
      if (NextBelow(node, path)) return Position{kBelow, std::move(path)};
    }
  }
  if (pattern == pagePattern && after.rank < kPage) return Position{kPage, {}};
  if (!siteTokens) return Position{};
  const std::int64_t firstIndex = std::max<std::int64_t>(1, after.rank - kPage + 1);
  const auto begin =
      siteIndex.begin() + static_cast<std::ptrdiff_t>(siteStart[static_cast<std::size_t>(pattern)]);
  const auto end =
      siteIndex.begin() + static_cast<std::ptrdiff_t>(siteStart[static_cast<std::size_t>(pattern) + 1]);
  const auto it = std::lower_bound(begin, end, firstIndex);
  return it == end ? Position{} : Position{kPage + *it, {}};
}

void TokenEngine::Impl::Push(Position position, std::int32_t pattern) {
  queue.push_back({std::move(position), pattern});
  std::push_heap(queue.begin(), queue.end(), std::greater<>());
}

void TokenEngine::Impl::Schedule(std::int32_t pattern, const Position& after) {
  // Within one scan the place after which a pattern is sought stays the same, so a second
  // occurrence finds what the first found.
  std::uint32_t& scanned = scannedAt[static_cast<std::size_t>(pattern)];
  if (scanned == scanStamp) return;
  scanned = scanStamp;
  Position& slot = scheduled[static_cast<std::size_t>(pattern)];
  Position next = NextPosition(pattern, after);
  if (next >= slot) return;
  if (slot.IsNone()) touched.push_back(pattern);
  slot = next;
  Push(std::move(next), pattern);
}

WebObj* TokenEngine::Impl::ObjectAt(const Position& position) {
  if (position.rank == kPage) return page;
  if (position.rank == kBelow) {
    std::int32_t n = pageNode;
    for (const std::int32_t index : position.path)
      n = below[static_cast<std::size_t>(n)][static_cast<std::size_t>(index)];
    return NodeObject(n);
  }
  const std::int64_t index = position.rank - kPage;
  // Site places were taken when the engine was built; once the list has changed below an
  // index, what stands there now is not applied there.
  if (index > state.SiteObjects.NoOfObjects()) return nullptr;
  WebObj& obj = state.SiteObjects.Item(static_cast<int>(index));
  if (&obj != siteNodes[static_cast<std::size_t>(index)]) return nullptr;
  const bool hasText = !obj.RefVal.empty() || (!obj.Filename.empty() && IsIncludeType(state, obj));
  return hasText ? &obj : nullptr;
}

const std::string& TokenEngine::Impl::BaseText(const WebObj& obj) const {
  if (!IsIncludeType(state, obj)) return obj.RefVal;
  const auto it = includeIndex.find(obj.RefName);
  return it == includeIndex.end() ? obj.RefVal : tokens.IncludeTexts[it->second];
}

WebObj* TokenEngine::Impl::FirstApplied(std::int32_t pattern) {
  const auto [it, added] = firstApplied.try_emplace(pattern, nullptr);
  if (!added) return it->second;
  for (Position at = NextPosition(pattern, Position{kBefore, {}}); !at.IsNone();
       at = NextPosition(pattern, at)) {
    if (WebObj* obj = ObjectAt(at)) {
      it->second = obj;
      break;
    }
  }
  return it->second;
}

// Expands the include fragments of a line before its tokens are replaced, so that the
// tokens of a fragment's text are replaced wherever the fragment stands in the site. The
// fragment whose name occurs first in the line (the longest one where several begin
// there) has every occurrence replaced by its text; then the line is searched again.
// A name counts as a fragment when the object applied first for it on this page is an
// include object, and each fragment is expanded at most once per line, so fragments
// that name themselves or each other end.
bool TokenEngine::Impl::ExpandFragments(std::string& line) {
  if (fragmentPattern.empty()) return true;
  for (;;) {
    candidates.clear();
    fragmentAutomaton.Scan(line.data(), line.data() + line.size(), [this](std::int32_t fragment) {
      const std::int32_t pattern = fragmentPattern[static_cast<std::size_t>(fragment)];
      if (expandedIn[static_cast<std::size_t>(pattern)] != lineStamp) candidates.push_back(pattern);
    });
    std::sort(candidates.begin(), candidates.end());
    candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
    std::int32_t chosen = -1;
    std::size_t chosenAt = std::string::npos;
    WebObj* chosenObj = nullptr;
    for (const std::int32_t pattern : candidates) {
      WebObj* obj = FirstApplied(pattern);
      if (obj == nullptr || !IsIncludeType(state, *obj)) continue;
      const std::string& name = names[static_cast<std::size_t>(pattern)];
      const std::size_t at = line.find(name);
      if (chosen >= 0 && (at > chosenAt ||
                          (at == chosenAt && name.size() <= names[static_cast<std::size_t>(chosen)].size())))
        continue;
      chosen = pattern;
      chosenAt = at;
      chosenObj = obj;
    }
    if (chosen < 0) return true;
    expandedIn[static_cast<std::size_t>(chosen)] = lineStamp;
    NoteUsed(chosen);
    const std::string replacement = ReplacementText(state, tokens, *chosenObj, BaseText(*chosenObj), fileDir);
    if (!ReplaceOccurrences(line, chosenAt, chosenObj->RefName, replacement, maxLineBytes, spans))
      return false;
  }
}

bool TokenEngine::Impl::Apply(std::string& line, std::size_t at, WebObj& obj, const Position& position) {
  const std::string replacement = ReplacementText(state, tokens, obj, BaseText(obj), fileDir);
  if (!ReplaceOccurrences(line, at, obj.RefName, replacement, maxLineBytes, spans)) return false;
  // Only text around the changed parts can hold tokens that were not there before.
  const std::size_t reach = automaton.MaxLength() > 0 ? automaton.MaxLength() - 1 : 0;
  ++scanStamp;
  std::size_t k = 0;
  while (k < spans.size()) {
    const std::size_t from = spans[k].begin > reach ? spans[k].begin - reach : 0;
    std::size_t to = std::min(line.size(), spans[k].end + reach);
    while (++k < spans.size() && spans[k].begin <= to + reach)
      to = std::min(line.size(), spans[k].end + reach);
    automaton.Scan(line.data() + from, line.data() + to,
                   [this, &position](std::int32_t pattern) { Schedule(pattern, position); });
  }
  return true;
}

void TokenEngine::Impl::ClearLine() {
  for (const std::int32_t pattern : touched) scheduled[static_cast<std::size_t>(pattern)] = Position{};
  touched.clear();
  queue.clear();
}

bool TokenEngine::Impl::ReplaceTokens(std::string& line) {
  ClearLine();
  ++scanStamp;
  ++lineStamp;
  if (!ExpandFragments(line)) return false;
  const Position before{kBefore, {}};
  automaton.Scan(line.data(), line.data() + line.size(),
                 [this, &before](std::int32_t pattern) { Schedule(pattern, before); });
  if (pagePattern == kDirect && !page->RefName.empty()) Push(Position{kPage, {}}, kDirect);

  std::size_t work = 0;
  while (!queue.empty()) {
    std::pop_heap(queue.begin(), queue.end(), std::greater<>());
    const Queued item = std::move(queue.back());
    queue.pop_back();
    if (item.pattern != kDirect) {
      Position& slot = scheduled[static_cast<std::size_t>(item.pattern)];
      if (slot < item.position || item.position < slot) continue;
      slot = Position{};
    }
    WebObj* obj = ObjectAt(item.position);
    if (obj != nullptr && item.pattern != kDirect &&
        expandedIn[static_cast<std::size_t>(item.pattern)] == lineStamp && IsIncludeType(state, *obj))
      obj = nullptr;
    const std::string& name = obj != nullptr ? obj->RefName : names[static_cast<std::size_t>(item.pattern)];
    const std::size_t at = name.empty() ? std::string::npos : line.find(name);
    if (at == std::string::npos) continue;
    if (item.pattern != kDirect) NoteUsed(item.pattern);
    if (obj == nullptr) {
      // Present but not applied here: its later places still count.
      ++scanStamp;
      Schedule(item.pattern, item.position);
    } else {
      if (!Apply(line, at, *obj, item.position)) return false;
      if (item.pattern != kDirect) {
        std::uint32_t& applied = appliedIn[static_cast<std::size_t>(item.pattern)];
        if (applied == lineStamp) {
          work += line.size() + kRepeatWork;
          if (work > maxLineWork) return false;
        }
        applied = lineStamp;
      }
    }
  }
  return true;
}

TokenEngine::TokenEngine(AppState& state, GatheredTokens tokens, std::size_t maxLineBytes,
                         std::size_t maxLineWork)
    : impl_(std::make_unique<Impl>(state, std::move(tokens), maxLineBytes, maxLineWork)) {}

TokenEngine::~TokenEngine() = default;

void TokenEngine::BeginPage(WebObj& page, const std::string& fileDir) {
  Impl& e = *impl_;
  e.page = &page;
  e.fileDir = fileDir;
  e.siteTokens = !e.state.ProgramOptions.fChildrenAsTokens;
  if (e.IsStale(page)) e.Build();
  e.SetPage(page);
  ++e.pageStamp;
  e.used.clear();
  const auto own = e.patternOf.find(page.RefName);
  e.pagePattern = own == e.patternOf.end() ? kDirect : own->second;
}

bool TokenEngine::ReplaceTokens(std::string& line) { return impl_->ReplaceTokens(line); }

const std::vector<std::string>* TokenEngine::UsedRefs() const { return &impl_->used; }

}  // namespace tessarin
