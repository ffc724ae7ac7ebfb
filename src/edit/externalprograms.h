#pragma once

#include <string>
#include <vector>

namespace tessarin {

class AppState;
class ProgramStarter;
struct EarlyExit;

// The editors and previewers of the file types. A type's Editor or Previewer that is
// empty or "none" names no program; otherwise it is the absolute path of a program file, or
// a bare program name looked up on PATH (never in the current folder), started with the
// file's absolute native path as its one argument and left running. A file name that leads
// out of SrcDir is not opened. Every reason for not starting it is shown in a message box.

// Starts the editor of the type named typeName on SrcDir's file fileName.
void RunEditor(AppState& state, ProgramStarter& starter, const std::string& fileName,
               const std::string& typeName);

// Starts the previewer of the type named typeName on the generated file of fileName (the
// source file itself when the type generates nothing).
void RunPreviewer(AppState& state, ProgramStarter& starter, const std::string& fileName,
                  const std::string& typeName);

// Edit: the editor of each selected object in row order (empty names skipped), each
// object's Updated stamped with now whether or not its editor started; the site is marked
// changed. The caller does not need to redraw at once.
void EditCmd(AppState& state, ProgramStarter& starter, const std::vector<std::string>& selection);

// Preview: the previewer of the object named ref, when ref is not empty. No date changes.
void PreviewCmd(AppState& state, ProgramStarter& starter, const std::string& ref);

// The plain words for a program that ended at once with an error.
std::string EarlyExitText(const EarlyExit& exit);

// Shows a message for each started program the starter has found to have ended at once
// with an error; the window calls it until the starter watches no program.
void ReportEarlyExits(AppState& state, ProgramStarter& starter);

}  // namespace tessarin
