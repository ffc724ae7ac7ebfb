#include "generate/generationrun.h"

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "generate/generateobj.h"
#include "generate/generationplan.h"
#include "generate/lazyreplacer.h"
#include "generate/page.h"
#include "model/appstate.h"
#include "platform/beneath.h"
#include "platform/filebytes.h"
#include "platform/openfiles.h"
#include "platform/processors.h"

namespace tessarin {
namespace {

// How many pages may wait ahead of the calling thread, each in a temporary file with an
// open descriptor (and at worst its directory's): enough for the disk to take many files in
// one flush. A flush waits for the disk to have written everything, which costs about as
// much for a few pages as for hundreds: 20,000 pages took 2.1 s with 64 ahead and 1.3 s with
// 1,024. The rest of the program keeps kOtherFiles descriptors for itself.
constexpr std::size_t kFewestPagesAhead = 64;
constexpr std::size_t kMostPagesAhead = 1024;
constexpr std::size_t kOtherFiles = 256;
// How long the calling thread waits for a batch to fill before it flushes the pages made so
// far: long pages must not keep the progress window and Cancel waiting for hundreds more.
constexpr std::chrono::milliseconds kLongestBatchWait{200};

std::size_t PagesAhead() {
  const std::size_t allowed = OpenFilesAllowed(2 * kMostPagesAhead + kOtherFiles);
  const std::size_t room = allowed > kOtherFiles ? (allowed - kOtherFiles) / 2 : 0;
  return std::clamp(room, kFewestPagesAhead, kMostPagesAhead);
}

// A file as the steps of one command can reach it: its directory (device and inode, or its
// text when it cannot be examined) and its name in lower case, so that names differing only
// in case count as one file even where the file system tells them apart.
struct FileKey {
  dev_t dev = 0;
  ino_t ino = 0;
  std::string unreadDir;
  std::string name;

  bool operator<(const FileKey& other) const {
    return std::tie(dev, ino, unreadDir, name) < std::tie(other.dev, other.ino, other.unreadDir, other.name);
  }
};

class FileKeys {
 public:
  FileKey Of(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    FileKey key;
    const auto [it, added] = dirs_.try_emplace(dir);
    if (added) {
      struct stat info {};
      if (stat(dir.c_str(), &info) == 0) {
        it->second.dev = info.st_dev;
        it->second.ino = info.st_ino;
      } else {
        it->second.unreadDir = dir;
      }
    }
    key = it->second;
    key.name = path.substr(slash == std::string::npos ? 0 : slash + 1);
    std::transform(key.name.begin(), key.name.end(), key.name.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return key;
  }

 private:
  std::unordered_map<std::string, FileKey> dirs_;
};

// One page of the plan, made ahead by a worker and finished by the calling thread.
struct PageJob {
  std::size_t step = 0;        // its place in the plan
  std::size_t readyAfter = 0;  // the steps before this one must be carried out before it is made
  WebObj* obj = nullptr;
  DueWork work;
  // Filled in by the worker that makes it.
  bool made = false;
  bool oneFile = false;        // its paths name one file: nothing is written
  bool waitsForSteps = false;  // its source is a link: it is made once the steps before it are done
  bool flushed = false;        // its bytes are durable, waiting to be put in place
  PreparedFile page;
};

constexpr std::size_t kSweepFromPages = 16;

class PagePipeline {
 public:
  PagePipeline(AppState& state, const GenerationPlan& plan, const ReplacerFactory& makeReplacer,
               const GatheredTokens& tokens)
      : state_(state), plan_(plan), makeReplacer_(makeReplacer), tokens_(tokens), pagesAhead_(PagesAhead()) {
    FileKeys keys;
    std::map<FileKey, std::size_t> writtenBy;  // a generated file -> the step after the one writing it
    std::size_t afterGenerator = 0;
    jobOfStep_.assign(plan.steps.size(), kNoJob);
    for (std::size_t s = 0; s < plan.steps.size(); ++s) {
      const GenerationStep& step = plan.steps[s];
      if (step.kind != GenerationStep::Kind::Generate) continue;
      DueWork work = ClassifyDue(state, *step.obj);
      if (work.kind == DueWork::Kind::Generator) afterGenerator = s + 1;
      if (work.kind != DueWork::Kind::Page) continue;
      PageJob job;
      job.step = s;
      job.obj = step.obj;
      job.readyAfter = afterGenerator;
      const FileKey source = keys.Of(work.sourcePath);
      const FileKey generated = keys.Of(work.generatedPath);
      for (const FileKey* key : {&source, &generated}) {
        const auto it = writtenBy.find(*key);
        if (it != writtenBy.end()) job.readyAfter = std::max(job.readyAfter, it->second);
      }
      writtenBy[generated] = s + 1;
      job.work = std::move(work);
      jobOfStep_[s] = jobs_.size();
      jobs_.push_back(std::move(job));
    }
  }

