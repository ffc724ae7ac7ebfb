#pragma once

#include <string>

namespace tessarin {

class AppState;
class PlannedStamps;
class WebObj;

// Why an object must be generated again, as a short text for lists and tooltips ("updated",
// "source changed", "uses $HEADER, updated 2027-01-02 10:15"); empty when it need not be.
// ReGenerate is true exactly when this is not empty. Besides the object's own dates and its
// children's, a page (an object whose type has a generated extension) is due when:
// - its source file was modified after its Generated;
// - with a record of what it used (PageUses): the file of an include object it used was
//   modified after its Generated, or an object it used was updated, had its attributes
//   updated or was created after it, or is no longer in the site;
// - without a record: the file of any include object was modified after its Generated.
// File times count in whole seconds, as Generated does: a change in the very second the
// page was generated is not seen.
std::string RegenerateReason(const AppState& state, const WebObj& obj, const PlannedStamps& planned);

}  // namespace tessarin
