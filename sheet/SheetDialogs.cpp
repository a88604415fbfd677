/*
 * Builds the property sheet's own row editors: a colour pop-up that runs a local event loop until
 * a choice or dismissal, a font dialog wrapping an embedded QFontDialog, and a file-open dialog
 * that takes a pipe-style filter. Each offers a way back to the default that the caller can tell
 * apart from Cancel. Run returns kAutoColor for Automatic and nothing when dismissed. The font
 * dialog accepts with a cleared record, and BrowseFile returns an empty string. Visible texts come
 * from the string table through LoadStringOr, with the given English fallback.
 */
#include "sheet/SheetDialogs.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QFileDialog>
#include <QFontDialog>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "dialogs/ColorSwatch.h"
#include "platform/QtConv.h"
#include "platform/StringTable.h"

namespace vx::sheet {

namespace {

// String-table ids for the visible texts; each use passes its own fallback text to LoadStringOr.
constexpr int kAutomaticText = 26631;
constexpr int kMoreColoursText = 26691;
constexpr int kDefaultText = 26629;
constexpr int kBrowseFilesText = 26630;
constexpr int kAllFilesText = 26641;

// Formats a colour as decimal red.green.blue, for example 255.0.128; used as a button's object
// name suffix, accessible name and tooltip.
QString ColourName(COLORREF c) {
    return QStringLiteral("%1.%2.%3").arg(vx::GetRValue(c)).arg(vx::GetGValue(c)).arg(vx::GetBValue(c));
}

}  // namespace

CColourPopup::CColourPopup(COLORREF current, const std::array<COLORREF, 16>& custom, QWidget* parent)
    : QFrame(parent, Qt::Popup), current_(current) {
    setObjectName(QStringLiteral("ColourPopup"));
    setAccessibleName(tr("Colours"));
    setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(3);
    auto* automatic = new QPushButton(vx::ToQString(vx::LoadStringOr(kAutomaticText, "Automatic")), this);
    automatic->setObjectName(QStringLiteral("Automatic"));
    automatic->setIcon(ColorSwatchIcon(vx::kAutoColor));
    automatic->setCheckable(true);
    // Checked only when the current value is the automatic colour, so the pop-up shows which entry
    // is in force.
    automatic->setChecked(current == vx::kAutoColor);
    connect(automatic, &QPushButton::clicked, this, [this] { Choose(vx::kAutoColor); });
    layout->addWidget(automatic);

    // Adds one grid of swatch buttons, eight per row: the button at i = 10 goes to row 1, column
    // 2. The generic parameter lets it take both the standard colour list and the vector of custom
    // colours.
    const auto addGrid = [&](auto colours, const QString& prefix) {
        auto* grid = new QGridLayout;
        grid->setSpacing(2);
        int i = 0;
        for (COLORREF c : colours) {
            auto* b = new QToolButton(this);
            b->setObjectName(prefix + ColourName(c));
            b->setAccessibleName(ColourName(c));
            b->setToolTip(ColourName(c));
            b->setIcon(ColorSwatchIcon(c, QSize(16, 16)));
            b->setAutoRaise(true);
            b->setCheckable(true);
            // Every button holding the current colour is checked; clicking any button ends the
            // pop-up through Choose.
            b->setChecked(c == current);
            connect(b, &QToolButton::clicked, this, [this, c] { Choose(c); });
            grid->addWidget(b, i / 8, i % 8);
            ++i;
        }
        layout->addLayout(grid);
    };
    addGrid(vx::kStandardColors, QStringLiteral("Colour "));
    // The page's custom colours (an unset slot is black and is left out).
    std::vector<COLORREF> mine;
    for (COLORREF c : custom)
        if (c != 0) mine.push_back(c);
    if (!mine.empty()) {
        auto* label = new QLabel(tr("Custom colours"), this);
        layout->addWidget(label);
        addGrid(mine, QStringLiteral("Custom "));
    }
    auto* more = new QPushButton(vx::ToQString(vx::LoadStringOr(kMoreColoursText, "More Colors...")), this);
    more->setObjectName(QStringLiteral("MoreColours"));
    connect(more, &QPushButton::clicked, this, &CColourPopup::MoreColours);
    layout->addWidget(more);
}

// Closing hides the pop-up, and hideEvent then emits finished, which ends the loop in Run with
// chosen_ already set.
void CColourPopup::Choose(COLORREF c) {
    chosen_ = c;
    close();
}

void CColourPopup::MoreColours() {
    // kAutoColor is not a real RGB value, so in that case the dialog starts from white.
    const QColor start = current_ == vx::kAutoColor ? Qt::white : vx::ToQColor(current_);
    hide();
    const QColor c = QColorDialog::getColor(start, parentWidget(), tr("Colour"), QColorDialog::DontUseNativeDialog);
    // An invalid colour means the dialog was cancelled; chosen_ then stays empty and Run returns
    // nothing.
    if (c.isValid()) chosen_ = vx::FromQColor(c);
    emit finished();
}

// Any hide reports finished, whether it comes from a choice, a click outside the pop-up or Escape,
// so Run ends whenever the pop-up disappears.
void CColourPopup::hideEvent(QHideEvent* e) {
    QFrame::hideEvent(e);
    emit finished();
}

std::optional<COLORREF> CColourPopup::Run(const QPoint& at) {
    QEventLoop loop;
    // Queued, so quit reaches the loop only once exec() is running; a direct quit before exec()
    // would be lost.
    connect(this, &CColourPopup::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    move(at);
    show();
    loop.exec();
    // Empty unless Choose or the colour dialog set a value.
    return chosen_;
}

CFontRowDialog::CFontRowDialog(const CFontRecord& font, QWidget* parent) : CNSFlexDialog(parent), font_(font) {
    setObjectName(QStringLiteral("FontRowDialog"));
    setWindowTitle(tr("Font"));
    auto* layout = new QVBoxLayout(this);
    // Embedded as a plain child widget with no buttons of its own, so the box below supplies OK,
    // Cancel and Default.
    fonts_ = new QFontDialog(this);
    fonts_->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
    fonts_->setWindowFlags(Qt::Widget);
    // An empty record leaves the font dialog at its own initial font.
    if (!font.IsEmpty()) fonts_->setCurrentFont(vx::ToQFont(font.logFont()));
    layout->addWidget(fonts_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    QPushButton* def = buttons->addButton(vx::ToQString(vx::LoadStringOr(kDefaultText, "&Default")),
                                          QDialogButtonBox::ResetRole);
    def->setObjectName(QStringLiteral("Default"));
    // Default clears the record and still accepts, so the caller can tell it from Cancel, which
    // leaves font_ as it was passed in.
    connect(def, &QPushButton::clicked, this, [this] {
        font_.Clear();
        accept();
    });
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        font_.Set(vx::FromQFont(fonts_->currentFont()));
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

// Pairs the pipe-separated parts as description and pattern: "Text|*.ext|Text2|*.x||" gives "Text
// (*.ext);;Text2 (*.x)". Empty parts are skipped, and a last part without a partner is dropped.
QString QtFilter(const QString& pipeFilter) {
    const QStringList parts = pipeFilter.split(QLatin1Char('|'), Qt::SkipEmptyParts);
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) out << QStringLiteral("%1 (%2)").arg(parts[i], parts[i + 1]);
    return out.join(QStringLiteral(";;"));
}

std::optional<QString> BrowseFile(const QString& current, const QString& filter, QWidget* parent) {
    QFileDialog dialog(parent, vx::ToQString(vx::LoadStringOr(kBrowseFilesText, "Browse Files")));
    dialog.setObjectName(QStringLiteral("BrowseFiles"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(QtFilter(filter.isEmpty()
                                      ? vx::ToQString(vx::LoadStringOr(kAllFilesText, "All Files (*.*)|*.*||"))
                                      : filter));
    if (!current.isEmpty()) dialog.selectFile(current);
    // Set by the Default button, which then rejects the dialog. It is checked before the result so
    // that Default wins over the rejected state; capturing it by reference holds because exec()
    // runs synchronously.
    bool useDefault = false;
    auto* def = new QPushButton(vx::ToQString(vx::LoadStringOr(kDefaultText, "&Default")), &dialog);
    def->setObjectName(QStringLiteral("Default"));
    QObject::connect(def, &QPushButton::clicked, &dialog, [&] {
        useDefault = true;
        dialog.reject();
    });
    // Placed in a new row at the bottom of the dialog's grid layout; if the layout is not a grid,
    // the button is not placed in it.
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout())) grid->addWidget(def, grid->rowCount(), 0);
    const int result = dialog.exec();
    if (useDefault) return QString();
    // Cancel, closing the window, or an accepted dialog with no file selected all give nothing.
    if (result != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().front();
}

}  // namespace vx::sheet
