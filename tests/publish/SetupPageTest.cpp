// Publish > Setup...: the proxy page's enabling rules, OK writes all six
// values, Cancel none, the password is typed blind.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include "net/ExchangeSettings.h"
#include "platform/Settings.h"
#include "publish/SetupPage1.h"
#include "support/TestSupport.h"

namespace {

// Every test gets a fresh application settings store, and TearDown removes it, so stored proxy
// values do not carry over from one test to the next.
class SetupPage : public ::testing::Test {
protected:
    void SetUp() override {
        vx::SettingsStore::SetApp(std::make_unique<vx::SettingsStore>(vxtest::TempDir() + "/s.conf"));
    }
    void TearDown() override { vx::SettingsStore::SetApp(nullptr); }

    // Looks up a child widget by object name. When it is missing, a non-fatal failure naming it is
    // recorded and nullptr is returned.
    template <class W>
    static W* Find(CSetupPage1* page, const char* name) {
        W* w = page->findChild<W*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
};

}  // namespace

// The enabling rules: the proxy switch enables the address, the port, both protocol buttons and
// the authorization switch. The user name and password need both switches on.
TEST_F(SetupPage, FreshInstallationShowsNothingAndEnablesByTheSwitches) {
    CPublishSetup sheet;
    auto* page = new CSetupPage1(&sheet);
    sheet.AddPage(page);
    sheet.show();
    EXPECT_EQ(sheet.windowTitle(), "Publish Setup");
    auto* proxy = Find<QCheckBox>(page, "useProxy");
    auto* auth = Find<QCheckBox>(page, "useAuthorization");
    EXPECT_FALSE(proxy->isChecked());
    EXPECT_FALSE(auth->isChecked());
    for (const char* name : {"address", "port", "userName", "password"}) {
        EXPECT_TRUE(Find<QLineEdit>(page, name)->text().isEmpty()) << name;
        EXPECT_FALSE(Find<QLineEdit>(page, name)->isEnabled()) << name;
    }
    EXPECT_FALSE(auth->isEnabled());
    EXPECT_FALSE(Find<QRadioButton>(page, "http")->isEnabled());
    EXPECT_FALSE(Find<QRadioButton>(page, "socks")->isEnabled());
    EXPECT_EQ(Find<QLineEdit>(page, "password")->echoMode(), QLineEdit::Password);

    // With only the proxy switch on, authorization becomes available but the credentials stay
    // disabled.
    QTest::mouseClick(proxy, Qt::LeftButton);
    EXPECT_TRUE(Find<QLineEdit>(page, "address")->isEnabled());
    EXPECT_TRUE(Find<QRadioButton>(page, "socks")->isEnabled());
    EXPECT_TRUE(auth->isEnabled());
    EXPECT_FALSE(Find<QLineEdit>(page, "userName")->isEnabled());
    QTest::mouseClick(auth, Qt::LeftButton);
    EXPECT_TRUE(Find<QLineEdit>(page, "userName")->isEnabled());
    EXPECT_TRUE(Find<QLineEdit>(page, "password")->isEnabled());
    // Clearing the proxy switch disables the credentials; authorization
    // stays ticked and is stored so.
    QTest::mouseClick(proxy, Qt::LeftButton);
    EXPECT_FALSE(Find<QLineEdit>(page, "userName")->isEnabled());
    EXPECT_FALSE(Find<QLineEdit>(page, "password")->isEnabled());
    // Accepting the sheet stores useProxy 0 and useAuthorization 1, exactly as the switches stand.
    sheet.accept();
    const auto stored = vx::net::ReadProxySettings(vx::SettingsStore::App());
    EXPECT_EQ(stored.useProxy, 0);
    EXPECT_EQ(stored.useAuthorization, 1);
}

// The first sheet sets all six values and accepts. The second opens with the stored values, is
// changed, and is rejected.
TEST_F(SetupPage, OkWritesAllSixAndCancelNone) {
    {
        CPublishSetup sheet;
        auto* page = new CSetupPage1(&sheet);
        sheet.AddPage(page);
        sheet.show();
        QTest::mouseClick(Find<QCheckBox>(page, "useProxy"), Qt::LeftButton);
        QTest::mouseClick(Find<QCheckBox>(page, "useAuthorization"), Qt::LeftButton);
        QTest::keyClicks(Find<QLineEdit>(page, "address"), "proxy.example");
        QTest::keyClicks(Find<QLineEdit>(page, "port"), "3128");
        QTest::keyClicks(Find<QLineEdit>(page, "userName"), "pat");
        // A password with & and a space must be stored exactly as typed.
        QTest::keyClicks(Find<QLineEdit>(page, "password"), "p&ss w0rd");
        sheet.accept();
    }
    auto stored = vx::net::ReadProxySettings(vx::SettingsStore::App());
    EXPECT_EQ(stored.useProxy, 1);
    EXPECT_EQ(stored.address, "proxy.example");
    EXPECT_EQ(stored.port, "3128");
    EXPECT_EQ(stored.useAuthorization, 1);
    EXPECT_EQ(stored.userName, "pat");
    EXPECT_EQ(stored.password, "p&ss w0rd");
    {
        // The page opens with what is stored; Cancel keeps it.
        CPublishSetup sheet;
        auto* page = new CSetupPage1(&sheet);
        sheet.AddPage(page);
        sheet.show();
        EXPECT_EQ(Find<QLineEdit>(page, "address")->text(), "proxy.example");
        // The password field opens enabled because both stored switches are on.
        EXPECT_TRUE(Find<QLineEdit>(page, "password")->isEnabled());
        Find<QLineEdit>(page, "address")->setText("other");
        QTest::mouseClick(Find<QCheckBox>(page, "useProxy"), Qt::LeftButton);
        // Rejecting after changing the address and the proxy switch must leave both stored values
        // as they were.
        sheet.reject();
    }
    stored = vx::net::ReadProxySettings(vx::SettingsStore::App());
    EXPECT_EQ(stored.useProxy, 1);
    EXPECT_EQ(stored.address, "proxy.example");
}
