// The editor's side of the "Design Download" window, which runs in the
// program vexelwork-download: each design path the program writes (ended
// by a zero byte) is opened as it arrives, one window at a time, and the
// window ends with the editor. A shell stands in for the program here; the
// program itself is tested in vx_download_tests.
#include <gtest/gtest.h>

#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <csignal>

#include "app/DownloadHelper.h"
#include "support/TestSupport.h"
#include "support/WidgetTestSupport.h"

namespace {

QStringList Shell(const QString& script) { return {QStringLiteral("-c"), script}; }

}  // namespace

TEST(DownloadHelper, OpensEveryDesignTheProgramReportsAsItArrives) {
    // A path cut between two writes arrives whole; names keep their spaces.
    CDownloadHelper helper(QStringLiteral("/bin/sh"),
                           Shell(QStringLiteral("printf '/tmp/one.vxw\\000/tmp/two words.vxw\\000/tmp/thr'; sleep 0.3; "
                                                "printf 'ee.vxw\\000'")));
    std::vector<QString> opened;
    QSignalSpy closed(&helper, &CDownloadHelper::closed);
    ASSERT_TRUE(helper.Open(nullptr, [&](const QString& path) { opened.push_back(path); }));
    EXPECT_TRUE(helper.IsOpen());
    // One window at a time.
    EXPECT_FALSE(helper.Open(nullptr, [&](const QString&) { ADD_FAILURE() << "a second window"; }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !closed.isEmpty(); }, 20000));
    EXPECT_FALSE(helper.IsOpen());
    EXPECT_EQ(opened, (std::vector<QString>{"/tmp/one.vxw", "/tmp/two words.vxw", "/tmp/three.vxw"}));
    // Closed, it opens again.
    opened.clear();
    closed.clear();
    ASSERT_TRUE(helper.Open(nullptr, [&](const QString& path) { opened.push_back(path); }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !closed.isEmpty(); }, 20000));
    EXPECT_EQ(opened.size(), 3u);
}

TEST(DownloadHelper, TheWindowClosesWithTheEditor) {
    const std::string pidFile = vxtest::TempDir() + "/pid";
    pid_t pid = 0;
    {
        CDownloadHelper helper(QStringLiteral("/bin/sh"),
                               Shell(QStringLiteral("echo $$ > '%1'; exec sleep 60").arg(QString::fromStdString(pidFile))));
        ASSERT_TRUE(helper.Open(nullptr, nullptr));
        ASSERT_TRUE(QTest::qWaitFor([&] { return QFile(QString::fromStdString(pidFile)).size() > 1; }, 20000));
        const std::vector<uint8_t> text = vxtest::ReadAll(pidFile);
        pid = pid_t(QByteArray(reinterpret_cast<const char*>(text.data()), qsizetype(text.size())).trimmed().toInt());
        ASSERT_GT(pid, 0);
        EXPECT_EQ(::kill(pid, 0), 0);
    }
    // Ended and reaped: no such process any more.
    EXPECT_NE(::kill(pid, 0), 0);
}

TEST(DownloadHelper, AProgramThatCannotStartSaysSo) {
    CDownloadHelper helper(QStringLiteral("/nonexistent/vexelwork-download"));
    vxtest::AnswerNext(QMessageBox::Ok);
    EXPECT_FALSE(helper.Open(nullptr, nullptr));
    EXPECT_FALSE(helper.IsOpen());
    EXPECT_TRUE(vxtest::LastAskedText().contains("could not be opened")) << vxtest::LastAskedText().toStdString();
}
