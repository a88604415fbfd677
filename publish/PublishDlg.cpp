/*
 * Lets the user publish a design file to the exchange service and follow the transfer. The dialog
 * owns a PublishTask whose progress and finished signals drive the progress bar, the status line
 * and the busy state. Prepare refills every field from the host's active design and the stored
 * settings, and Run calls it before showing the dialog modally. accept gathers the design (saving
 * the open one first if the user agrees), stores the member name, builds the request and starts
 * the task; while that task runs, reject and closeEvent cancel it instead of closing.
 */
#include "publish/PublishDlg.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "model/HyperOleDoc.h"
#include "net/FormEncoding.h"
#include "net/PublishTask.h"
#include "platform/QtConv.h"
#include "platform/Settings.h"
#include "publish/PublishAnimation.h"

namespace {

// The platform's longest path; a longer one is refused with a message.
constexpr int kMaxDesignPath = 4096;

// A canonical path is empty for a file that does not exist, so then absolute paths are compared;
// when a exists, symbolic links and "dir/../d.vxw" spellings resolve to the same canonical path.
bool SameFile(const QString& a, const QString& b) {
    const QFileInfo fa(a), fb(b);
    const QString ca = fa.canonicalFilePath(), cb = fb.canonicalFilePath();
    return !ca.isEmpty() ? ca == cb : fa.absoluteFilePath() == fb.absoluteFilePath();
}

}  // namespace

// The host may be null; every use checks it, directly or through a design it returned.
CPublishDlg::CPublishDlg(CPublishHost* host, QWidget* parent) : CNSFlexDialog(parent), host_(host) {
    setWindowTitle(tr("Publish to Server"));
    task_ = new vx::net::PublishTask(this);
    connect(task_, &vx::net::PublishTask::progress, this, &CPublishDlg::OnProgress);
    connect(task_, &vx::net::PublishTask::finished, this, &CPublishDlg::OnFinished);

    project_ = new QComboBox(this);
    project_->setObjectName(QStringLiteral("project"));
    category_ = new QComboBox(this);
    category_->setObjectName(QStringLiteral("category"));
    design_ = new QLineEdit(this);
    design_->setObjectName(QStringLiteral("design"));
    // QLineEdit::setText cuts text to this length, which is why SetDesignPath refuses longer paths
    // itself instead of passing them on.
    design_->setMaxLength(kMaxDesignPath);
    design_->setMinimumWidth(320);
    file_ = new QPushButton(tr("File..."), this);
    file_->setObjectName(QStringLiteral("file"));
    member_ = new QLineEdit(this);
    member_->setObjectName(QStringLiteral("member"));
    member_->setPlaceholderText(tr("your member name on the exchange"));
    animation_ = new CPublishAnimation(this);
    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("progress"));
    progress_->setRange(0, 100);
    progress_->setValue(0);
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("status"));
    status_->setWordWrap(true);

    auto* buttons = new QDialogButtonBox(this);
    ok_ = buttons->addButton(QDialogButtonBox::Ok);
    cancel_ = buttons->addButton(QDialogButtonBox::Cancel);
    connect(ok_, &QPushButton::clicked, this, &CPublishDlg::accept);
    connect(cancel_, &QPushButton::clicked, this, &CPublishDlg::reject);
    connect(file_, &QPushButton::clicked, this, [this] {
        if (!host_) return;
        // The field follows only a design that was opened; a cancelled
        // open leaves what was typed.
        const auto before = host_->ActiveDesign();
        host_->OpenDesign();
        const auto after = host_->ActiveDesign();
        // Comparing paths also leaves the field alone when the user opens the design that was
        // already active.
        if (after && (!before || before->path != after->path)) SetDesignPath(vx::ToQString(after->path));
    });

    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(design_, 1);
    fileRow->addWidget(file_);
    auto* form = new QFormLayout;
    form->addRow(tr("Project:"), project_);
    form->addRow(tr("Category:"), category_);
    form->addRow(tr("Design:"), fileRow);
    form->addRow(tr("Member name:"), member_);
    auto* top = new QHBoxLayout;
    top->addLayout(form, 1);
    top->addWidget(animation_, 0, Qt::AlignTop);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(progress_);
    layout->addWidget(status_);
    layout->addWidget(buttons);
    // Filling the fields here means they are set even when the dialog is shown without Run.
    Prepare();
}

CPublishDlg::~CPublishDlg() = default;

bool CPublishDlg::publishing() const { return task_->running(); }

void CPublishDlg::Prepare() {
    const auto design = host_ ? host_->ActiveDesign() : std::nullopt;
    SetDesignPath(design ? vx::ToQString(design->path) : QString());
    project_->clear();
    project_->addItem(QString::fromUtf8(vx::net::kProjectName));
    project_->setCurrentIndex(0);
    category_->clear();
    for (const char* name : vx::net::kCategoryNames) category_->addItem(QString::fromUtf8(name));
    // The category list is rebuilt from the fixed names and the default index selected on every
    // Prepare, dropping any earlier choice.
    category_->setCurrentIndex(vx::net::kDefaultCategory);
    member_->setText(vx::ToQString(vx::net::ReadExchangeSettings(vx::SettingsStore::App()).memberName));
    progress_->setValue(0);
    status_->clear();
    SetBusy(false);
}

// Refilling each time makes a reused dialog show the current active design and stored member name,
// not the values from its last run.
int CPublishDlg::Run() {
    Prepare();
    return exec();
}

