/*
 * Builds the Window menu's list of open subwindows each time the menu is about to show, and
 * activates the one the user picks. Rebuild drops the previous entries, adds one shared separator
 * on first use, then one checkable action per subwindow up to kListed, plus a chooser entry beyond
 * that. ChooseMore asks through the static chooseHook when it is set, else through a list dialog
 * of captions. Both paths check that the chosen subwindow is still in the area before activating
 * it.
 */
#include "app/WindowMenu.h"

#include <QAction>
#include <QInputDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>

CWindowMenu::CWindowMenu(QMenu* menu, QMdiArea* area, QObject* parent)
    : QObject(parent), menu_(menu), area_(area) {
    connect(menu_, &QMenu::aboutToShow, this, &CWindowMenu::Rebuild);
}

CWindowMenu::ChooseFn& CWindowMenu::chooseHook() {
    // Empty until set, in which case ChooseMore falls back to its own dialog.
    static ChooseFn hook;
    return hook;
}

QString CWindowMenu::Caption(const QMdiSubWindow* sub) {
    QString caption = sub->windowTitle();
    // The title's "[*]" placeholder becomes "*" when modified and vanishes otherwise, e.g.
    // "Plan[*]" shows as "Plan*".
    caption.replace(QLatin1String("[*]"), sub->isWindowModified() ? QStringLiteral("*") : QString());
    return caption;
}

void CWindowMenu::Rebuild() {
    for (QAction* a : entries_) {
        menu_->removeAction(a);
        // deleteLater defers freeing the action to the event loop instead of deleting it at once.
        a->deleteLater();
    }
    entries_.clear();
    const QList<QMdiSubWindow*> windows = area_->subWindowList();
    // The separator is made once and reused; it is hidden while no window is open.
    if (!separator_) separator_ = menu_->addSeparator();
    separator_->setVisible(!windows.isEmpty());
    QMdiSubWindow* active = area_->activeSubWindow();
    for (int i = 0; i < windows.size() && i < kListed; ++i) {
        QMdiSubWindow* sub = windows[i];
        // A '&' in a caption is shown, not taken as a mnemonic.
        QString caption = Caption(sub);
        caption.replace(QLatin1Char('&'), QLatin1String("&&"));
        // Numbering starts at 1, e.g. the third window reads "&3 Plan" with 3 as its mnemonic.
        QAction* a = menu_->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(caption));
        a->setCheckable(true);
        a->setChecked(sub == active);
        a->setStatusTip(tr("Activate this window"));
        // The subwindow may have closed since the menu was built, so it is looked up again before
        // activation.
        connect(a, &QAction::triggered, area_, [this, sub] {
            if (area_->subWindowList().contains(sub)) area_->setActiveSubWindow(sub);
        });
        entries_ << a;
    }
    if (windows.size() > kListed) {
        QAction* more = menu_->addAction(tr("&More Windows..."));
        more->setStatusTip(tr("List all open windows"));
        connect(more, &QAction::triggered, this, &CWindowMenu::ChooseMore);
        entries_ << more;
    }
}

void CWindowMenu::ChooseMore() {
    const QList<QMdiSubWindow*> windows = area_->subWindowList();
    QMdiSubWindow* chosen = nullptr;
    if (chooseHook()) {
        chosen = chooseHook()(area_->window(), windows);
    } else {
        QStringList names;
        for (const QMdiSubWindow* sub : windows) names << Caption(sub);
        // indexOf gives -1 when no window is active, so the first name is preselected.
        const int current = std::max(0, int(windows.indexOf(area_->activeSubWindow())));
        QInputDialog dlg(area_->window());
        dlg.setWindowTitle(tr("Select Window"));
        dlg.setLabelText(tr("&Select Window:"));
        dlg.setComboBoxItems(names);
        dlg.setOption(QInputDialog::UseListViewForComboBoxItems);
        dlg.setTextValue(names.value(current));
        if (dlg.exec() == QDialog::Accepted) {
            // Names are matched by caption, so of two windows with the same caption the first is
            // taken.
            const int i = int(names.indexOf(dlg.textValue()));
            if (i >= 0) chosen = windows[i];
        }
    }
    // Whatever the hook returns is accepted only if it is one of the listed windows.
    if (chosen && windows.contains(chosen)) area_->setActiveSubWindow(chosen);
}
