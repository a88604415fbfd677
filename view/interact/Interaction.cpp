#include "view/interact/Interaction.h"

#include <QKeyEvent>

namespace vx::interact {

Step CInteraction::Key(const QKeyEvent& e) { return e.key() == Qt::Key_Escape ? Step::kCancel : Step::kPass; }

}  // namespace vx::interact
