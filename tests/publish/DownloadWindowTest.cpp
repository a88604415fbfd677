// "Design Download" offscreen against a local forum: the start page is
// asked for with the post data and header, a followed link to a design
// downloads it and opens it, and the browser follows the window's size.
#include <gtest/gtest.h>

#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>

#include "model/HyperOleDoc.h"
#include "net/ExchangeSettings.h"
#include "platform/Settings.h"
#include "publish/DownloadDlg.h"
#include "support/NetServers.h"
#include "support/TestSupport.h"

namespace {

class DownloadWindow : public ::testing::Test {
protected:
    void SetUp() override {
        vx::SettingsStore::SetApp(std::make_unique<vx::SettingsStore>(vxtest::TempDir() + "/s.conf"));
        site_ = vxtest::TempDir();
        vxtest::WriteText(site_ + "/home.asp",
                          "<html><body><h1>Forum</h1>"
                          "<a id='design' href='/files/Shared%20shop.vxw'>Shared shop</a>"
                          "<a id='other' href='/files/icons.zip'>Icons</a></body></html>");
        QDir().mkpath(QString::fromStdString(site_ + "/files"));
        vxtest::WriteDesign(site_ + "/files/Shared shop.vxw", "Shared shop", "From the forum");
        vxtest::WriteText(site_ + "/files/icons.zip", "PK not really a zip");
    }
    void TearDown() override {
        vx::SettingsStore::SetApp(nullptr);
        CDownloadDlg::askSavePathHook() = nullptr;
    }
    std::string site_;
};

}  // namespace

TEST_F(DownloadWindow, FollowsALinkDownloadsTheDesignAndOpensIt) {
    vxtest::FormServer web(404, site_);
    ASSERT_TRUE(web.ok()) << web.error();
    vx::net::ExchangeSettings e = vx::net::ReadExchangeSettings(vx::SettingsStore::App());
    e.webAddress = web.url();
    vx::net::WriteExchangeSettings(vx::SettingsStore::App(), e);

    std::vector<std::string> opened;
    const std::string folder = vxtest::TempDir();
    CDownloadDlg dlg([&](const QString& path) {
        CMyDoc doc;
        if (doc.LoadFromFile(path.toStdString()).status == LoadResult::kOk) opened.push_back(doc.title());
    });
    dlg.SetDownloadFolder(QString::fromStdString(folder));
    EXPECT_EQ(dlg.windowTitle(), "Design Download");
    QSignalSpy loaded(dlg.browser(), &QWebEngineView::loadFinished);
    dlg.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !loaded.isEmpty(); }, 60000));
    EXPECT_TRUE(loaded.front().at(0).toBool());

    // The start page: posted, with the forum page as its href.
    auto records = web.Records();
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records[0]["method"].toString(), "POST");
    EXPECT_EQ(records[0]["path"].toString(), "/home.asp");
    EXPECT_EQ(records[0]["body"].toString(), "CAT_ID=3");
    EXPECT_EQ(records[0]["content_type"].toString(), "application/x-www-form-urlencoded");
    EXPECT_EQ(records[0]["query"].toString(), "href=" + QString::fromStdString(web.url()) + "/forum/default.asp?CAT_ID=3");

    // Following the link downloads the design and opens it.
    QSignalSpy finished(&dlg, &CDownloadDlg::downloadFinished);
    dlg.browser()->page()->runJavaScript(QStringLiteral("document.getElementById('design').click();"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !finished.isEmpty(); }, 60000));
    EXPECT_TRUE(finished.front().at(1).toBool());
    EXPECT_EQ(finished.front().at(0).toString().toStdString(), folder + "/Shared shop.vxw");
    EXPECT_EQ(vxtest::ReadAll(folder + "/Shared shop.vxw"), vxtest::ReadAll(site_ + "/files/Shared shop.vxw"));
    EXPECT_EQ(opened, std::vector<std::string>{"Shared shop"});

    // Another file goes where the user says and is not opened.
    const std::string elsewhere = vxtest::TempDir() + "/mine.zip";
    QString proposed;
    CDownloadDlg::askSavePathHook() = [&](QWidget*, const QString& suggested) {
        proposed = suggested;
        return QString::fromStdString(elsewhere);
    };
    finished.clear();
    dlg.browser()->page()->runJavaScript(QStringLiteral("document.getElementById('other').click();"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !finished.isEmpty(); }, 60000));
    EXPECT_EQ(proposed.toStdString(), folder + "/icons.zip");
    EXPECT_EQ(finished.front().at(0).toString().toStdString(), elsewhere);
    EXPECT_EQ(vxtest::ReadAll(elsewhere), vxtest::ReadAll(site_ + "/files/icons.zip"));
    EXPECT_EQ(opened.size(), 1u);

    // The browser fills the window above the button row at every size.
    const auto fills = [&] {
        return dlg.browser()->width() == dlg.width() && dlg.browser()->height() > dlg.height() - 80 &&
               dlg.closeButton()->geometry().bottom() < dlg.height();
    };
    dlg.resize(900, 700);
    ASSERT_TRUE(QTest::qWaitFor(fills));
    dlg.showMaximized();
    ASSERT_TRUE(QTest::qWaitFor(fills));
}

