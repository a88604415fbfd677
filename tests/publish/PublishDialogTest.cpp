// Publish > Server... driven offscreen against loopback servers: what OK
// sends, that a failure is shown and keeps the dialog open, that unsaved
// changes are saved first, that Cancel stops a running upload.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include "net/ExchangeSettings.h"
#include "platform/Settings.h"
#include "publish/PublishAnimation.h"
#include "publish/PublishDlg.h"
#include "support/NetServers.h"
#include "support/TestSupport.h"
#include "support/WidgetTestSupport.h"

namespace {

// The active design as the application would report it.
class FakePublishHost : public CPublishHost {
public:
    // Returns design as it stands, and nullopt when the test has cleared it.
    std::optional<vx::net::DesignInfo> ActiveDesign() const override { return design; }
    bool ActiveDesignModified() const override { return modified; }
    // Writes the file from design's current fields, so changes made in the test (such as a new
    // title) reach the file. It counts the call, clears modified and always reports success. It
    // needs design to be set.
    bool SaveActiveDesign() override {
        ++saves;
        vxtest::WriteDesign(design->path, design->title, design->description);
        modified = false;
        return true;
    }
    // Plays the part of File > Open. With opens empty, design is left as it was, as after a
    // cancelled dialog.
    void OpenDesign() override {
        if (opens) design = *opens;
    }

    std::optional<vx::net::DesignInfo> design;
    // What File > Open opens; none: the user cancelled.
    std::optional<vx::net::DesignInfo> opens;
    bool modified = false;
    int saves = 0;
};

// Every test gets a fresh application settings store, and TearDown removes it again. The
// description holds &, =, %, +, a newline and a non-ASCII letter, to check how the form fields are
// encoded.
class PublishDialog : public ::testing::Test {
protected:
    void SetUp() override {
        vx::SettingsStore::SetApp(std::make_unique<vx::SettingsStore>(vxtest::TempDir() + "/s.conf"));
        root_ = vxtest::TempDir();
        path_ = vxtest::TempDir() + "/Two words.vxw";
        vxtest::WriteDesign(path_, "Shop", "Orders & = % + \nfor \xC3\x84rger");
        host_.design = vx::net::DesignInfo{path_, "Shop", "Orders & = % + \nfor \xC3\x84rger"};
    }
    void TearDown() override { vx::SettingsStore::SetApp(nullptr); }

    std::string root_, path_;
    FakePublishHost host_;
};

}  // namespace

// One project and three categories. The third, "Miscellaneous Designs", is selected at the start.
// The path field takes 4096 characters.
TEST_F(PublishDialog, OpensWithTheActiveDesignAndTheCategories) {
    CPublishDlg dlg(&host_);
    dlg.Prepare();
    EXPECT_EQ(dlg.windowTitle(), "Publish to Server");
    EXPECT_EQ(dlg.designEdit()->text().toStdString(), path_);
    EXPECT_EQ(dlg.designEdit()->maxLength(), 4096) << "the platform's longest path";
    ASSERT_EQ(dlg.projectCombo()->count(), 1);
    EXPECT_EQ(dlg.projectCombo()->currentText(), "Public submission");
    ASSERT_EQ(dlg.categoryCombo()->count(), 3);
    EXPECT_EQ(dlg.categoryCombo()->itemText(0), "Design Patterns");
    EXPECT_EQ(dlg.categoryCombo()->itemText(1), "Architecture Patterns");
    EXPECT_EQ(dlg.categoryCombo()->currentText(), "Miscellaneous Designs");
    EXPECT_FALSE(dlg.animation()->playing());
}

TEST_F(PublishDialog, OkUploadsThenPostsAndCloses) {
    vxtest::FtpServer ftp(root_, "sketcher", "lanternwick");
    vxtest::FormServer web;
    ASSERT_TRUE(ftp.ok() && web.ok()) << ftp.error() << web.error();
    vxtest::PointExchangeAt(vx::SettingsStore::App(), ftp, web, 5, "");
    CPublishDlg dlg(&host_);
    dlg.Prepare();
    dlg.show();
    // Index 1 is "Architecture Patterns", which is sent below as FORUM_ID 3.
    dlg.categoryCombo()->setCurrentIndex(1);
    // The member name is typed once and remembered.
    QTest::keyClicks(dlg.memberEdit(), "Anna Maria");
    QTest::mouseClick(dlg.okButton(), Qt::LeftButton);
    // While the upload runs, the dialog reports publishing, the animation plays and OK is
    // disabled.
    EXPECT_TRUE(dlg.publishing());
    EXPECT_TRUE(dlg.animation()->playing());
    EXPECT_FALSE(dlg.okButton()->isEnabled());
    // If the wait times out, the status label's text is printed to show where the dialog stopped.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dlg.isVisible(); }, 30000)) << dlg.statusLabel()->text().toStdString();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_FALSE(dlg.animation()->playing());
    EXPECT_EQ(vxtest::ReadAll(root_ + "/Two words.vxw"), vxtest::ReadAll(path_));
    const auto records = web.Records();
    ASSERT_EQ(records.size(), 1u);
    const QJsonObject f = records[0]["fields"].toObject();
    EXPECT_EQ(f["FORUM_ID"].toString(), "3");
    EXPECT_EQ(f["D_FILE"].toString(), "Two words.vxw");
    EXPECT_EQ(f["D_AUTH"].toString(), "Anna Maria");
    EXPECT_EQ(f["D_NAME"].toString(), "Shop");
    // The newline becomes a space, so "+ \nfor" arrives as "+  for" with two spaces.
    EXPECT_EQ(f["D_DESC"].toString(), QString::fromUtf8("Orders & = % +  for \xC3\x84rger"));
    EXPECT_EQ(vx::net::ReadExchangeSettings(vx::SettingsStore::App()).memberName, "Anna Maria");
    // A new dialog reads the member name back from the settings.
    CPublishDlg again(&host_);
    again.Prepare();
    EXPECT_EQ(again.memberEdit()->text(), "Anna Maria");
}

