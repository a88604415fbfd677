// The pictures of the editing and painting commands: the desktop theme's
// icon where the theme has a standard one (cut, copy, paste, undo, redo,
// zoom), otherwise our own drawing from the resources. The main window's
// tool bar takes its editing icons from here too.
#pragma once

#include <QIcon>

namespace vx::pnt {

// `file` names one of our drawings (":/icons/<file>.svg"); `theme`, when
// given, the desktop's standard icon tried first.
QIcon CommandIcon(const char* file, const char* theme = nullptr);

}  // namespace vx::pnt
