// The list of open design windows at the end of the Window menu: "&1
// caption" to "&9 caption" in the document area's order, the active one
// checked, then "More Windows..." when there are more. It is rebuilt each
// time the menu opens; choosing an entry activates that window.
#pragma once

#include <QObject>
#include <QList>
#include <functional>

class QAction;
class QMdiArea;
class QMdiSubWindow;
class QMenu;

class CWindowMenu : public QObject {
    Q_OBJECT
public:
    static constexpr int kListed = 9;

    CWindowMenu(QMenu* menu, QMdiArea* area, QObject* parent = nullptr);
    // Puts the current windows into the menu.
    void Rebuild();
    // The entries made by the last Rebuild (the windows, then "More").
    const QList<QAction*>& entries() const { return entries_; }
    // A window's caption as the list shows it ("*" when modified).
    static QString Caption(const QMdiSubWindow* sub);
    // "More Windows...": asks for a window by name; tests replace it.
    using ChooseFn = std::function<QMdiSubWindow*(QWidget* parent, const QList<QMdiSubWindow*>& windows)>;
    static ChooseFn& chooseHook();

private:
    void ChooseMore();

    QMenu* menu_;
    QMdiArea* area_;
    QAction* separator_ = nullptr;
    QList<QAction*> entries_;
};
