/*
 * Shows the exchange service's design forum in an embedded web view and handles the files
 * downloaded from it. The constructor sets the process-wide proxy from the stored proxy settings.
 * It then builds a profile owned by the dialog, a page on that profile inside the view, and a row
 * of buttons and status text, and finally posts to the start address. Each download the profile
 * requests goes through OnDownloadRequested: a design file (suffix "vxw", any case) is saved
 * unasked under a free name in the download folder and opened through the callback once complete,
 * and any other file goes where the save hook or a save dialog says. ShowPageStatus keeps the
 * label and the Back and Forward buttons in step with the view, and the destructor removes the
 * view before the profile.
 */
#include "publish/DownloadDlg.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>
#include <QAuthenticator>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QWebEngineHistory>
#include <QNetworkProxy>
#include <QVBoxLayout>
#include <QWebEngineDownloadRequest>
#include <QWebEngineHttpRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include <unistd.h>

#include "net/ExchangeSettings.h"
#include "net/FormEncoding.h"
#include "platform/Text.h"
#include "platform/QtConv.h"
#include "platform/Settings.h"

namespace {

// A name in `folder` that is not taken: "name.vxw", "name (1).vxw", ...
QString FreeName(const QString& folder, const QString& name) {
    // The suffix is only what follows the last dot and the base is everything before it, so
    // "a.b.vxw" gives "a.b (1).vxw".
    const QFileInfo info(name);
    const QString base = info.completeBaseName(), suffix = info.suffix();
    QString candidate = name;
    // The name as given is tried first, then numbers from 1 upwards until no file of that name
    // exists; with "x.vxw" and "x (1).vxw" present the result is "x (2).vxw", and a name without a
    // suffix gets no dot: "x" becomes "x (1)".
    for (int i = 1; QFileInfo::exists(folder + QLatin1Char('/') + candidate); ++i)
        candidate = QStringLiteral("%1 (%2)%3").arg(base).arg(i).arg(suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix);
    return candidate;
}

}  // namespace

