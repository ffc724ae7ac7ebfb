/*
 * Changes a file type's fields from command words and guards the writing of the types table.
 * ApplyFieldWords works on a separate TypeFields, and Refused turns an optional refusal into a
 * message and a yes-or-no result. SaveChangedTypes gives an exit code: it reaches SaveTypes only
 * if the types file was read whole and has not changed since the run took its stamp.
 */
#include "cli/typewords.h"

#include "platform/filestamp.h"
#include "store/typeicons.h"
#include "store/typesfile.h"

namespace tessarin::cli {

bool ApplyFieldWords(Run& run, const std::vector<std::string>& words, TypeFields& fields) {
  for (const std::string& word : words) {
    const std::size_t equals = word.find('=');
    const std::string key = word.substr(0, equals);
    const std::string value = equals == std::string::npos ? "" : word.substr(equals + 1);
    // A null pointer here means either icon, which needs a lookup first, or an unknown key; the
    // branches below tell them apart. An empty value, as in editor=, clears its field.
    std::string* field = key == "ext"         ? &fields.Extension
                         : key == "editor"    ? &fields.Editor
                         : key == "previewer" ? &fields.Previewer
                         : key == "generator" ? &fields.Generator
                         : key == "genext"    ? &fields.GenerateExt
                                              : nullptr;
    if (equals != std::string::npos && field != nullptr) {
      *field = value;
    } else if (equals != std::string::npos && key == "icon") {
      IconChoice choice = ChooseIcon(run.state.AppPath, value);
      // The result is not used: a refused icon shows its message, the field takes the file name
      // that came with the choice, and the remaining words are still applied.
      Refused(run, choice.message);
      fields.IconFile = choice.iconFile;
    } else {
      run.state.ui.MessageBox(
          "Unknown word " + word + ": give ext=, editor=, previewer=, generator=, genext= or icon=",
          MsgStyle::Exclamation);
      return false;
    }
  }
  // Each row holds a reference into `fields`, so setting the flag changes the caller's object
  // directly.
  const struct {
    const char* on;
    const char* off;
    bool& flag;
  } flags[] = {{"--binary", "--no-binary", fields.fBinary},
               {"--include", "--no-include", fields.fInclude},
               {"--install", "--no-install", fields.fInstall}};
  for (const auto& f : flags) {
    // With neither option given the flag keeps its value; with both, the --no- form wins because
    // it is tested second.
    if (run.options.Flag(f.on)) f.flag = true;
    if (run.options.Flag(f.off)) f.flag = false;
  }
  return true;
}

bool Refused(Run& run, const std::optional<Refusal>& refusal) {
  if (!refusal) return false;
  run.state.ui.MessageBox(refusal->text, refusal->style);
  return true;
}

int SaveChangedTypes(Run& run) {
  if (run.typesLoad == TypesLoad::Damaged || run.typesLoad == TypesLoad::Stopped) {
    run.state.ui.MessageBox("The types were not written back to " + run.state.ProgramOptions.TypesFile +
                                ": it could not be read whole, and its other types would be lost.",
                            MsgStyle::Exclamation);
    return 1;
  }
  const std::string& file = run.state.ProgramOptions.TypesFile;
  // The stamp is compared just before saving, so that a change made at any time during the run's
  // work is noticed.
  if (ChangedSince(run.typesStamp, file)) {
    run.state.ui.MessageBox("The types were not written back to " + file +
                                ": another program changed it while this run worked on it, and its "
                                "changes would be lost.",
                            MsgStyle::Exclamation);
    return 1;
  }
  return SaveTypes(run.state) ? 0 : 1;
}

}  // namespace tessarin::cli
