#pragma once

#include <string>
#include <vector>

#include "cli/cli.h"
#include "cli/command.h"
#include "model/typeedit.h"

// The words shared by the file-type commands.

namespace tessarin::cli {

// Applies ext=, editor=, previewer=, generator=, genext= and icon= words, and the flags
// given, to the fields; false (after the message) for a word that is none of them, a
// usage error. An
// icon follows the types editor's rules: its name must be a picture in the program's
// directory.
bool ApplyFieldWords(Run& run, const std::vector<std::string>& words, TypeFields& fields);

// Shows a refusal; true when there was one.
bool Refused(Run& run, const std::optional<Refusal>& refusal);

// Writes the changed types back; 1 when it could not be written or when the table never
// stood for the whole file (a damaged file would lose the types it holds).
int SaveChangedTypes(Run& run);

}  // namespace tessarin::cli
