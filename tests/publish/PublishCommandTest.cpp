// `vexelwork publish FILE.vxw [--category NAME]`, run as a separate process
// with its own settings file: exit 0 only when the upload and the post both
// succeeded, else 1 with one line.
#include <gtest/gtest.h>

#include "net/ExchangeSettings.h"
#include "platform/Settings.h"
#include "support/Cli.h"
#include "support/NetServers.h"
#include "support/TestSupport.h"

namespace {

// Runs the vexelwork program with "publish" in front of the given arguments and sets
// VEXELWORK_SETTINGS to the test's own file, so the child process reads that file and not the
// test's store; the result holds the exit status and the standard error text.
vxtest::CliRun Publish(const std::string& settings, const QStringList& args) {
    vxtest::CliOptions options;
    options.extra.insert(QStringLiteral("VEXELWORK_SETTINGS"), QString::fromStdString(settings));
    return vxtest::Vexelwork(QStringList{QStringLiteral("publish")} + args, options);
}

// Each test gets a fresh settings path, an empty folder for the FTP server to serve, and a design
// whose file name has a space, so the name must come through the upload and the messages
// unchanged.
class PublishCommand : public ::testing::Test {
protected:
    void SetUp() override {
        settings_ = vxtest::TempDir() + "/s.conf";
        root_ = vxtest::TempDir();
        path_ = vxtest::TempDir() + "/cli design.vxw";
        vxtest::WriteDesign(path_, "Layers", "");
    }
    std::string settings_, root_, path_;
};

}  // namespace

TEST_F(PublishCommand, PublishesThroughTheProxyFromTheSettings) {
    vxtest::FtpServer ftp(root_, "sketcher", "lanternwick");
    vxtest::FormServer web;
    vxtest::HttpProxy proxy("pat", "s3cret");
    ASSERT_TRUE(ftp.ok() && web.ok() && proxy.ok()) << ftp.error() << web.error() << proxy.error();
    {
        // The inner scope ends the store before the child process is started.
        vx::SettingsStore store(settings_);
        vxtest::PointExchangeAt(store, ftp, web);
        vx::net::WriteProxySettings(store, {1, "127.0.0.1", std::to_string(proxy.port()), 1, "pat", "s3cret"});
    }
    // The category is given in lower case, while the dialog lists it as "Design Patterns", and it
    // is still accepted.
    const vxtest::CliRun r = Publish(settings_, {QString::fromStdString(path_), "--category", "design patterns"});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("uploading cli design.vxw: 100%")) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("published cli design.vxw")) << r.err.toStdString();
    // The proxy password must never show up in what the command prints.
    EXPECT_FALSE(r.err.contains("s3cret"));
    EXPECT_EQ(vxtest::ReadAll(root_ + "/cli design.vxw"), vxtest::ReadAll(path_));
    ASSERT_EQ(web.Records().size(), 1u);
    const QJsonObject f = web.Records()[0]["fields"].toObject();
    // "design patterns" is sent as forum 2, and the empty description is replaced by a fixed text.
    EXPECT_EQ(f["FORUM_ID"].toString(), "2");
    EXPECT_EQ(f["D_DESC"].toString(), "No description given");
    // A CONNECT to the FTP server's port in the proxy's log shows that the FTP connection was
    // tunnelled through the proxy.
    EXPECT_NE(proxy.output().find("CONNECT 127.0.0.1:" + std::to_string(ftp.port())), std::string::npos);
}

// Three failures are checked: the form server answering 500 after the upload, an unknown category,
// and a missing file.
TEST_F(PublishCommand, FailuresExitOneWithOneLine) {
    vxtest::FtpServer ftp(root_, "sketcher", "lanternwick");
    vxtest::FormServer web(500);
    ASSERT_TRUE(ftp.ok() && web.ok()) << ftp.error() << web.error();
    {
        vx::SettingsStore store(settings_);
        vxtest::PointExchangeAt(store, ftp, web);
    }
    vxtest::CliRun r = Publish(settings_, {QString::fromStdString(path_)});
    EXPECT_EQ(r.status, 1);
    const QStringList lines = r.err.trimmed().split('\n');
    // Progress lines come before the error here, so only the last line is checked.
    EXPECT_TRUE(lines.back().contains("status 500")) << r.err.toStdString();
    r = Publish(settings_, {QString::fromStdString(path_), "--category", "Poetry"});
    EXPECT_EQ(r.status, 1);
    // Exactly one newline means no progress line was written before the error.
    EXPECT_EQ(r.err.count('\n'), 1);
    EXPECT_TRUE(r.err.contains("unknown category")) << r.err.toStdString();
    r = Publish(settings_, {QString::fromStdString(root_ + "/missing.vxw")});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err.count('\n'), 1);
}
