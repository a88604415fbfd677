// The "About Vexelwork" box: the version and an OK button over the text of
// "readme.rtf" (a short text of our own when it cannot be read). It is
// resizable; the text fills the window.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QTextEdit;

class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    CAboutDlg(const QString& documentPath, QWidget* parent = nullptr);

    QTextEdit* textControl() const { return text_; }
    QPushButton* okButton() const { return ok_; }
    QLabel* versionLabel() const { return version_; }
    // "Version 0.1.0": the version of `vexelwork --version`.
    static QString VersionText();

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    QTextEdit* text_;
    QPushButton* ok_;
    QLabel* version_;
};