  ~PagePipeline() { Stop(); }
  PagePipeline(const PagePipeline&) = delete;
  PagePipeline& operator=(const PagePipeline&) = delete;

  void Run(int workers) {
    if (!jobs_.empty()) {
      // Names are looked up from every thread: the index must be built before they start.
      state_.SiteObjects.FindIndex(std::string());
      const int count = std::min<int>(workers, static_cast<int>(jobs_.size()));
      for (int w = 0; w < count; ++w) threads_.emplace_back([this] { Work(); });
    }
    // Steps other than pages run here as on a single thread; they never need a replacer.
    LazyReplacer unused([this] { return makeReplacer_(state_, tokens_); });
    for (std::size_t s = 0; s < plan_.steps.size(); ++s) {
      const GenerationStep& step = plan_.steps[s];
      const bool carriedOut =
          jobOfStep_[s] != kNoJob ? FinishPage(jobs_[jobOfStep_[s]]) : CarryOut(state_, step, unused);
      {
        const std::lock_guard<std::mutex> lock(mutex_);
        stepsDone_ = s + 1;
        if (jobOfStep_[s] != kNoJob) jobsDone_ = jobOfStep_[s] + 1;
      }
      changed_.notify_all();
      if (!carriedOut && step.kind == GenerationStep::Kind::Yield) break;
    }
    Stop();
  }

 private:
  static constexpr std::size_t kNoJob = static_cast<std::size_t>(-1);

  bool MayStart(const PageJob& job, std::size_t index) const {
    return stepsDone_ >= job.readyAfter && index < jobsDone_ + pagesAhead_;
  }

  // Whether the pages made from `first` on are worth a flush now: enough of them (half the
  // pages ahead, so that the workers go on making pages during the flush), or the next page
  // cannot be made before these are put in place. Called with the mutex held.
  bool BatchReady(std::size_t first) const {
    std::size_t next = first;
    while (next < jobs_.size() && jobs_[next].made) ++next;
    if (next - first >= pagesAhead_ / 2 || next == jobs_.size()) return true;
    return !MayStart(jobs_[next], next) || jobs_[next].waitsForSteps;
  }

  void Work() {
    std::unique_ptr<TokenReplacer> replacer;
    PageBuffers buffers;
    for (;;) {
      std::unique_lock<std::mutex> lock(mutex_);
      if (stop_ || nextJob_ == jobs_.size()) return;
      const std::size_t index = nextJob_++;
      PageJob& job = jobs_[index];
      changed_.wait(lock, [&] { return stop_ || MayStart(job, index); });
      if (stop_) return;
      lock.unlock();
      // A source reached through a link may name any file: it is read once every step
      // before its own is done. Any other is read from the descriptor opened here.
      struct stat source {};
      const UniqueFd sourceFd(OpenRegularFile(job.work.sourcePath, &source, LastPartLink::Refuse));
      bool sourceSeen = sourceFd.IsOpen() || lstat(job.work.sourcePath.c_str(), &source) == 0;
      if (sourceSeen && S_ISLNK(source.st_mode)) {
        lock.lock();
        job.waitsForSteps = true;
        changed_.notify_all();
        changed_.wait(lock, [&] { return stop_ || stepsDone_ >= job.step; });
        if (stop_) return;
        lock.unlock();
        sourceSeen = stat(job.work.sourcePath.c_str(), &source) == 0;
      }
      if (sourceSeen && NamesOneFile(source, job.work.generatedPath)) {
        job.oneFile = true;
      } else {
        if (!replacer) replacer = makeReplacer_(state_, tokens_);
        job.page = PreparePage(state_, job.work.sourcePath, job.work.generatedPath, *job.obj, *replacer,
                               buffers, AtomicFile::Commits::InBatch,
                               {sourceFd.Get(), static_cast<std::size_t>(source.st_size)});
        if (job.page.Ok()) job.page.file->Seal();
      }
      lock.lock();
      job.made = true;
      lock.unlock();
      changed_.notify_all();
    }
  }

