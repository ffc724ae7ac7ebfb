#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cli/command.h"
#include "model/webobj.h"

namespace tessarin::cli {

// The words of new-object and set-object after the reference name: each field given as
// NAME=VALUE; a field not given keeps what the object has.
struct ObjectWords {
  std::optional<std::string> type, file, desc, expr, templatePath;
  std::vector<std::pair<std::string, std::string>> attribs;  // in the order given
  std::optional<std::vector<std::string>> children;          // any child= replaces the list
};

// The words' meaning, or the text of a usage error.
std::optional<std::string> ParseObjectWords(const std::vector<std::string>& words, ObjectWords& parsed);

// What both verbs share: the words go into the working copy as the dialog's boxes would
// take them, then OK's store runs on it; the site is written back when it was stored.
// Returns 1 when something was refused, else 0.
int StoreObjectWords(Run& run, WebObj& TmpItem, bool fEdit, const std::string& ref, const ObjectWords& words);

// The words after the verb's site file and reference name, for the usage line.
inline constexpr const char* kObjectWordsUsage =
    "REF [type=T] [file=F] [desc=D] [expr=E] [attr=NAME=VALUE]... [child=REF]... [template=PATH]";

// The help lines both verbs share.
inline constexpr const char* kObjectWordsHelp =
    "type= sets the type (with its attributes and expression; for an existing object the\n"
    "question whether to take them is answered Yes), file= the file name relative to the\n"
    "source directory, desc= the description, expr= the expression of the reference text,\n"
    "attr= adds or updates an attribute, child= names a child (the child= words together\n"
    "replace the child list); double quotes become apostrophes. A missing file stays missing\n"
    "unless template=PATH names a file to copy there (for a Folder object: the directory is\n"
    "made). A refusal leaves the site file as it was";

}  // namespace tessarin::cli
