/*
 * Turns the words of new-object and set-object into fields and stores them in an object.
 * ParseObjectWords runs first and fills only an ObjectWords, where an empty optional means that
 * the field was not given. StoreObjectWords then lays these fields over the caller's working copy
 * and writes the site back only after StoreProperties reports Stored.
 */
#include "cli/objectwords.h"

#include "model/objectprops.h"
#include "model/templatecopy.h"

namespace tessarin::cli {
namespace {

// The keys passed in end with the equals sign, so types=x does not match type=. Without a match,
// value stays as it was.
bool StartsWith(const std::string& word, const std::string& key, std::string& value) {
  if (word.compare(0, key.size(), key) != 0) return false;
  value = word.substr(key.size());
  return true;
}

}  // namespace

std::optional<std::string> ParseObjectWords(const std::vector<std::string>& words, ObjectWords& parsed) {
  for (const std::string& word : words) {
    // A line break cannot be kept by the site file, nor typed into the dialog's boxes.
    if (word.find_first_of("\r\n") != std::string::npos) return "a word may not hold a line break";
    std::string value;
    if (StartsWith(word, "type=", value)) {
      parsed.type = value;
    } else if (StartsWith(word, "file=", value)) {
      parsed.file = value;
    } else if (StartsWith(word, "desc=", value)) {
      parsed.desc = value;
    } else if (StartsWith(word, "expr=", value)) {
      parsed.expr = value;
    } else if (StartsWith(word, "template=", value)) {
      parsed.templatePath = value;
    } else if (StartsWith(word, "child=", value)) {
      // The list comes into being with the first child= word; child=a child=b gives a, b. With
      // none it stays unset and the object keeps its children.
      if (!parsed.children) parsed.children.emplace();
      parsed.children->push_back(value);
    } else if (StartsWith(word, "attr=", value)) {
      const std::size_t equals = value.find('=');
      if (equals == std::string::npos || equals == 0) return "attr= wants NAME=VALUE, not \"" + value + "\"";
      parsed.attribs.emplace_back(value.substr(0, equals), value.substr(equals + 1));
    } else {
      return "unknown word \"" + word + "\"";
    }
  }
  return std::nullopt;
}

int StoreObjectWords(Run& run, WebObj& TmpItem, bool fEdit, const std::string& ref,
                     const ObjectWords& words) {
  AppState& state = run.state;
  // The type goes first because it brings its own attributes and expression, which expr= and attr=
  // then override, whatever the order of the words.
  if (words.type && ChangeType(state, TmpItem, NoQuotes(*words.type), fEdit) == TypeChange::Invalid) return 1;
  if (words.desc) TmpItem.Name = NoQuotes(*words.desc);
  if (words.file) TmpItem.Filename = NoQuotes(*words.file);
  if (words.expr) TmpItem.AttribExpr = NoQuotes(*words.expr);
  for (const auto& [name, value] : words.attribs) TmpItem.AddAttrib(NoQuotes(name), NoQuotes(value));
  TmpItem.GenRefVal();

  PropertiesInput in;
  in.ObjType = TmpItem.ObjType;
  in.RefName = ref;
  in.Filename = TmpItem.Filename;
  in.Name = TmpItem.Name;
  in.Children = TmpItem.Children();
  if (words.children) {
    in.Children.clear();
    for (const std::string& child : *words.children) {
      const ChildCheck check = CheckNewChild(state, ref, child);
      if (check != ChildCheck::Accepted) {
        ShowChildRefusal(state, check, child);
        return 1;
      }
      in.Children.push_back(child);
    }
  }
  in.fAutoAdd = run.options.Flag("--autoadd");
  // This sees the type after type= was applied, so type=Folder and --autoadd work together in one
  // call.
  if (in.fAutoAdd && in.ObjType != kFolderTypeName) {
    state.ui.MessageBox("--autoadd adds the files of a folder: " + ref + " is not of the type Folder.");
    return 1;
  }
  // No dialog can ask about a missing file here, so the presence of template= is the answer.
  in.missingFile = words.templatePath ? MissingFileAnswer::Yes : MissingFileAnswer::No;
  in.templatePath = words.templatePath.value_or("");
  if (StoreProperties(state, TmpItem, in, fEdit) != StoreOutcome::Stored) return 1;
  run.WriteBack();
  return 0;
}

}  // namespace tessarin::cli
