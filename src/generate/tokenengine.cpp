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

// Every object application of a page's line has a position in the order TokenReplacer
// fixes: the descendants are 0 .. T-1 (T the size of the flattened tree), the page itself
// is T, and the object at site index i (1-based) is T + i.
using Position = std::int64_t;
constexpr Position kNone = std::numeric_limits<Position>::max();
constexpr std::int32_t kDirect = -1;  // a queued position checked by name, not by pattern

struct Queued {
  Position position;
  std::int32_t pattern;
  bool operator>(const Queued& other) const { return position > other.position; }
};

bool IsIncludeType(const AppState& state, const WebObj& obj) {
  return GetType(state.TypeTable, obj.ObjType)->fInclude;
}

}  // namespace

struct TokenEngine::Impl {
  Impl(AppState& state, std::size_t maxLineBytes) : state(state), maxLineBytes(maxLineBytes) {}

  AppState& state;
  const std::size_t maxLineBytes;

  // Built once, at the first page.
  bool built = false;
  std::vector<std::string> names;  // pattern -> reference name
  std::unordered_map<std::string, std::int32_t> patternOf;
  TokenAutomaton automaton;
  std::vector<std::size_t> siteStart;  // pattern p's site indexes: siteIndex[siteStart[p] .. siteStart[p+1])
  std::vector<int> siteIndex;
  std::vector<const WebObj*> builtWith;  // the site's objects by index (from 1) when the engine was built
  std::unordered_map<std::string, std::size_t> includeIndex;  // first include table entry of a name

  // The current page.
  WebObj* page = nullptr;
  std::int32_t pagePattern = kDirect;  // the page's own pattern; kDirect when it has none
  std::string fileDir;
  bool siteTokens = false;
  std::vector<WebObj*> tree;
  std::vector<std::pair<std::int32_t, Position>> treeByPattern;  // sorted
  std::vector<Position> directTree;  // descendants whose names the automaton does not know

  // The current line.
  std::vector<Position> scheduled;  // pattern -> its queued position, or kNone
  std::vector<std::int32_t> touched;
  std::vector<Queued> queue;  // a min-heap on position
  std::vector<TextSpan> spans;

  void Build();
  void AppendTree(const WebObj& obj, std::vector<const WebObj*>& path);
  Position NextPosition(std::int32_t pattern, Position after) const;
  void Schedule(std::int32_t pattern, Position after);
  void Push(Position position, std::int32_t pattern);
  WebObj* SiteObject(Position position) const;
  const std::string& BaseText(const WebObj& obj);
  bool Apply(std::string& line, std::size_t at, WebObj& obj, Position position);
  void ClearLine();
  bool ReplaceTokens(std::string& line);
};

void TokenEngine::Impl::Build() {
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

  builtWith.assign(1, nullptr);
  for (int i = 1; i <= objects.NoOfObjects(); ++i) builtWith.push_back(&objects.Item(i));
  automaton = TokenAutomaton(names);
  scheduled.assign(names.size(), kNone);
  for (std::size_t k = 0; k < state.IncludeRefs.size(); ++k)
    includeIndex.try_emplace(state.IncludeRefs[k], k);
  built = true;
}

void TokenEngine::Impl::AppendTree(const WebObj& obj, std::vector<const WebObj*>& path) {
  for (const std::string& ref : obj.Children()) {
    const auto child = GetObj(state, ref);
    // A name that matches no object stands for an empty object: it has no token and no
    // children, so it adds nothing.
    if (!child.IsStored()) continue;
    WebObj* node = &*child;
    if (std::find(path.begin(), path.end(), node) != path.end()) continue;
    const auto position = static_cast<Position>(tree.size());
    tree.push_back(node);
    const auto it = patternOf.find(node->RefName);
    if (it != patternOf.end()) {
      treeByPattern.emplace_back(it->second, position);
    } else {
      directTree.push_back(position);
    }
    path.push_back(node);
    AppendTree(*node, path);
    path.pop_back();
  }
}

Position TokenEngine::Impl::NextPosition(std::int32_t pattern, Position after) const {
  const auto treeSize = static_cast<Position>(tree.size());
  if (after + 1 < treeSize) {
    const auto it =
        std::lower_bound(treeByPattern.begin(), treeByPattern.end(), std::make_pair(pattern, after + 1));
    if (it != treeByPattern.end() && it->first == pattern) return it->second;
  }
  if (pattern == pagePattern && after < treeSize) return treeSize;
  if (!siteTokens) return kNone;
  const Position firstIndex = std::max<Position>(1, after - treeSize + 1);
  const auto begin =
      siteIndex.begin() + static_cast<std::ptrdiff_t>(siteStart[static_cast<std::size_t>(pattern)]);
  const auto end =
      siteIndex.begin() + static_cast<std::ptrdiff_t>(siteStart[static_cast<std::size_t>(pattern) + 1]);
  const auto it = std::lower_bound(begin, end, firstIndex);
  return it == end ? kNone : treeSize + *it;
}

void TokenEngine::Impl::Push(Position position, std::int32_t pattern) {
  queue.push_back({position, pattern});
  std::push_heap(queue.begin(), queue.end(), std::greater<>());
}