void CPublishDlg::SetDesignPath(const QString& path) {
    if (path.size() > kMaxDesignPath) {
        // Cut short it would name another file, or none.
        design_->clear();
        ShowMessage(tr("The path of the design is longer than %1 characters:\n%2").arg(kMaxDesignPath).arg(path));
        return;
    }
    design_->setText(path);
}

void CPublishDlg::SetBusy(bool busy) {
    // Cancel is not in the list, so it stays usable to stop a running transfer.
    for (QWidget* w : std::initializer_list<QWidget*>{project_, category_, design_, file_, member_, ok_})
        w->setEnabled(!busy);
    animation_->Play(busy);
}

// Returns nothing, after showing a message or after the user cancels saving, when there is nothing
// to publish; otherwise the path with its title and description.
std::optional<vx::net::DesignInfo> CPublishDlg::DesignToPublish() {
    const QString path = design_->text().trimmed();
    if (path.isEmpty()) {
        ShowMessage(tr("The design must be saved before it can be published."));
        return std::nullopt;
    }
    const auto active = host_ ? host_->ActiveDesign() : std::nullopt;
    // Only when the field names the active design's file are unsaved changes offered for saving;
    // an existing file under another spelling still counts as the same.
    if (active && !active->path.empty() && SameFile(path, vx::ToQString(active->path))) {
        // What is published is the file: unsaved changes would be missing.
        if (host_->ActiveDesignModified()) {
            const auto answer = QMessageBox::question(
                this, windowTitle(),
                tr("%1 has changes that are not saved.\nSave them before publishing?").arg(QFileInfo(path).fileName()),
                QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
            if (answer == QMessageBox::Cancel) return std::nullopt;
            // A failed save stops publishing, so a file without the changes is never sent after
            // the user chose Yes.
            if (answer == QMessageBox::Yes && !host_->SaveActiveDesign()) return std::nullopt;
        }
        // Read again after a possible save, and the path replaced by the field's text, so the
        // request uses the path as typed.
        auto now = host_->ActiveDesign();
        if (now) now->path = vx::FromQString(path);
        return now;
    }
    // Another file: its own Title and Description.
    CMyDoc doc;
    // Any other file is loaded to take its own title and description; a partial read counts as
    // failure with its own message, other failures show the loader's message.
    const LoadResult r = doc.LoadFromFile(vx::FromQString(path));
    if (r.status != LoadResult::kOk) {
        ShowMessage(tr("Cannot publish %1:\n%2")
                        .arg(path, r.status == LoadResult::kPartial ? tr("the design is damaged and could only be partly read.")
                                                                     : vx::ToQString(r.message)));
        return std::nullopt;
    }
    return vx::net::DesignInfo{vx::FromQString(path), doc.title(), doc.description()};
}

void CPublishDlg::accept() {
    // Does nothing while a transfer runs.
    if (publishing()) return;
    const auto design = DesignToPublish();
    if (!design) return;
    vx::SettingsStore& store = vx::SettingsStore::App();
    // Written before the request is built, so the exchange settings read just below already carry
    // the new member name.
    vx::net::WriteMemberName(store, vx::FromQString(member_->text().trimmed()));
    vx::net::PublishRequest request;
    const std::string problem =
        vx::net::MakePublishRequest(*design, category_->currentIndex(), vx::net::ReadExchangeSettings(store),
                                    vx::net::ReadProxySettings(store), request);
    // An empty string means the request was built; otherwise the problem is shown and the dialog
    // stays open.
    if (!problem.empty()) {
        ShowMessage(vx::ToQString(problem));
        return;
    }
    // Kept for the status messages of the later progress and finish signals.
    remoteName_ = vx::ToQString(request.upload.remoteName);
    progress_->setValue(0);
    status_->setText(tr("Uploading %1...").arg(remoteName_));
    SetBusy(true);
    task_->Start(request);
}

void CPublishDlg::OnProgress(int stage, int percent) {
    if (stage == int(vx::net::PublishStage::kUpload)) {
        // A negative percent leaves the bar as it is; any stage other than the upload fills it and
        // shows the notification message.
        if (percent >= 0) progress_->setValue(percent);
    } else {
        progress_->setValue(100);
        status_->setText(tr("Telling the exchange service about %1...").arg(remoteName_));
    }
}

void CPublishDlg::OnFinished(int status, const QString& message) {
    SetBusy(false);
    if (status == vx::net::TransferResult::kOk) {
        status_->setText(tr("%1 was published.").arg(remoteName_));
        // The base class accept closes the dialog; this class's accept would instead start a new
        // transfer.
        QDialog::accept();
        return;
    }
    // After a cancel the dialog stays open, and uploaded() tells whether the file already reached
    // the server.
    if (status == vx::net::TransferResult::kCancelled) {
        // Cancelled in the post: the file is on the server already.
        status_->setText(task_->uploaded()
                             ? tr("Publishing was cancelled after the upload: %1 is on the server, but the "
                                  "exchange service was not told about it.")
                                   .arg(remoteName_)
                             : tr("Publishing was cancelled; nothing was published."));
        return;
    }
    status_->setText(tr("Publishing failed."));
    ShowMessage(message);
}

void CPublishDlg::reject() {
    // While a transfer runs, Cancel stops it; the dialog closes afterwards
    // with a second Cancel.
    if (publishing()) {
        status_->setText(tr("Cancelling..."));
        task_->Cancel();
        return;
    }
    animation_->Play(false);
    QDialog::reject();
}

void CPublishDlg::closeEvent(QCloseEvent* e) {
    // Closing the window while a transfer runs is turned into a cancel request and the window
    // stays open.
    if (publishing()) {
        e->ignore();
        reject();
        return;
    }
    CNSFlexDialog::closeEvent(e);
}