// The FTP server expects a different password, so the login fails. The message box is answered Ok,
// and the wait on PendingAnswers returning 0 means the box was shown.
TEST_F(PublishDialog, FailureIsShownAndTheDialogStaysOpen) {
    vxtest::FtpServer ftp(root_, "sketcher", "not the service's password");
    vxtest::FormServer web;
    ASSERT_TRUE(ftp.ok() && web.ok()) << ftp.error() << web.error();
    vxtest::PointExchangeAt(vx::SettingsStore::App(), ftp, web);
    CPublishDlg dlg(&host_);
    dlg.Prepare();
    dlg.show();
    vxtest::AnswerNext(QMessageBox::Ok);
    QTest::mouseClick(dlg.okButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([] { return vxtest::PendingAnswers() == 0; }, 30000));
    EXPECT_TRUE(vxtest::LastAskedText().contains("refused the login")) << vxtest::LastAskedText().toStdString();
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_FALSE(dlg.publishing());
    EXPECT_TRUE(dlg.okButton()->isEnabled());
    // No post is made after a failed upload.
    EXPECT_TRUE(web.Records().empty());
}

// OK is clicked three times: with an empty field (a message, no publishing), with unsaved changes
// answered Cancel (no save), and answered Yes (one save, then publishing).
TEST_F(PublishDialog, UnsavedDesignIsSavedOrNotPublished) {
    vxtest::FtpServer ftp(root_, "sketcher", "lanternwick");
    vxtest::FormServer web;
    ASSERT_TRUE(ftp.ok() && web.ok()) << ftp.error() << web.error();
    vxtest::PointExchangeAt(vx::SettingsStore::App(), ftp, web);
    CPublishDlg dlg(&host_);
    dlg.Prepare();
    dlg.show();
    // No file yet: nothing is sent.
    dlg.designEdit()->clear();
    vxtest::AnswerNext(QMessageBox::Ok);
    QTest::mouseClick(dlg.okButton(), Qt::LeftButton);
    EXPECT_EQ(vxtest::LastAskedText(), "The design must be saved before it can be published.");
    EXPECT_FALSE(dlg.publishing());
    // Unsaved changes: Cancel sends nothing, Yes saves first.
    dlg.SetDesignPath(QString::fromStdString(path_));
    host_.modified = true;
    vxtest::AnswerNext(QMessageBox::Cancel);
    QTest::mouseClick(dlg.okButton(), Qt::LeftButton);
    EXPECT_TRUE(vxtest::LastAskedText().contains("not saved"));
    EXPECT_FALSE(dlg.publishing());
    EXPECT_EQ(host_.saves, 0);
    // The title changes before Yes, so the post must carry the title as it was saved.
    host_.design->title = "Shop 2";
    vxtest::AnswerNext(QMessageBox::Yes);
    QTest::mouseClick(dlg.okButton(), Qt::LeftButton);
    EXPECT_EQ(host_.saves, 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dlg.isVisible(); }, 30000)) << dlg.statusLabel()->text().toStdString();
    ASSERT_EQ(web.Records().size(), 1u);
    EXPECT_EQ(web.Records()[0]["fields"].toObject()["D_NAME"].toString(), "Shop 2");
    // The refused attempts left nothing behind, and only one file is on the server.
    EXPECT_TRUE(vxtest::FolderEntries(root_) == std::vector<std::string>{"Two words.vxw"});
}

