#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>

#include "model/webobj.h"
#include "platform/datetime.h"
#include "platform/filestamp.h"
#include "platform/paths.h"

namespace tessarin {

// The Generated and Uploaded stamps as a plan of generation or installation will have set
// them by the time it reaches an object: each object the plan has already taken up counts
// as stamped with the time the plan was made. Nothing in the site changes.
//
// It also holds what the plan's decisions read of the disk and share: the modification
// times of include files, each read once per plan, and the newest of them.
class PlannedStamps {
 public:
  explicit PlannedStamps(DateTime now) : now_(now) {}

  void Generate(const WebObj& obj) { generated_.insert(&obj); }
  void Upload(const WebObj& obj) { uploaded_.insert(&obj); }
  bool WillGenerate(const WebObj& obj) const { return generated_.count(&obj) != 0; }

  DateTime Generated(const WebObj& obj) const { return WillGenerate(obj) ? now_ : obj.Generated; }
  DateTime Uploaded(const WebObj& obj) const { return uploaded_.count(&obj) != 0 ? now_ : obj.Uploaded; }

  // The local modification time of an object's file in the source directory, read once;
  // 0 when there is none.
  DateTime FileTime(const WebObj& obj, const std::string& srcDir) const {
    const auto [it, added] = fileTimes_.try_emplace(&obj, DateTime{0});
    if (added) it->second = ModifiedTime(JoinNativePath(srcDir, obj.Filename));
    return it->second;
  }
  static DateTime ModifiedTime(const std::string& path) {
    const FileStamp stamp = StampOf(path);
    return stamp.exists ? FromTimeT(static_cast<std::time_t>(stamp.modifiedSeconds)) : DateTime{0};
  }

  // The include file modified last, filled in by the first decision that needs it.
  struct NewestFile {
    bool known = false;
    DateTime time = 0;
    std::string ref;
  };
  NewestFile& NewestInclude() const { return newestInclude_; }

  // The place in the site (0: none) of a name that pages used, by its PageUses number;
  // -1 until the first decision that needs it looks it up.
  int& UsedPlace(int name) const { return usedPlaces_.try_emplace(name, -1).first->second; }

 private:
  DateTime now_;
  std::unordered_set<const WebObj*> generated_;
  std::unordered_set<const WebObj*> uploaded_;
  mutable std::unordered_map<const WebObj*, DateTime> fileTimes_;
  mutable NewestFile newestInclude_;
  mutable std::unordered_map<int, int> usedPlaces_;
};

}  // namespace tessarin