// Qt::AA_ShareOpenGLContexts only takes effect when set before the application object is
// constructed, hence the call order.
void PrepareDownloadWindow() {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // Only when the effective user is root; a non-empty value already in the environment is left
    // as it is.
    if (::geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
}

QString CDownloadDlg::StartAddress(const vx::net::ExchangeSettings& exchange) {
    const QString web = vx::ToQString(exchange.webAddress);
    // The forum address goes in as the href value without percent-encoding: with web address W the
    // result is W/home.asp?href=W/forum/default.asp?CAT_ID=3.
    return web + QStringLiteral("/home.asp?href=") + web + QStringLiteral("/forum/default.asp?CAT_ID=3");
}

CDownloadDlg::CDownloadDlg(OpenDesignFn openDesign, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                          Qt::WindowCloseButtonHint),
      openDesign_(std::move(openDesign)) {
    setWindowTitle(tr("Design Download"));
    folder_ = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    // The forum is reached through the proxy of Publish > Setup..., like
    // the publish transfers (the web engine takes the application proxy;
    // without a port, 1080 as for the transfers).
    const vx::net::ProxySettings proxy = vx::net::ReadProxySettings(vx::SettingsStore::App());
    // System proxy lookup is switched off so only the application proxy set below applies; both
    // settings are process-wide and stay in force after the window closes.
    QNetworkProxyFactory::setUseSystemConfiguration(false);
    // A proxy is used only when useProxy is exactly 1 and the trimmed address is non-empty;
    // otherwise NoProxy replaces any application proxy set earlier.
    if (proxy.useProxy == 1 && !vx::Trim(proxy.address).empty()) {
        // A port number of zero or less from ProxyPortNumber falls back to 1080.
        const int port = vx::net::ProxyPortNumber(proxy.port);
        QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::HttpProxy, vx::ToQString(vx::Trim(proxy.address)),
                                                         quint16(port > 0 ? port : 1080)));
    } else {
        QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::NoProxy));
    }
    // A private profile: nothing of the forum stays on disk after the window.
    profile_ = new QWebEngineProfile(this);
    connect(profile_, &QWebEngineProfile::downloadRequested, this, &CDownloadDlg::OnDownloadRequested);
    browser_ = new QWebEngineView(this);
    browser_->setObjectName(QStringLiteral("browser"));
    auto* page = new QWebEnginePage(profile_, browser_);
    browser_->setPage(page);
    // The proxy settings are captured by value, so the credentials are those read when the window
    // was made; without useAuthorization equal to 1 the authenticator is left untouched.
    connect(page, &QWebEnginePage::proxyAuthenticationRequired, this,
            [proxy](const QUrl&, QAuthenticator* auth, const QString&) {
                if (proxy.useAuthorization != 1) return;
                auth->setUser(vx::ToQString(proxy.userName));
                auth->setPassword(vx::ToQString(proxy.password));
            });
    browser_->setAccessibleName(tr("Design forum"));

    // A way out that does not depend on the window manager, and the
    // browser's usual steps; Escape closes the window whatever the page does.
    auto* row = new QHBoxLayout;
    row->setContentsMargins(6, 4, 6, 6);
    // Each button's accessible name drops the mnemonic marker ("&Back" becomes "Back");
    // autoDefault is off so that pressing Enter does not trigger a button through the dialog's
    // default-button handling.
    const auto button = [this, row](const QString& text, const char* name) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        b->setAccessibleName(QString(text).remove(QLatin1Char('&')));
        b->setAutoDefault(false);
        row->addWidget(b);
        return b;
    };
    back_ = button(tr("&Back"), "back");
    forward_ = button(tr("&Forward"), "forward");
    auto* reload = button(tr("&Reload"), "reload");
    connect(back_, &QPushButton::clicked, browser_, &QWebEngineView::back);
    connect(forward_, &QPushButton::clicked, browser_, &QWebEngineView::forward);
    connect(reload, &QPushButton::clicked, browser_, &QWebEngineView::reload);
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("status"));
    status_->setAccessibleName(tr("Page status"));
    status_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    row->addWidget(status_, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    close_ = buttons->button(QDialogButtonBox::Close);
    close_->setObjectName(QStringLiteral("close"));
    close_->setAccessibleName(tr("Close"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    row->addWidget(buttons);
    // With a window context the shortcut fires while any widget of this window has focus, the web
    // view included.
    auto* escape = new QShortcut(QKeySequence::Cancel, this, this, &QDialog::reject);
    escape->setContext(Qt::WindowShortcut);
    connect(browser_, &QWebEngineView::loadStarted, this, [this] { ShowPageStatus(tr("Loading...")); });
    connect(browser_, &QWebEngineView::loadFinished, this, [this](bool ok) {
        ShowPageStatus(ok ? QString() : tr("The page could not be loaded."));
    });
    // Passes the label's current text back, so a loading or error message being shown stays while
    // Back and Forward are updated for the new history entry.
    connect(browser_, &QWebEngineView::urlChanged, this, [this] { ShowPageStatus(status_->text()); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(browser_, 1);
    layout->addLayout(row);
    // Before any load the address is empty and the history has no entries, so both navigation
    // buttons start disabled.
    ShowPageStatus(QString());
    resize(800, 600);

    // The start page is requested with POST, the form body "CAT_ID=3" and a URL-encoded content
    // type, at the address built from the stored exchange settings.
    QWebEngineHttpRequest request(QUrl(StartAddress(vx::net::ReadExchangeSettings(vx::SettingsStore::App()))),
                                  QWebEngineHttpRequest::Post);
    request.setPostData("CAT_ID=3");
    request.setHeader("Content-Type", "application/x-www-form-urlencoded");
    browser_->load(request);
}

void CDownloadDlg::ShowPageStatus(const QString& state) {
    // The address, with what is happening to it.
    const QString url = browser_->url().toDisplayString();
    // An empty state, or one equal to the address, shows the address; so after a successful load,
    // which passes an empty string, the label shows the page's address.
    status_->setText(state.isEmpty() || state == url ? url : state);
    back_->setEnabled(browser_->history()->canGoBack());
    forward_->setEnabled(browser_->history()->canGoForward());
}

// A function-local static shared by every dialog; while it is empty the save dialog is used.
CDownloadDlg::AskSavePathFn& CDownloadDlg::askSavePathHook() {
    static AskSavePathFn hook;
    return hook;
}

CDownloadDlg::~CDownloadDlg() {
    // The page must go before its profile.
    delete browser_;
    browser_ = nullptr;
}

void CDownloadDlg::OnDownloadRequested(QWebEngineDownloadRequest* download) {
    // Only the file-name part of the suggested name is used, so directory parts in it are dropped.
    const QString suggested = QFileInfo(download->downloadFileName()).fileName();
    const bool design = QFileInfo(suggested).suffix().compare(QLatin1String("vxw"), Qt::CaseInsensitive) == 0;
    QString path;
    if (design) {
        // Creates the download folder and any missing parent folders before the design is saved
        // there.
        QDir().mkpath(folder_);
        path = folder_ + QLatin1Char('/') + FreeName(folder_, suggested);
    } else {
        const QString proposal = folder_ + QLatin1Char('/') + suggested;
        path = askSavePathHook() ? askSavePathHook()(this, proposal)
                                 : QFileDialog::getSaveFileName(this, tr("Save Download"), proposal);
        // An empty path, from a cancelled dialog or a hook that returns nothing, cancels the
        // download.
        if (path.isEmpty()) {
            download->cancel();
            return;
        }
    }
    download->setDownloadDirectory(QFileInfo(path).absolutePath());
    download->setDownloadFileName(QFileInfo(path).fileName());
    // The handler runs on every change of the finished flag and acts only once the download is
    // finished. A design is opened only when the download completed and a callback was given; the
    // signal carries an empty path for a failed or cancelled download.
    connect(download, &QWebEngineDownloadRequest::isFinishedChanged, this, [this, download, path, design] {
        if (!download->isFinished()) return;
        const bool ok = download->state() == QWebEngineDownloadRequest::DownloadCompleted;
        if (ok && design && openDesign_) openDesign_(path);
        emit downloadFinished(ok ? path : QString(), ok);
    });
    // Accepted only after the destination is set and the handler is connected.
    download->accept();
}
