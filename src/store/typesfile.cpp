/*
 * Loads the file types from a text file into the type table and writes them back. WriteObj and
 * ReadObj are two halves of one format and must handle the items in the same order. Loading also
 * settles each type's icon, which may change the type itself. Saving may move the file to the
 * user's settings folder, and the program options are then updated to name the new place.
 */
#include "store/typesfile.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "platform/atomicfile.h"
#include "platform/filebytes.h"
#include "store/bmpfile.h"
#include "store/optionsfile.h"

namespace tessarin {
namespace {

constexpr const char* kDefaultIcon = "default.bmp";

// Finds the type's icon in AppPath; false when even "default.bmp" is not a picture.
bool LoadIcon(AppState& state, TypeObj& type) {
  // Runs twice at most: first with the type's own icon, then with the default one. The fallback
  // replaces IconFile in the type, so a later save writes the default name.
  for (;;) {
    const std::string path = state.AppPath + "/" + type.IconFile;
    if (IsBmpFile(path)) {
      type.Icon = path;
      return true;
    }
    state.ui.MessageBox("Could not load image " + path, MsgStyle::Exclamation);
    if (type.IconFile == kDefaultIcon) return false;
    type.IconFile = kDefaultIcon;
  }
}

bool Exists(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0;
}

}  // namespace

void WriteObj(const TypeObj& type, ItemWriter& out) {
  // The attribute count comes before AttribExpr on the type line, and the pairs follow on lines of
  // their own. ReadObj relies on this order.
  out.Text(type.Name)
      .Text(type.Extension)
      .Text(type.Editor)
      .Text(type.Previewer)
      .Text(type.GenerateExt)
      .Text(type.Generator)
      .Bool(type.fBinary)
      .Bool(type.fInclude)
      .Bool(type.fInstall)
      .Text(type.IconFile)
      .Integer(type.NoOfAttribs())
      .Text(type.AttribExpr)
      .EndLine();
  for (int i = 1; i <= type.NoOfAttribs(); ++i)
    out.Text(type.GetAttrib(i)).Text(type.GetAttribValue(i)).EndLine();
}

void ReadObj(TypeObj& type, ItemReader& in) {
  type.Name = in.ReadText();
  type.Extension = in.ReadText();
  type.Editor = in.ReadText();
  type.Previewer = in.ReadText();
  type.GenerateExt = in.ReadText();
  type.Generator = in.ReadText();
  type.fBinary = in.ReadBool();
  type.fInclude = in.ReadBool();
  type.fInstall = in.ReadBool();
  type.IconFile = in.ReadText();
  const long long count = in.ReadInteger();
  type.AttribExpr = in.ReadText();
  if (type.Name.empty()) type.Name = "ERROR";
  // With a count of zero or less no attribute lines are expected, and the next item belongs to the
  // next type.
  if (count <= 0) return;
  // The room is only a hint: a damaged count must not reserve memory the file cannot fill.
  type.InitAttribs(static_cast<int>(std::min<long long>(count, 64)));
  for (long long i = 0; i < count; ++i) {
    // The name is read into a variable first because C++ does not fix the order in which call
    // arguments are evaluated; two reads inside the call could swap name and value.
    std::string name = in.ReadText();
    type.AddAttrib(name, in.ReadText());
  }
}

TypesLoad LoadTypes(AppState& state) {
  TypeList& table = state.TypeTable;
  const std::string& path = state.ProgramOptions.TypesFile;
  // Cleared before the file is looked at, so a failed load never leaves the previous types in
  // place.
  table.Clear();
  if (!Exists(path)) {
    state.ui.MessageBox("The type definition file is missing: " + path + ". No types have been loaded.",
                        MsgStyle::Exclamation);
    return TypesLoad::Missing;
  }
  try {
    std::string contents;
    // Thrown so that a file which exists but cannot be read takes the same way out as a damaged
    // one.
    if (!ReadWholeFile(path, contents)) throw ReadError("cannot open the file");
    ItemReader in(std::move(contents));
    while (!in.AtEnd()) {
      // The type is filled in place inside the table. A read error therefore leaves a half-read
      // type there, which the handler removes by clearing the whole table.
      TypeObj& type = table.Append();
      ReadObj(type, in);
      if (!LoadIcon(state, type)) return TypesLoad::Stopped;
    }
  } catch (const ReadError&) {
    table.Clear();
    state.ui.MessageBox(
        "An error occured trying to load the type definitions from " + path +
            ". No Types have been loaded. To load the default types, re-install the file and re-start.",
        MsgStyle::Exclamation);
    return TypesLoad::Damaged;
  }
  return TypesLoad::Loaded;
}

std::string TypesText(const TypeList& table) {
  ItemWriter out;
  for (int i = 1; i <= table.NoOfTypes(); ++i) WriteObj(table.Item(i), out);
  return out.TakeContents();
}

namespace {

// An installation's own types file is not the user's to change: once the user changes the
// types they go to the settings folder that holds the options file, which then names them.
std::string TypesFileToWrite(const AppState& state) {
  // Moves the file only when it lies directly in the installation's folder and the options file
  // lies elsewhere. With AppPath /usr/share/tessarin and options in /home/u/.config/tessarin,
  // /usr/share/tessarin/types.dat becomes /home/u/.config/tessarin/types.dat. A types file the
  // user keeps in another folder stays where it is.
  const std::string& types = state.ProgramOptions.TypesFile;
  if (state.AppPath == state.BinPath || state.OptionsFile.empty()) return types;
  const std::filesystem::path appPath = std::filesystem::path(state.AppPath).lexically_normal();
  const std::filesystem::path settings =
      std::filesystem::path(state.OptionsFile).parent_path().lexically_normal();
  const std::filesystem::path typesDir = std::filesystem::path(types).parent_path().lexically_normal();
  if (settings == appPath || typesDir != appPath) return types;
  return (settings / std::filesystem::path(types).filename()).string();
}

}  // namespace

bool SaveTypes(AppState& state) {
  const std::string path = TypesFileToWrite(state);
  if (WriteWholeFile(path, TypesText(state.TypeTable)) == 0) {
    // The options are changed only after the write succeeded, so they are not pointed at a new
    // file that could not be written.
    if (path != state.ProgramOptions.TypesFile) {
      state.ProgramOptions.TypesFile = path;
      SaveOptions(state);
    }
    return true;
  }
  state.ui.MessageBox(
      "An error occured writing the type definition file: " + path + ". The types may not have been saved.",
      MsgStyle::Exclamation);
  return false;
}

}  // namespace tessarin