TEST_F(DownloadWindow, CloseAndEscapeCloseTheWindowEvenWhenThePageTakesEscape) {
    // A page that swallows every key it sees.
    vxtest::WriteText(site_ + "/home.asp",
                      "<html><body onkeydown='event.preventDefault(); event.stopPropagation(); return false;'>"
                      "<input id='field' autofocus></body></html>");
    vxtest::FormServer web(404, site_);
    ASSERT_TRUE(web.ok()) << web.error();
    vx::net::ExchangeSettings e = vx::net::ReadExchangeSettings(vx::SettingsStore::App());
    e.webAddress = web.url();
    vx::net::WriteExchangeSettings(vx::SettingsStore::App(), e);
    for (const bool escape : {true, false}) {
        CDownloadDlg dlg(nullptr);
        QSignalSpy loaded(dlg.browser(), &QWebEngineView::loadFinished);
        dlg.show();
        dlg.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !loaded.isEmpty(); }, 60000));
        ASSERT_NE(dlg.closeButton(), nullptr);
        EXPECT_FALSE(dlg.closeButton()->accessibleName().isEmpty());
        if (escape) {
            QWidget* focus = dlg.browser()->focusProxy() ? dlg.browser()->focusProxy() : dlg.browser();
            focus->setFocus();
            QTest::keyClick(focus, Qt::Key_Escape);
        } else {
            dlg.closeButton()->click();
        }
        EXPECT_FALSE(dlg.isVisible()) << (escape ? "Escape" : "Close");
        EXPECT_EQ(dlg.result(), QDialog::Rejected);
    }
}

TEST_F(DownloadWindow, ForumIsReachedThroughTheProxyWithItsCredentials) {
    vxtest::HttpProxy proxy("pat", "s3cret");
    ASSERT_TRUE(proxy.ok()) << proxy.error();
    vx::net::ExchangeSettings e = vx::net::ReadExchangeSettings(vx::SettingsStore::App());
    // A name only the proxy could look up (the browser never sends a
    // loopback address to a proxy).
    e.webAddress = "http://forum.invalid";
    vx::net::WriteExchangeSettings(vx::SettingsStore::App(), e);
    vx::net::WriteProxySettings(vx::SettingsStore::App(), {1, "127.0.0.1", std::to_string(proxy.port()), 1, "pat", "s3cret"});
    CDownloadDlg dlg(nullptr);
    QSignalSpy loaded(dlg.browser(), &QWebEngineView::loadFinished);
    dlg.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !loaded.isEmpty(); }, 60000));
    // The proxy took the request for the forum.
    ASSERT_TRUE(QTest::qWaitFor([&] { return proxy.output().find("forum.invalid") != std::string::npos; }, 10000))
        << proxy.output();
    const std::string log = proxy.output();
    EXPECT_NE(log.find("POST http://forum.invalid/home.asp"), std::string::npos) << log;
    vx::net::WriteProxySettings(vx::SettingsStore::App(), {});
}

// The window as the editor opens it: the program vexelwork-download, on the
// settings the editor uses, writes the path of each design it downloaded
// to its standard output, ended by a zero byte.
TEST_F(DownloadWindow, TheProgramReportsEachDesignItDownloads) {
    // A forum page that follows its link to a design at once.
    vxtest::WriteText(site_ + "/home.asp",
                      "<html><body><a id='design' href='/files/Shared%20shop.vxw'>Shared shop</a>"
                      "<script>document.getElementById('design').click();</script></body></html>");
    vxtest::FormServer web(404, site_);
    ASSERT_TRUE(web.ok()) << web.error();
    const std::string settings = vxtest::TempDir() + "/program.conf";
    {
        vx::SettingsStore store(settings);
        vx::net::ExchangeSettings e = vx::net::ReadExchangeSettings(store);
        e.webAddress = web.url();
        vx::net::WriteExchangeSettings(store, e);
        ASSERT_TRUE(store.Sync());
    }
    const std::string folder = vxtest::TempDir();
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VEXELWORK_SETTINGS"), QString::fromStdString(settings));
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(QStringLiteral(VX_DOWNLOAD_PROGRAM),
                  {QStringLiteral("--download-folder=") + QString::fromStdString(folder)});
    ASSERT_TRUE(program.waitForStarted(10000)) << program.errorString().toStdString();
    QByteArray out;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            out += program.readAllStandardOutput();
            return out.contains('\0') || program.state() == QProcess::NotRunning;
        },
        90000))
        << out.toStdString();
    ASSERT_TRUE(out.endsWith('\0')) << out.toStdString();
    const std::string path = out.chopped(1).toStdString();
    EXPECT_EQ(path, folder + "/Shared shop.vxw");
    EXPECT_EQ(vxtest::ReadAll(path), vxtest::ReadAll(site_ + "/files/Shared shop.vxw"));
    // Still open until it is closed (here: ended as the editor ends it).
    EXPECT_EQ(program.state(), QProcess::Running);
    program.terminate();
    EXPECT_TRUE(program.waitForFinished(20000));
}
