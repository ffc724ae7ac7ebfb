#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "model/objectlist.h"
#include "model/sitesettings.h"
#include "model/webobj.h"

namespace tessarin {

// What one command changed in the site model, kept so that it can be taken back and made
// again: the objects it removed and added with their places, the objects it changed as
// they were before and after, and the site options before and after. Files on disk are
// not part of it.
class SiteChange {
 public:
  // Compares the site as it was (`before`, `optionsBefore`) with the site now. Objects are
  // matched by address, since an object keeps its address while it is in the list.
  SiteChange(std::string text, const std::vector<const WebObj*>& beforeAddresses, std::vector<WebObj> before,
             const SiteSettings& optionsBefore, const ObjectList& objects, const SiteSettings& options);

  const std::string& Text() const { return text_; }
  bool Empty() const { return removed_.empty() && added_.empty() && changed_.empty() && !optionsChanged_; }
  // The site must be as the command left it (Undo), or as Undo left it (Redo).
  void Undo(ObjectList& objects, SiteSettings& options) const;
  void Redo(ObjectList& objects, SiteSettings& options) const;

 private:
  struct Placed {
    int index;  // 1-based place in the list before the command (removed) or after it
    WebObj obj;
  };
  struct Changed {
    int index;  // 1-based place after the command
    WebObj before;
    WebObj after;
  };

  std::string text_;
  std::vector<Placed> removed_;  // ascending places
  std::vector<Placed> added_;    // ascending places
  std::vector<Changed> changed_;
  SiteSettings optionsBefore_;
  SiteSettings optionsAfter_;
  bool optionsChanged_ = false;
};

// The commands that changed the open site, for Undo and Redo: unlimited while the site
// stays open, emptied when a site is opened or started. It knows where the site was last
// saved, so that fSiteChanged can say after an undo whether the site differs from its file.
class UndoStack {
 public:
  // Keeps the site as it is now, before a command that may change it.
  class Before {
   public:
    Before(const ObjectList& objects, const SiteSettings& options);

   private:
    friend class UndoStack;
    std::vector<const WebObj*> addresses_;
    std::vector<WebObj> objects_;
    SiteSettings options_;
  };

  // After the command: when the site differs from `before`, the change is the next to
  // undo, and what could be redone is gone. `changedOutside` tells that something the
  // stack does not record (generation, installation) changed the site since it was saved.
  void Add(std::string text, Before before, const ObjectList& objects, const SiteSettings& options,
           bool changedOutside);

  bool CanUndo() const { return done_ > 0; }
  bool CanRedo() const { return done_ < changes_.size(); }
  // "Undo Remove Web Object", "Redo Remove Web Object"; just "Undo", "Redo" when there is none.
  std::string UndoText() const;
  std::string RedoText() const;
  // Each returns the text of the command taken back or made again, empty when there was none.
  std::string Undo(ObjectList& objects, SiteSettings& options, bool changedOutside);
  std::string Redo(ObjectList& objects, SiteSettings& options, bool changedOutside);
  // True when the site is again as it was when last saved or opened.
  bool AtSaved() const { return savedKnown_ && done_ == saved_; }

  // The site was saved, or the site was opened or started (Clear also forgets the changes).
  void Saved();
  void Clear();

 private:
  void Forget(bool changedOutside);

  std::vector<SiteChange> changes_;
  std::size_t done_ = 0;   // the changes before this are done, the others undone
  std::size_t saved_ = 0;  // where the site was as its file holds it
  bool savedKnown_ = true;
};

}  // namespace tessarin
