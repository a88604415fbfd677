#include "paint/PntIcons.h"

#include <QString>

// Resources of a static library are registered by hand, once.
static void InitPaintIcons() {
    static const bool done = [] {
        Q_INIT_RESOURCE(PaintIcons);
        return true;
    }();
    (void)done;
}

namespace vx::pnt {

QIcon CommandIcon(const char* file, const char* theme) {
    InitPaintIcons();
    const QIcon ours(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(file)));
    return theme ? QIcon::fromTheme(QLatin1String(theme), ours) : ours;
}

}  // namespace vx::pnt