void TokenEngine::Impl::Schedule(std::int32_t pattern, Position after) {
  Position& slot = scheduled[static_cast<std::size_t>(pattern)];
  const Position next = NextPosition(pattern, after);
  if (next >= slot) return;
  if (slot == kNone) touched.push_back(pattern);
  slot = next;
  Push(next, pattern);
}

WebObj* TokenEngine::Impl::SiteObject(Position position) const {
  const Position index = position - static_cast<Position>(tree.size());
  // Positions were taken when the engine was built; once the list has changed below an
  // index, what stands there now is not applied there.
  if (index > state.SiteObjects.NoOfObjects()) return nullptr;
  WebObj& obj = state.SiteObjects.Item(static_cast<int>(index));
  if (&obj != builtWith[static_cast<std::size_t>(index)]) return nullptr;
  const bool hasText = !obj.RefVal.empty() || (!obj.Filename.empty() && IsIncludeType(state, obj));
  return hasText ? &obj : nullptr;
}

const std::string& TokenEngine::Impl::BaseText(const WebObj& obj) {
  if (!IsIncludeType(state, obj)) return obj.RefVal;
  const auto it = includeIndex.find(obj.RefName);
  if (it == includeIndex.end() || it->second >= state.IncludeTexts.size() ||
      state.IncludeRefs[it->second] != obj.RefName) {
    return obj.RefVal;
  }
  return state.IncludeTexts[it->second];
}

bool TokenEngine::Impl::Apply(std::string& line, std::size_t at, WebObj& obj, Position position) {
  const std::string replacement = ReplacementText(state, obj, BaseText(obj), fileDir);
  if (!ReplaceOccurrences(line, at, obj.RefName, replacement, maxLineBytes, spans)) return false;
  // Only text around the changed parts can hold tokens that were not there before.
  const std::size_t reach = automaton.MaxLength() > 0 ? automaton.MaxLength() - 1 : 0;
  std::size_t k = 0;
  while (k < spans.size()) {
    const std::size_t from = spans[k].begin > reach ? spans[k].begin - reach : 0;
    std::size_t to = std::min(line.size(), spans[k].end + reach);
    while (++k < spans.size() && spans[k].begin <= to + reach)
      to = std::min(line.size(), spans[k].end + reach);
    automaton.Scan(line.data() + from, line.data() + to,
                   [this, position](std::int32_t pattern) { Schedule(pattern, position); });
  }
  return true;
}

void TokenEngine::Impl::ClearLine() {
  for (const std::int32_t pattern : touched) scheduled[static_cast<std::size_t>(pattern)] = kNone;
  touched.clear();
  queue.clear();
}

bool TokenEngine::Impl::ReplaceTokens(std::string& line) {
  ClearLine();
  automaton.Scan(line.data(), line.data() + line.size(),
                 [this](std::int32_t pattern) { Schedule(pattern, -1); });
  const auto pagePosition = static_cast<Position>(tree.size());
  if (pagePattern == kDirect && !page->RefName.empty()) Push(pagePosition, kDirect);
  for (const Position position : directTree) Push(position, kDirect);

  while (!queue.empty()) {
    std::pop_heap(queue.begin(), queue.end(), std::greater<>());
    const Queued item = queue.back();
    queue.pop_back();
    WebObj* obj = nullptr;
    if (item.pattern == kDirect) {
      obj = item.position == pagePosition ? page : tree[static_cast<std::size_t>(item.position)];
    } else {
      Position& slot = scheduled[static_cast<std::size_t>(item.pattern)];
      if (slot != item.position) continue;
      slot = kNone;
      obj = item.position < pagePosition    ? tree[static_cast<std::size_t>(item.position)]
            : item.position == pagePosition ? page
                                            : SiteObject(item.position);
    }
    const std::string& name = obj != nullptr ? obj->RefName : names[static_cast<std::size_t>(item.pattern)];
    const std::size_t at = name.empty() ? std::string::npos : line.find(name);
    if (at == std::string::npos) continue;
    if (obj == nullptr) {
      // Present but not applied here: its later positions still count.
      Schedule(item.pattern, item.position);
    } else if (!Apply(line, at, *obj, item.position)) {
      return false;
    }
  }
  return true;
}

TokenEngine::TokenEngine(AppState& state, std::size_t maxLineBytes)
    : impl_(std::make_unique<Impl>(state, maxLineBytes)) {}

TokenEngine::~TokenEngine() = default;

void TokenEngine::BeginPage(WebObj& page, const std::string& fileDir) {
  Impl& e = *impl_;
  if (!e.built) e.Build();
  e.page = &page;
  const auto own = e.patternOf.find(page.RefName);
  e.pagePattern = own == e.patternOf.end() ? kDirect : own->second;
  e.fileDir = fileDir;
  e.siteTokens = !e.state.ProgramOptions.fChildrenAsTokens;
  e.tree.clear();
  e.treeByPattern.clear();
  e.directTree.clear();
  std::vector<const WebObj*> path{&page};
  e.AppendTree(page, path);
  std::sort(e.treeByPattern.begin(), e.treeByPattern.end());
}

bool TokenEngine::ReplaceTokens(std::string& line) { return impl_->ReplaceTokens(line); }

}  // namespace tessarin
