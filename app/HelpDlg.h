// Help > Vexelwork Help: the user sections of the README (installed with
// the program) in a resizable window; and the lookup of the files the
// program reads at run time (readme.rtf, README.md): the current directory,
// then beside the executable (a build tree), then the installed data
// directory ("<data>/vexelwork/").
#pragma once

#include <QDialog>

class QPushButton;
class QTextBrowser;

// The first of the places above that holds `name`; empty when none does.
QString FindDataFile(const QString& name);

class CHelpDlg : public QDialog {
    Q_OBJECT
public:
    // `readmePath` empty or unreadable: a short note says where the help
    // is installed.
    explicit CHelpDlg(const QString& readmePath, QWidget* parent = nullptr);

    QTextBrowser* textControl() const { return text_; }

    // The README without its developer sections (building, tests, the
    // source layout): the title, the introduction and the user's sections.
    static QString UserSections(const QString& markdown);

private:
    QTextBrowser* text_;
};
