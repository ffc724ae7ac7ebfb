/*
 * Turns request paths into answers and file changes into reloads. Resolve parses a path, has
 * Refresh bring the URL map and token engine up to date, and finds an object or a redirect; Answer
 * then renders the object's page or serves a file. A target with an index therefore means that the
 * engine exists, which ServePage relies on. The change count links both halves: pages carry it,
 * FilesChanged and EverythingChanged raise it, and ToReload compares it with each listener's count
 * after working out the page's files afresh.
 */
#include "preview/sitepreview.h"

#include <sys/stat.h>

#include <cstdint>
#include <cstring>
#include <unordered_set>

#include "generate/generateobj.h"
#include "generate/renderpage.h"
#include "generate/tokenengine.h"
#include "generate/tokens.h"
#include "model/appstate.h"
#include "model/generatedname.h"
#include "model/siteops.h"
#include "model/textutil.h"
#include "model/typetable.h"
#include "model/webobj.h"
#include "platform/beneath.h"
#include "platform/filebytes.h"
#include "platform/paths.h"
#include "preview/contenttypes.h"
#include "preview/reloadscript.h"
#include "preview/requestpath.h"
#include "preview/urlmap.h"

namespace tessarin {
namespace {

// Everything the URL map and the token engine are made from, as one text: when it is the
// same, both still hold. Reference texts, links, attributes and dates are read as each
// page is made and need no rebuilding.
std::string BuiltFrom(const AppState& state, std::size_t expectedSize) {
  std::string key;
  key.reserve(expectedSize);
  const auto add = [&key](std::string_view text) {
    key.append(text);
    // The NUL keeps neighbouring texts apart: without it "ab", "c" and "a", "bc" would give the
    // same key.
    key.push_back('\0');
  };
  const SiteSettings& site = state.SiteOptions;
  for (const std::string* text : {&site.SrcDir, &site.BaseUrl, &site.NewToken, &site.UpdatedToken})
    add(*text);
  add(std::to_string(site.NewDays) + "," + std::to_string(site.UpdatedDays));
  add(state.ProgramOptions.fChildrenAsTokens ? "1" : "0");
  // The two marker objects are the exception to leaving reference texts out: their texts are part
  // of the key.
  for (const std::string* marker : {&site.NewToken, &site.UpdatedToken}) add(GetObj(state, *marker)->RefVal);
  for (int i = 1; i <= state.TypeTable.NoOfTypes(); ++i) {
    const TypeObj& type = state.TypeTable.Item(i);
    for (const std::string* text : {&type.Name, &type.Extension, &type.GenerateExt, &type.Generator})
      add(*text);
    add(std::string{type.fInclude ? '1' : '0', type.fInstall ? '1' : '0'});
  }
  for (int i = 1; i <= state.SiteObjects.NoOfObjects(); ++i) {
    const WebObj& obj = state.SiteObjects.Item(i);
    // The address tells a replaced object from its predecessor even when names, type and file are
    // equal, provided it lies elsewhere. Its bytes have a fixed length and need no separator.
    // Objects are added in index order, so swapping two of them also changes the key, as it must
    // for a map that stores indices.
    const auto address = reinterpret_cast<std::uintptr_t>(&obj);
    key.append(reinterpret_cast<const char*>(&address), sizeof address);
    for (const std::string* text : {&obj.RefName, &obj.ObjType, &obj.Filename}) add(*text);
  }
  return key;
}

// A Filename as a native path below the source directory.
std::string Relative(const std::string& filename) {
  // A leading "./" must go, even a repeated one, because includePaths_ and PageFiles are matched
  // with changed paths as plain text: "././a.htm" becomes "a.htm".
  std::string relative = ToNativePath(filename);
  while (relative.compare(0, 2, "./") == 0) relative.erase(0, 2);
  return relative;
}

HttpAnswer Text(unsigned status, const std::string& text) {
  return HttpAnswer{status, "text/plain; charset=utf-8", text + "\n", "", nullptr};
}

HttpAnswer NotFound() { return Text(404, "Not found."); }

// The status filled in by the opening supplies the size to read, and lets the caller check which
// file was opened.
bool ReadBeneath(const std::string& root, const std::string& relative, std::string& bytes,
                 struct stat& status) {
  const UniqueFd file = OpenFileBeneath(root, relative, status);
  return file.IsOpen() && ReadOpenFile(file.Get(), static_cast<std::size_t>(status.st_size), bytes);
}

}  // namespace

struct SitePreview::Target {
  int index = 0;         // the object served, 0 for none
  std::string name;      // the path it is served at, "sub/a.htm"
  std::string redirect;  // a folder asked for without its "/"
};

SitePreview::SitePreview(AppState& state, std::string siteFile, Changes changes)
    : state_(&state), siteFile_(std::move(siteFile)), changes_(changes) {}

SitePreview::~SitePreview() = default;

void SitePreview::SetState(AppState& state) {
  state_ = &state;
  // Dropping the engine is what forces the next Refresh to rebuild: in ByReading mode an existing
  // engine would end it early. No key is left to match the new state either.
  builtFrom_.clear();
  engine_.reset();
  map_.reset();
}

std::string SitePreview::Root() const {
  std::string root = ToNativePath(state_->SiteOptions.SrcDir);
  while (root.size() > 1 && root.back() == '/') root.pop_back();
  return root;
}

void SitePreview::Refresh() {
  // In this mode the site's objects change only through SetState, so the cost of building a key
  // for each request is saved.
  if (engine_ != nullptr && !includesChanged_ && changes_ == Changes::ByReading) return;
  std::string key = BuiltFrom(*state_, builtFrom_.size());
  if (engine_ != nullptr && !includesChanged_ && key == builtFrom_) return;
  // A changed include file alone leaves the key equal: the map is kept and just the engine is made
  // again.
  if (map_ == nullptr || key != builtFrom_) {
    map_ = std::make_unique<UrlMap>(*state_);
    includePaths_.clear();
    const std::string root = Root();
    for (int i = 1; i <= state_->SiteObjects.NoOfObjects(); ++i) {
      const WebObj& obj = state_->SiteObjects.Item(i);
      if (GetType(state_->TypeTable, obj.ObjType)->fInclude && !obj.Filename.empty())
        includePaths_.push_back(root + "/" + Relative(obj.Filename));
    }
  }
  builtFrom_ = std::move(key);
  // The engine holds the include texts as they were read: it goes before they are read again.
  engine_.reset();
  // An include file that cannot be read is said on the pages, never in a message box: a
  // request must not wait for the user.
  engine_ = std::make_unique<TokenEngine>(*state_, GatherTokens(*state_, includeProblem_));
  includesChanged_ = false;
}

// Yields index 0 and an empty redirect when nothing is shown at the path. Parsing comes before
// Refresh, so a refused path causes no rebuilding.
SitePreview::Target SitePreview::Resolve(const std::string& rawPath) {
  Target target;
  const std::optional<RequestPath> path = ParseRequestPath(rawPath);
  if (!path) return target;
  Refresh();
  const std::string joined = path->Joined();
  if (!path->folder) {
    // An object wins over a folder of the same name when the path has no closing "/".
    if (const int index = map_->Find(joined)) {
      target.index = index;
      target.name = joined;
      return target;
    }
  }
  if (!map_->IsFolder(joined)) return target;
  // The redirect extends the path as it was sent, which keeps its escapes: "/my%20dir" leads to
  // "/my%20dir/".
  if (!path->folder && !joined.empty()) {
    // Relative links in the folder's index page need the folder's own "/".
    target.redirect = rawPath + "/";
    return target;
  }
  target.index = map_->FindIndexPage(joined);
  // The index page's own path replaces the folder's, since the content type is derived from this
  // name.
  if (target.index != 0) target.name = PreviewPath(*state_, state_->SiteObjects.Item(target.index));
  return target;
}

HttpAnswer SitePreview::Answer(const std::string& rawPath) {
  const Target target = Resolve(rawPath);
  if (!target.redirect.empty())
    return HttpAnswer{301, "text/plain; charset=utf-8", "Moved.\n", target.redirect, nullptr};
  if (target.index == 0) return NotFound();
  WebObj& obj = state_->SiteObjects.Item(target.index);
  const DueWork work = ClassifyDue(*state_, obj);
  switch (work.kind) {
    case DueWork::Kind::Page:
      // When source and generated page are one file there is nothing to render; it is served from
      // disk below, as StampOnly objects are.
      if (!NamesOneFile(work.sourcePath, work.generatedPath))
        return ServePage(obj, work.sourcePath, target.name);
      break;
    case DueWork::Kind::Generator:
      // The type's own program makes this file; it is shown as it last made it.
      return ServeFile(target.name, target.name);
    case DueWork::Kind::StampOnly:
      break;
  }
  // The bytes come from the object's source file, the content type from the name it is served at.
  return ServeFile(Relative(obj.Filename), target.name);
}

// Device and inode are compared instead of names, so a link or another spelling of the path is
// recognised as well. A path that is empty or cannot be examined matches nothing.
bool SitePreview::IsSiteOrTypesFile(const struct stat& status) const {
  for (const std::string* path :
       {&siteFile_, static_cast<const std::string*>(&state_->ProgramOptions.TypesFile)}) {
    struct stat other {};
    if (!path->empty() && stat(path->c_str(), &other) == 0 && other.st_dev == status.st_dev &&
        other.st_ino == status.st_ino)
      return true;
  }
  return false;
}

HttpAnswer SitePreview::ServePage(WebObj& obj, const std::string& sourcePath, const std::string& name) {
  HttpAnswer answer{200, ContentTypeFor(name), "", "", nullptr};
  std::string source;
  struct stat status {};
  const bool read = ReadBeneath(Root(), Relative(obj.Filename), source, status);
  // Must come before rendering, or a site file listed as an object would be shown as a page.
  if (read && IsSiteOrTypesFile(status)) return NotFound();
  // A failed read and a failed rendering get the same answer; whatever the renderer left in the
  // body is replaced.
  if (!read || !RenderPageText(*state_, obj, sourcePath, source, *engine_, answer.body)) {
    // The page's failure, as generation reports it, until a change of its files mends it.
    answer.status = 500;
    answer.contentType = "text/html";
    answer.body = "<!DOCTYPE html><title>Not made</title><p>" +
                  EscapeHtml(PageFailureMessage(
                      sourcePath, GeneratedPath(sourcePath, *GetType(state_->TypeTable, obj.ObjType)))) +
                  "</p>";
    // The failure page listens as well, so the browser leaves it by itself once a changed file
    // makes it due.
    AddReloadScript(answer.body, changeCount_, Notice());
    return answer;
  }
  if (IsHtml(answer.contentType)) AddReloadScript(answer.body, changeCount_, Notice());
  return answer;
}

HttpAnswer SitePreview::ServeFile(const std::string& relative, const std::string& name) {
  struct stat status {};
  // Shared ownership lets the answer keep the descriptor open after this method returns. For HTML
  // the file is closed on return, its text being in the body by then.
  auto file = std::make_shared<UniqueFd>(OpenFileBeneath(Root(), relative, status));
  if (!file->IsOpen() || IsSiteOrTypesFile(status)) return NotFound();
  HttpAnswer answer{200, ContentTypeFor(name), "", "", nullptr};
  // HTML has to be read into memory because the reload script is inserted into it.
  if (!IsHtml(answer.contentType)) {
    // Sent from the file itself, however large.
    answer.file = std::move(file);
    return answer;
  }
  if (!ReadOpenFile(file->Get(), static_cast<std::size_t>(status.st_size), answer.body)) return NotFound();
  AddReloadScript(answer.body, changeCount_, Notice());
  return answer;
}

// Lists the paths whose change makes the object's page outdated, spelled for the lookup in
// changedAt_. The object's own file is always the first.
std::vector<std::string> SitePreview::PageFiles(const WebObj& obj) {
  const std::string root = Root();
  std::vector<std::string> files{root + "/" + Relative(obj.Filename)};
  const DueWork work = ClassifyDue(*state_, obj);
  if (work.kind == DueWork::Kind::Generator) {
    // The program's output is what the browser shows, so its rewriting must cause a reload too;
    // include files play no part here.
    files.push_back(root + "/" +
                    ToNativePath(GeneratedName(obj.Filename, *GetType(state_->TypeTable, obj.ObjType))));
    return files;
  }
  if (work.kind != DueWork::Kind::Page) return files;
  // The include files the page expands: those whose token occurs in its source or in an
  // include text it expands.
  std::vector<std::string> texts(1);
  struct stat status {};
  // The result is not needed: an unreadable source is already in the list, so its later change is
  // still noticed.
  ReadBeneath(root, Relative(obj.Filename), texts[0], status);
  std::vector<const WebObj*> includes;
  for (int i = 1; i <= state_->SiteObjects.NoOfObjects(); ++i) {
    const WebObj& candidate = state_->SiteObjects.Item(i);
    if (!candidate.RefName.empty() && !candidate.Filename.empty() &&
        GetType(state_->TypeTable, candidate.ObjType)->fInclude)
      includes.push_back(&candidate);
  }
  // Passes repeat until one adds nothing, because an include may be used only by a later one. If B
  // comes before A, the page names A and A names B, the first pass takes A, the second B, and the
  // third ends the loop.
  for (bool grew = true; grew;) {
    grew = false;
    for (const WebObj*& include : includes) {
      if (include == nullptr) continue;
      bool used = false;
      // A plain substring test: a name inside a longer word counts too, which can add a file to
      // the list.
      for (const std::string& text : texts) used = used || text.find(include->RefName) != std::string::npos;
      if (!used) continue;
      const std::string path = JoinNativePath(state_->SiteOptions.SrcDir, include->Filename);
      // An include inside the source directory gets the spelling used in includePaths_; one
      // outside keeps its joined path.
      files.push_back(StaysInside(include->Filename) ? root + "/" + Relative(include->Filename) : path);
      texts.emplace_back();
      ReadWholeFile(path, texts.back());
      // Marks the include as taken, so includes that name each other cannot keep the loop going.
      include = nullptr;
      grew = true;
    }
  }
  return files;
}

void SitePreview::FilesChanged(const std::vector<std::string>& paths) {
  if (paths.empty()) return;
  // The whole batch shares one count. A page made from now on carries at least this count and is
  // not reloaded for these changes.
  ++changeCount_;
  const std::unordered_set<std::string> includes(includePaths_.begin(), includePaths_.end());
  for (const std::string& path : paths) {
    changedAt_[path] = changeCount_;
    if (includes.count(path) > 0) includesChanged_ = true;
  }
}

void SitePreview::EverythingChanged() {
  // Pages with a lower count become due without a look at their files, which may no longer be
  // known.
  everythingAt_ = ++changeCount_;
  includesChanged_ = true;
}

std::vector<std::uint64_t> SitePreview::ToReload(const std::vector<ReloadListener>& listeners) {
  std::vector<std::uint64_t> reload;
  for (const ReloadListener& listener : listeners) {
    // Nothing has changed since such a page was made, so the costly search for its files is
    // skipped.
    if (listener.since >= changeCount_) continue;
    bool due = listener.since < everythingAt_;
    if (!due) {
      const Target target = Resolve(listener.pagePath);
      // A path that leads to no object has no files to compare, so its listener stays until
      // everything counts as changed.
      if (target.index == 0) continue;
      for (const std::string& file : PageFiles(state_->SiteObjects.Item(target.index))) {
        const auto changed = changedAt_.find(file);
        // A page made at count 5 is due when one of its files changed at 6, but not for a change
        // at 5, which it already contains.
        due = due || (changed != changedAt_.end() && changed->second > listener.since);
      }
    }
    if (due) reload.push_back(listener.id);
  }
  return reload;
}

std::string SitePreview::Notice() const {
  // The line break is put in only when both texts are present.
  if (notice_.empty() || includeProblem_.empty()) return notice_ + includeProblem_;
  return notice_ + "\n" + includeProblem_;
}

std::string SitePreview::RequestPathOf(const WebObj& obj) const {
  const std::string path = PreviewPath(*state_, obj);
  return path.empty() ? "" : "/" + path;
}

}  // namespace tessarin
