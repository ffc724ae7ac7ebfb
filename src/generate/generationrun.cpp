#include "generate/generationrun.h"

#include <sys/stat.h>

#include <algorithm>
#include <set>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "generate/generateobj.h"
#include "generate/generationplan.h"
#include "generate/page.h"
#include "generate/renderpage.h"
#include "model/appstate.h"

namespace tessarin {
namespace {

// A run of this many pages or more sweeps each directory it writes into of the temporaries
// that killed saves left, once. A run of a few pages leaves them to the next large one:
// reading through a folder of thousands of pages would cost more than making those few.
constexpr std::size_t kSweepFromPages = 16;

// A path as the pages of one command compare it: in lower case, so that names differing only
// in case count as one file even where the file system tells them apart.
std::string FoldedPath(std::string path) {
  std::transform(path.begin(), path.end(), path.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
  return path;
}

bool IsLink(const std::string& path) {
  struct stat info {};
  return lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

// The steps of a plan waiting to be finished: pages written but not in place, objects to
// stamp, in plan order.
class PageBatch {
 public:
  PageBatch(AppState& state, std::size_t capacity, bool sweep)
      : state_(state), capacity_(capacity), sweep_(sweep) {}
  PageBatch(const PageBatch&) = delete;
  PageBatch& operator=(const PageBatch&) = delete;

  bool Full() const { return pages_ >= capacity_; }

  // Whether a page waiting here writes the file, or the file is reached through a link and
  // so may be one.
  bool MayWrite(const std::string& path) const {
    return pages_ > 0 && (writes_.count(FoldedPath(path)) != 0 || IsLink(path));
  }

  void AddPage(WebObj& obj, RenderedPage rendered) {
    Entry entry{Entry::Kind::Page, &obj, std::move(rendered), {}};
    entry.written = WritePage(state_, entry.page, dir_, AtomicFile::Commits::InBatch);
    entry.page.bytes = std::string();  // they wait in the temporary file
    writes_.insert(FoldedPath(entry.page.generatedPath));
    ++pages_;
    entries_.push_back(std::move(entry));
  }
  void AddStamp(WebObj& obj) { entries_.push_back({Entry::Kind::Stamp, &obj, {}, {}}); }

  // Makes the written pages durable with one flush, then puts each in place and stamps the
  // objects, in order.
  void Finish() {
    std::vector<AtomicFile*> files;
    for (Entry& entry : entries_) {
      if (entry.written.Ok()) files.push_back(entry.written.file.get());
    }
    AtomicFile::FlushTogether(files);
    for (Entry& entry : entries_) {
      WebObj& obj = *entry.obj;
      if (entry.kind == Entry::Kind::Page) {
        state_.ui.ProgressText("Generating " + obj.Filename);
        const std::shared_ptr<const UniqueFd> dir = entry.written.dir;
        if (!CommitPage(state_, entry.page, entry.written)) continue;
        RecordUses(state_, obj, entry.page);
        if (sweep_ && dir != nullptr) SweepOnce(dir->Get());
      }
      obj.Generated = state_.Now();
    }
    entries_.clear();
    writes_.clear();
    pages_ = 0;
  }

 private:
  struct Entry {
    enum class Kind { Page, Stamp };
    Kind kind;
    WebObj* obj;
    RenderedPage page;
    PreparedFile written;
  };

  void SweepOnce(int dirFd) {
    struct stat info {};
    if (fstat(dirFd, &info) != 0 || !swept_.emplace(info.st_dev, info.st_ino).second) return;
    RemoveStaleTemporaries(dirFd);
  }

  AppState& state_;
  const std::size_t capacity_;
  const bool sweep_;
  std::vector<Entry> entries_;
  std::unordered_set<std::string> writes_;
  std::size_t pages_ = 0;
  PageDir dir_;
  std::set<std::pair<dev_t, ino_t>> swept_;
};

std::size_t PagesPlanned(const AppState& state, const GenerationPlan& plan) {
  std::size_t pages = 0;
  for (const GenerationStep& step : plan.steps) {
    if (step.kind == GenerationStep::Kind::Generate &&
        ClassifyDue(state, *step.obj).kind == DueWork::Kind::Page)
      ++pages;
  }
  return pages;
}

// Lets pending events run; false when Cancel was pressed.
bool GoOn(AppState& state) {
  state.ui.DoEvents();
  return !state.fCancel;
}

}  // namespace

void CarryOutGeneration(AppState& state, const GenerationPlan& plan, TokenReplacer& replacer,
                        std::size_t pagesPerBatch) {
  PageBatch batch(state, std::max<std::size_t>(pagesPerBatch, 1),
                  PagesPlanned(state, plan) >= kSweepFromPages);
  const std::vector<GenerationStep>& steps = plan.steps;
  const auto total = std::count_if(steps.begin(), steps.end(), [](const GenerationStep& step) {
    return step.kind == GenerationStep::Kind::Generate;
  });
  int done = 0;
  for (std::size_t s = 0; s < steps.size(); ++s) {
    const GenerationStep& step = steps[s];
    if (step.kind == GenerationStep::Kind::Yield) {
      if (!GoOn(state)) break;
      continue;
    }
    WebObj& obj = *step.obj;
    const DueWork work = step.kind == GenerationStep::Kind::Generate ? ClassifyDue(state, obj) : DueWork();
    if (step.kind != GenerationStep::Kind::Generate || work.kind == DueWork::Kind::Generator) {
      // A refusal is shown in its turn; a generator program may read anything the pages
      // before it write.
      batch.Finish();
      CarryOut(state, step, replacer);
    } else if (work.kind == DueWork::Kind::StampOnly) {
      batch.AddStamp(obj);
    } else {
      if (batch.MayWrite(work.sourcePath) || batch.MayWrite(work.generatedPath)) batch.Finish();
      if (NamesOneFile(work.sourcePath, work.generatedPath)) {
        batch.AddStamp(obj);
      } else {
        batch.AddPage(obj, RenderPage(state, obj, replacer));
        if (batch.Full()) batch.Finish();
      }
    }
    if (step.kind == GenerationStep::Kind::Generate) state.ui.ProgressCount(++done, static_cast<int>(total));
    // Within a selected object's tree, Cancel is looked at after each object, too.
    const bool yieldsNext = s + 1 < steps.size() && steps[s + 1].kind == GenerationStep::Kind::Yield;
    if (!yieldsNext && !GoOn(state)) break;
  }
  batch.Finish();
}

}  // namespace tessarin
