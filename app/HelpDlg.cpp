/*
 * Finds the program's data files and shows the README's user sections. FindDataFile takes the
 * first place that holds the name: the current directory, then the executable's folder, then the
 * installed data location. UserSections drops the developer sections from the markdown. The dialog
 * shows what remains, or a short note when the file cannot be read.
 */
#include "app/HelpDlg.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QStandardPaths>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {

// README sections for developers, left out of the help.
const char* const kDeveloperSections[] = {"Two commands", "Installing", "Other commands", "Layout"};

// Largest README read.
constexpr qint64 kMaxReadme = 1 << 20;

}  // namespace

QString FindDataFile(const QString& name) {
    const QString local[] = {QDir::currentPath(), QCoreApplication::applicationDirPath()};
    for (const QString& dir : local) {
        const QString path = QDir(dir).filePath(name);
        // A match must be a regular file; a folder with that name is passed over.
        if (!dir.isEmpty() && QFileInfo(path).isFile()) return path;
    }
    return QStandardPaths::locate(QStandardPaths::GenericDataLocation, QStringLiteral("vexelwork/") + name);
}

QString CHelpDlg::UserSections(const QString& markdown) {
    QStringList kept;
    bool keep = true;
    bool inCode = false;
    for (const QString& line : markdown.split(QLatin1Char('\n'))) {
        // Fence lines flip inCode, so a line starting with "## " inside a code block is never
        // taken for a heading.
        if (line.startsWith(QLatin1String("```"))) inCode = !inCode;
        if (!inCode && line.startsWith(QLatin1String("## "))) {
            const QString title = line.mid(3).trimmed();
            // Each heading starts a new section, which is kept unless its title is a developer
            // section; text before the first heading is always kept. Example: sections Usage,
            // Installing and Tips keep Usage and Tips.
            keep = true;
            for (const char* dev : kDeveloperSections)
                if (title == QLatin1String(dev)) keep = false;
        }
        if (keep) kept << line;
    }
    return kept.join(QLatin1Char('\n'));
}

CHelpDlg::CHelpDlg(const QString& readmePath, QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("Vexelwork Help"));
    setSizeGripEnabled(true);
    text_ = new QTextBrowser(this);
    text_->setObjectName(QStringLiteral("help"));
    text_->setAccessibleName(tr("Help text"));
    text_->setOpenExternalLinks(true);
    QFile f(readmePath);
    // Only the first megabyte is read and shown.
    if (!readmePath.isEmpty() && f.open(QIODevice::ReadOnly)) {
        text_->setMarkdown(UserSections(QString::fromUtf8(f.read(kMaxReadme))));
    } else {
        text_->setPlainText(tr("The help text (README.md) was not found. It is installed with the program, in "
                               "the folder \"vexelwork\" of the data directory (for example "
                               "/usr/local/share/vexelwork)."));
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setAccessibleName(tr("Close"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text_, 1);
    layout->addWidget(buttons);
    resize(720, 560);
}
