#include "shell/Splash.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "shell/Bannerpicture.h"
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
      progress_(new QProgressBar(this)),
      btnCancel_(new QPushButton(QStringLiteral("Cancel"), this)) {
    setObjectName(QStringLiteral("frmSplash"));
    auto* lblLoading = new QLabel(QStringLiteral("Loading..."), this);
    auto* lblFolder = new QLabel(packageFolder, this);
    lblFolder->setObjectName(QStringLiteral("lblFolder"));
    lblFolder->setWordWrap(true);
    lblFolder->setTextInteractionFlags(Qt::NoTextInteraction);
    progress_->setRange(0, 100);
    progress_->setValue(0);
    progress_->setTextVisible(false);
    btnCancel_->setObjectName(QStringLiteral("btnCancel"));
    btnCancel_->hide();
    connect(btnCancel_, &QPushButton::clicked, this, [this] { done(kCancelled); });

    auto* body = new QVBoxLayout;
    body->setContentsMargins(16, 12, 16, 16);
    body->addWidget(lblLoading);
    body->addWidget(progress_);
    body->addWidget(lblFolder);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(MakeProductBanner(this));
    layout->addLayout(body);
    setFixedWidth(kSplashWidth);
}

int TfrmSplash::Run() {
    const int result = exec();
    if (failure_) std::rethrow_exception(failure_);
    return result;
}

void TfrmSplash::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    CentreOnScreen(this);
    // Shown again (after a message box hid it, say), it must not load a second time.
    if (started_) return;
    started_ = true;
    QTimer::singleShot(kLoadDelayMs, this, &TfrmSplash::Load);
}

void TfrmSplash::Load() {
    try {
        load_();
    } catch (...) {
        // Failures must not cross Qt's event loop; Run passes this one on.
        failure_ = std::current_exception();
    }
    done(kLoaded);
}

}  // namespace tavlo
