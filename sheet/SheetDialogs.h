// The row dialogs of the property sheet that are its own: the colour
// pop-up, the font dialog and the file dialog, each with a way back to the
// default value.
#pragma once

#include <QFrame>
#include <QString>
#include <array>
#include <optional>

#include "dialogs/NSFlexDialog.h"
#include "model/FontRecord.h"
#include "platform/Color.h"

class QFontDialog;

namespace vx::sheet {

// A pop-up of colour buttons: "Automatic", the standard colours, the page's
// custom colours and "More Colors...". Run() shows it at a screen position
// and returns the chosen colour (-1 for "Automatic"), nothing when it was
// closed without a choice.
class CColourPopup : public QFrame {
    Q_OBJECT
public:
    CColourPopup(COLORREF current, const std::array<COLORREF, 16>& custom, QWidget* parent);
    std::optional<COLORREF> Run(const QPoint& at);

signals:
    void finished();

protected:
    void hideEvent(QHideEvent* e) override;

private:
    void Choose(COLORREF c);
    void MoreColours();

    COLORREF current_;
    std::optional<COLORREF> chosen_;
};

// The font dialog with "&Default" (an empty font record: the page's font).
class CFontRowDialog : public CNSFlexDialog {
    Q_OBJECT
public:
    CFontRowDialog(const CFontRecord& font, QWidget* parent);
    // OK: the chosen font; "&Default": the empty record.
    const CFontRecord& font() const { return font_; }
    QFontDialog* fontWidget() const { return fonts_; }

private:
    QFontDialog* fonts_;
    CFontRecord font_;
};

// "Browse Files": a file-open dialog with "&Default" (an empty name). Returns
// the chosen path, an empty text for "&Default", nothing for Cancel. The
// path keeps its case.
std::optional<QString> BrowseFile(const QString& current, const QString& filter, QWidget* parent);
// Turns a filter of the form "Text|*.ext|Text2|*.x||" into Qt's form.
QString QtFilter(const QString& pipeFilter);

}  // namespace vx::sheet
