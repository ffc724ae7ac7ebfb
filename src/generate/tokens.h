#pragma once

namespace tessarin {

class AppState;

// Rebuilds the texts a generation command inserts besides plain reference texts: the
// include table (IncludeRefs, IncludeTexts: every include object's file, each line followed
// by CR LF) and the new and updated marker texts. An include file that cannot be read is
// reported and ends the gathering; its object keeps the part read before the failure.
void GatherTokens(AppState& state);

}  // namespace tessarin