TEST_F(PublishDialog, CancelStopsTheUploadAndKeepsTheDialog) {
    // A large file on a throttled server.
    vxtest::WriteAll(path_, std::vector<uint8_t>(24 << 20, 0x5A));
    vxtest::FtpServer ftp(root_, "sketcher", "lanternwick", 1 << 20);
    vxtest::FormServer web;
    ASSERT_TRUE(ftp.ok() && web.ok()) << ftp.error() << web.error();
    vxtest::PointExchangeAt(vx::SettingsStore::App(), ftp, web);
    CPublishDlg dlg(&host_);
    // The file is no design; this dialog takes the active design's texts.
    dlg.Prepare();
    dlg.show();
    QTest::mouseClick(dlg.okButton(), Qt::LeftButton);
    // The wait also ends if publishing stops early, and the next assert then reports the status
    // text instead of waiting for the full timeout.
    ASSERT_TRUE(QTest::qWaitFor([&] { return dlg.progressBar()->value() >= 3 || !dlg.publishing(); }, 30000));
    ASSERT_TRUE(dlg.publishing()) << dlg.statusLabel()->text().toStdString();
    // The first Cancel stops the upload but keeps the dialog open. No partial file is left on the
    // server and no post is made.
    QTest::mouseClick(dlg.cancelButton(), Qt::LeftButton);
    EXPECT_TRUE(dlg.isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dlg.publishing(); }, 15000));
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_TRUE(dlg.statusLabel()->text().contains("cancelled"));
    EXPECT_FALSE(dlg.animation()->playing());
    EXPECT_TRUE(web.Records().empty());
    EXPECT_TRUE(vxtest::FolderEntries(root_).empty());
    // A second Cancel closes it.
    QTest::mouseClick(dlg.cancelButton(), Qt::LeftButton);
    EXPECT_FALSE(dlg.isVisible());
}

TEST_F(PublishDialog, CancelDuringThePostSaysTheDesignIsOnTheServer) {
    vxtest::FtpServer ftp(root_, "sketcher", "lanternwick");
    vxtest::FormServer web;
    // SilentServer accepts the post and never answers, which keeps the dialog in its "Telling"
    // step.
    vxtest::SilentServer silent;
    ASSERT_TRUE(ftp.ok() && web.ok() && silent.ok()) << ftp.error() << web.error() << silent.error();
    vxtest::PointExchangeAt(vx::SettingsStore::App(), ftp, web, 30);
    // The exchange service takes the post and never answers.
    auto e = vx::net::ReadExchangeSettings(vx::SettingsStore::App());
    e.webAddress = "http://" + silent.hostPort();
    vx::net::WriteExchangeSettings(vx::SettingsStore::App(), e);
    CPublishDlg dlg(&host_);
    dlg.Prepare();
    dlg.show();
    QTest::mouseClick(dlg.okButton(), Qt::LeftButton);
    // A status starting with "Telling" means the upload has finished and the post is under way.
    ASSERT_TRUE(QTest::qWaitFor([&] { return dlg.statusLabel()->text().startsWith("Telling"); }, 30000))
        << dlg.statusLabel()->text().toStdString();
    QTest::mouseClick(dlg.cancelButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dlg.publishing(); }, 15000));
    // After a cancel in this step, the message says the file is on the server although the service
    // was not told about it.
    EXPECT_EQ(dlg.statusLabel()->text(),
              "Publishing was cancelled after the upload: Two words.vxw is on the server, but the exchange service "
              "was not told about it.");
    EXPECT_EQ(vxtest::ReadAll(root_ + "/Two words.vxw"), vxtest::ReadAll(path_));
}

TEST_F(PublishDialog, TheDesignFieldIsNeverCutShortOrOverwrittenByACancelledOpen) {
    CPublishDlg dlg(&host_);
    dlg.Prepare();
    // A long path (Linux allows 4096) is kept whole.
    const QString deep = QStringLiteral("/tmp/") + QString(300, QLatin1Char('d')) + QStringLiteral("/plan.vxw");
    dlg.SetDesignPath(deep);
    EXPECT_EQ(dlg.designEdit()->text(), deep);
    // One longer than any path is refused with a message, not cut.
    vxtest::AnswerNext(QMessageBox::Ok);
    // A path of 5001 characters is over the limit. It is refused with a message and the field is
    // left empty, not cut short.
    dlg.SetDesignPath(QStringLiteral("/") + QString(5000, QLatin1Char('x')));
    EXPECT_TRUE(vxtest::LastAskedText().contains("longer than")) << vxtest::LastAskedText().toStdString();
    EXPECT_TRUE(dlg.designEdit()->text().isEmpty());
    // "File..." cancelled: the typed path stays.
    dlg.designEdit()->setText("/somewhere/else.vxw");
    // With host_.opens empty, OpenDesign changes nothing, so the typed path must stay.
    QTest::mouseClick(dlg.findChild<QPushButton*>("file"), Qt::LeftButton);
    EXPECT_EQ(dlg.designEdit()->text(), "/somewhere/else.vxw");
    // A design opened: the field shows it.
    host_.opens = vx::net::DesignInfo{"/opened/now.vxw", "Now", ""};
    QTest::mouseClick(dlg.findChild<QPushButton*>("file"), Qt::LeftButton);
    EXPECT_EQ(dlg.designEdit()->text(), "/opened/now.vxw");
}
