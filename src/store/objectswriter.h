#pragma once

#include "model/objectlist.h"
#include "store/itemwriter.h"

namespace tessarin {

// Writes the lines of every object of the list to `out` in list order, as WriteObj does one
// by one. `stop`, when given, ends the objects early once it turns true. The text of a site
// of many objects is made on two threads, a block of objects each; the text comes out the
// same, and each object is cleaned by one thread only.
void WriteObjects(ObjectList& objects, ItemWriter& out, const bool* stop);

}  // namespace tessarin
