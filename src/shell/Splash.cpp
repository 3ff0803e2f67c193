#include "shell/Splash.h"

#include <QEventLoop>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "shell/Bannerpicture.h"
#include "shell/Product.h"
#include "shell/WindowPlacement.h"

namespace tavlo {

namespace {

// Long enough for the window to paint before the load takes the event loop.
constexpr int kLoadDelayMs = 10;
constexpr int kSplashWidth = 400;

}  // namespace

TfrmSplash::TfrmSplash(const QString& packageFolder, std::function<void()> load, QWidget* parent)
    : QDialog(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      load_(std::move(load)),
      progress_(new QProgressBar(this)) {
    setObjectName(QStringLiteral("frmSplash"));
    // Without a title bar the window needs an edge of its own.
    auto* frame = new QFrame(this);
    frame->setFrameShape(QFrame::Box);
    frame->setForegroundRole(QPalette::Mid);

    auto* lblTitle = new QLabel(kProductTitle, frame);
    QFont titleFont = lblTitle->font();
    titleFont.setBold(true);
    lblTitle->setFont(titleFont);
    auto* lblLoading = new QLabel(QStringLiteral("Loading..."), frame);
    progress_->setParent(frame);
    progress_->setRange(0, 100);
    progress_->setValue(0);
    progress_->setTextVisible(false);
    auto* lblFolder = new QLabel(packageFolder, frame);
    lblFolder->setObjectName(QStringLiteral("lblFolder"));
    lblFolder->setWordWrap(true);
    auto* btnCancel = new QPushButton(QStringLiteral("Cancel"), frame);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->hide();
    connect(btnCancel, &QPushButton::clicked, this, [this] { Finish(kCancelled); });

    auto* body = new QVBoxLayout;
    body->setContentsMargins(16, 12, 16, 16);
    body->addWidget(lblTitle);
    body->addWidget(lblLoading);
    body->addWidget(progress_);
    body->addWidget(lblFolder);

    auto* inFrame = new QVBoxLayout(frame);
    inFrame->setContentsMargins(1, 1, 1, 1);
    inFrame->setSpacing(0);
    inFrame->addWidget(MakeProductBanner(frame));
    inFrame->addLayout(body);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame);
    setFixedWidth(kSplashWidth);
}

int TfrmSplash::Run() {
    // An event loop of our own rather than exec(): the window closes when the load has
    // run, whatever hid it in the meantime.
    setWindowModality(Qt::ApplicationModal);
    show();
    if (!finished_) {
        QEventLoop loop;
        loop_ = &loop;
        loop.exec(QEventLoop::DialogExec);
        loop_ = nullptr;
    }
    hide();
    if (failure_) std::rethrow_exception(failure_);
    return result();
}

void TfrmSplash::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    CentreOnScreen(this);
    // Shown again, it must not load a second time.
    if (started_) return;
    started_ = true;
    QTimer::singleShot(kLoadDelayMs, this, &TfrmSplash::Load);
}

void TfrmSplash::reject() {
    // Esc and the window's close must not end it before the package is loaded.
}

void TfrmSplash::Load() {
    try {
        load_();
    } catch (...) {
        // Failures must not cross Qt's event loop; Run passes this one on.
        failure_ = std::current_exception();
    }
    Finish(kLoaded);
}

void TfrmSplash::Finish(int result) {
    finished_ = true;
    setResult(result);
    if (loop_) loop_->exit();
}

}  // namespace tavlo
