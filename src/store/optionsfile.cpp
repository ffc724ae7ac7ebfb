/*
 * Keeps the program options as one line of five items. SaveOptions writes two texts and three
 * flags, and LoadOptions takes them back by position, so both must keep the same order. A
 * ReadError at any step of loading leads to the defaults, which are built from the two program
 * folders.
 */
#include "store/optionsfile.h"

#include "platform/atomicfile.h"
#include "platform/filebytes.h"
#include "store/itemreader.h"
#include "store/itemwriter.h"

namespace tessarin {

ProgramSettings DefaultProgramOptions(const std::string& appPath, const std::string& binPath) {
  ProgramSettings defaults;
  defaults.TypesFile = appPath + "/types.typ";
  // The command-line FTP adapter installed beside the program.
  defaults.FtpProgram = binPath + "/tessarin-ftp";
  defaults.fAutoGenerate = true;
  defaults.fGenerateChildren = true;
  defaults.fChildrenAsTokens = false;
  return defaults;
}

void LoadOptions(AppState& state) {
  ProgramSettings& options = state.ProgramOptions;
  try {
    std::string contents;
    // Thrown so that a missing file takes the same way out as a damaged one.
    if (!ReadWholeFile(state.OptionsFile, contents)) throw ReadError("cannot open the file");
    ItemReader in(std::move(contents));
    options.TypesFile = in.ReadText();
    options.FtpProgram = in.ReadText();
    options.fAutoGenerate = in.ReadBool();
    options.fGenerateChildren = in.ReadBool();
    options.fChildrenAsTokens = in.ReadBool();
  } catch (const ReadError&) {
    state.ui.MessageBox("Could not load the Tessarin Options from " + state.OptionsFile + ". Using Defaults.",
                        MsgStyle::Exclamation);
    // The whole struct is replaced: a throw at the third item, for example, comes after the first
    // two have been overwritten from the file.
    options = DefaultProgramOptions(state.AppPath, state.BinPath);
  }
}

bool SaveOptions(AppState& state) {
  const ProgramSettings& options = state.ProgramOptions;
  ItemWriter out;
  out.Text(options.TypesFile)
      .Text(options.FtpProgram)
      .Bool(options.fAutoGenerate)
      .Bool(options.fGenerateChildren)
      .Bool(options.fChildrenAsTokens)
      .EndLine();
  // Zero is success here, so the result must not be read as a bool.
  if (WriteWholeFile(state.OptionsFile, out.Contents()) == 0) return true;
  state.ui.MessageBox("Could not save the Tessarin Options into " + state.OptionsFile, MsgStyle::Exclamation);
  return false;
}

}  // namespace tessarin