  bool FinishPage(PageJob& job) {
    {
      std::unique_lock<std::mutex> lock(mutex_);
      const auto batchDue = std::chrono::steady_clock::now() + kLongestBatchWait;
      const auto flushable = [&] { return job.made && (job.flushed || BatchReady(jobOfStep_[job.step])); };
      if (!changed_.wait_until(lock, batchDue, flushable)) changed_.wait(lock, [&] { return job.made; });
    }
    if (!job.flushed) FlushMadePages(job);
    WebObj& obj = *job.obj;
    if (!job.oneFile) {
      state_.ui.ProgressText("Generating " + obj.Filename);
      const bool ok = CommitPage(state_, job.work.sourcePath, job.work.generatedPath, job.page);
      if (ok && jobs_.size() >= kSweepFromPages) SweepOnce(job.page.dir->Get());
      job.page = PreparedFile();
      if (!ok) return false;
    }
    obj.Generated = state_.Now();
    return true;
  }

  // Makes this page and every page made after it durable with one flush of the disk
  // instead of one each, before the first of them is put in place.
  void FlushMadePages(const PageJob& first) {
    std::vector<PageJob*> made;
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      for (std::size_t j = jobOfStep_[first.step]; j < jobs_.size() && jobs_[j].made; ++j)
        made.push_back(&jobs_[j]);
    }
    std::vector<AtomicFile*> files;
    for (PageJob* job : made) {
      if (job->page.Ok()) files.push_back(job->page.file.get());
      job->flushed = true;
    }
    AtomicFile::FlushTogether(files);
  }

  // A directory's stale temporaries are removed after the first page put into it, in a run
  // of many pages. A run of a few pages leaves them to the next large one: reading through a
  // folder of thousands of pages would cost more than making those few.
  void SweepOnce(int dirFd) {
    struct stat info {};
    if (fstat(dirFd, &info) != 0 || !swept_.emplace(info.st_dev, info.st_ino).second) return;
    RemoveStaleTemporaries(dirFd);
  }

  void Stop() {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    changed_.notify_all();
    for (std::thread& thread : threads_) thread.join();
    threads_.clear();
  }

  AppState& state_;
  const GenerationPlan& plan_;
  const ReplacerFactory& makeReplacer_;
  const GatheredTokens& tokens_;
  const std::size_t pagesAhead_;
  std::vector<PageJob> jobs_;
  std::vector<std::size_t> jobOfStep_;
  std::set<std::pair<dev_t, ino_t>> swept_;

  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::thread> threads_;
  std::size_t nextJob_ = 0;
  std::size_t stepsDone_ = 0;
  std::size_t jobsDone_ = 0;
  bool stop_ = false;
};

}  // namespace

// Pages of a folder are created under that folder's lock, so past a few threads the rest only
// wait for it and hold pages in memory: on 15 processors, 20,000 pages of one folder took
// 1.6 s on two to four threads and 2.1 s on eight.
int DefaultPageWorkers() { return std::clamp(ProcessorsAvailable(), 1, 4); }

void CarryOutGeneration(AppState& state, const GenerationPlan& plan, const ReplacerFactory& makeReplacer,
                        const GatheredTokens& tokens, int pageWorkers) {
  if (pageWorkers <= 0) {
    LazyReplacer replacer([&] { return makeReplacer(state, tokens); });
    for (const GenerationStep& step : plan.steps) {
      if (!CarryOut(state, step, replacer) && step.kind == GenerationStep::Kind::Yield) break;
    }
    return;
  }
  PagePipeline pipeline(state, plan, makeReplacer, tokens);
  pipeline.Run(pageWorkers);
}

}  // namespace tessarin
