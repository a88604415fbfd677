// The programs Vexelwork is made of, and how one finds another:
//   vexelwork           the launcher: the command line that needs no
//                       drawing (app/main.cpp); everything else it hands
//                       to the editor program
//   vexelwork-editor    the editor, image export and publish
//                       (app/EditorMain.cpp)
//   vexelwork-download  the "Design Download" window, the only program
//                       with the web engine (app/DownloadMain.cpp)
// In a build tree they lie side by side; installed, the launcher is in
// bin and the other two in libexec/vexelwork.
#pragma once

#include <string>

namespace vx {

// The folder of the running program (its executable with links resolved);
// empty when the system does not say.
std::string ProgramDir();

// The path of Vexelwork's program `name`: beside the running program, else
// in the installed helper folder (libexec/vexelwork, found from bin).
// Empty when neither holds an executable of that name.
std::string FindProgram(const std::string& name);

}  // namespace vx
