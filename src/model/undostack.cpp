/*
 * Turns the difference between two states of a site into a step that can be undone and redone. A
 * Before copies the objects and their addresses ahead of a command; Add compares them with the
 * site afterwards in a SiteChange and stores it if anything differs. Undo and Redo move done_ by
 * one and apply the change they pass. Changes hold places in the list, so each fits only the state
 * it was recorded against.
 */
#include "model/undostack.h"

#include <algorithm>
#include <memory>
#include <unordered_map>

namespace tessarin {

SiteChange::SiteChange(std::string text, const std::vector<const WebObj*>& beforeAddresses,
                       std::vector<WebObj> before, const SiteSettings& optionsBefore,
                       const ObjectList& objects, const SiteSettings& options)
    : text_(std::move(text)),
      optionsBefore_(optionsBefore),
      optionsAfter_(options),
      optionsChanged_(!(optionsBefore == options)) {
  // With A, B, C before and A, C, D after, A and C are found at old places 0 and 2, D goes to
  // added_ with index 3, and B, not marked as kept, goes to removed_ with index 2.
  std::unordered_map<const WebObj*, std::size_t> placeBefore;
  for (std::size_t i = 0; i < beforeAddresses.size(); ++i) placeBefore.emplace(beforeAddresses[i], i);
  std::vector<bool> kept(before.size(), false);
  bool inOrder = true;
  std::size_t lastKept = 0;
  bool anyKept = false;
  for (int j = 1; j <= objects.NoOfObjects(); ++j) {
    const WebObj& now = objects.Item(j);
    const auto found = placeBefore.find(&now);
    if (found == placeBefore.end()) {
      added_.push_back({j, now});
      continue;
    }
    const std::size_t i = found->second;
    if (anyKept && i <= lastKept) inOrder = false;
    anyKept = true;
    lastKept = i;
    kept[i] = true;
    if (!(before[i] == now)) changed_.push_back({j, before[i], now});
  }
  if (!inOrder) {
    // No command reorders the list; an address that a removed object left and a new one
    // took could look so. The change is then kept as the whole list before and after.
    added_.clear();
    changed_.clear();
    removed_.clear();
    for (int j = 1; j <= objects.NoOfObjects(); ++j) added_.push_back({j, objects.Item(j)});
    for (std::size_t i = 0; i < before.size(); ++i) removed_.push_back({static_cast<int>(i) + 1, before[i]});
    return;
  }
  for (std::size_t i = 0; i < before.size(); ++i) {
    if (!kept[i]) removed_.push_back({static_cast<int>(i) + 1, std::move(before[i])});
  }
}

void SiteChange::Undo(ObjectList& objects, SiteSettings& options) const {
  // These indexes count in the list after the command, so they are used before anything shifts it.
  // Added objects then leave from the back and removed ones return in ascending order, so each
  // index still fits: A, C, D loses place 3, then B enters at 2.
  for (const Changed& change : changed_) objects.Item(change.index) = change.before;
  std::for_each(added_.rbegin(), added_.rend(),
                [&objects](const Placed& added) { objects.RemoveAt(added.index); });
  for (const Placed& removed : removed_)
    objects.InsertAt(removed.index, std::make_unique<WebObj>(removed.obj));
  if (optionsChanged_) options = optionsBefore_;
  objects.NamesChanged();
}

void SiteChange::Redo(ObjectList& objects, SiteSettings& options) const {
  // The reverse of Undo: removed_ holds places of the old list, so those objects leave first, and
  // only then do the places in added_ and changed_ fit.
  std::for_each(removed_.rbegin(), removed_.rend(),
                [&objects](const Placed& removed) { objects.RemoveAt(removed.index); });
  for (const Placed& added : added_) objects.InsertAt(added.index, std::make_unique<WebObj>(added.obj));
  for (const Changed& change : changed_) objects.Item(change.index) = change.after;
  if (optionsChanged_) options = optionsAfter_;
  objects.NamesChanged();
}

UndoStack::Before::Before(const ObjectList& objects, const SiteSettings& options) : options_(options) {
  addresses_.reserve(static_cast<std::size_t>(objects.NoOfObjects()));
  objects_.reserve(static_cast<std::size_t>(objects.NoOfObjects()));
  for (int i = 1; i <= objects.NoOfObjects(); ++i) {
    addresses_.push_back(&objects.Item(i));
    objects_.push_back(objects.Item(i));
  }
}

void UndoStack::Add(std::string text, Before before, const ObjectList& objects, const SiteSettings& options,
                    bool changedOutside) {
  SiteChange change(std::move(text), before.addresses_, std::move(before.objects_), before.options_, objects,
                    options);
  // A command that changed nothing leaves the redoable changes in place.
  if (change.Empty()) return;
  Forget(changedOutside);
  changes_.erase(changes_.begin() + static_cast<std::ptrdiff_t>(done_), changes_.end());
  // The saved place was among the changes just erased. Saved at 3 and undone to 1, a new change
  // makes done_ 2; one more would make it 3 and pass for the saved site.
  if (savedKnown_ && saved_ > done_) savedKnown_ = false;
  changes_.push_back(std::move(change));
  ++done_;
}

std::string UndoStack::UndoText() const {
  return CanUndo() ? "Undo " + changes_[done_ - 1].Text() : std::string("Undo");
}

std::string UndoStack::RedoText() const {
  return CanRedo() ? "Redo " + changes_[done_].Text() : std::string("Redo");
}

std::string UndoStack::Undo(ObjectList& objects, SiteSettings& options, bool changedOutside) {
  if (!CanUndo()) return {};
  // Must run before done_ moves, since it asks whether the stack stands at the saved place.
  Forget(changedOutside);
  --done_;
  changes_[done_].Undo(objects, options);
  return changes_[done_].Text();
}

std::string UndoStack::Redo(ObjectList& objects, SiteSettings& options, bool changedOutside) {
  if (!CanRedo()) return {};
  Forget(changedOutside);
  changes_[done_].Redo(objects, options);
  ++done_;
  return changes_[done_ - 1].Text();
}

void UndoStack::Saved() {
  saved_ = done_;
  savedKnown_ = true;
}

void UndoStack::Clear() {
  changes_.clear();
  done_ = 0;
  Saved();
}

void UndoStack::Forget(bool changedOutside) {
  // At the saved place the site should be as saved; a change there that the stack did not
  // record means no place in the stack matches the file any more.
  if (changedOutside && AtSaved()) savedKnown_ = false;
}

}  // namespace tessarin
