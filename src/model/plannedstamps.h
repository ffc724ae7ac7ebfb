#pragma once

#include <unordered_set>

#include "model/webobj.h"
#include "platform/datetime.h"

namespace tessarin {

// The Generated and Uploaded stamps as a plan of generation or installation will have set
// them by the time it reaches an object: each object the plan has already taken up counts
// as stamped with the time the plan was made. Nothing in the site changes.
class PlannedStamps {
 public:
  explicit PlannedStamps(DateTime now) : now_(now) {}

  void Generate(const WebObj& obj) { generated_.insert(&obj); }
  void Upload(const WebObj& obj) { uploaded_.insert(&obj); }
  bool WillGenerate(const WebObj& obj) const { return generated_.count(&obj) != 0; }

  DateTime Generated(const WebObj& obj) const { return WillGenerate(obj) ? now_ : obj.Generated; }
  DateTime Uploaded(const WebObj& obj) const { return uploaded_.count(&obj) != 0 ? now_ : obj.Uploaded; }

 private:
  DateTime now_;
  std::unordered_set<const WebObj*> generated_;
  std::unordered_set<const WebObj*> uploaded_;
};

}  // namespace tessarin
