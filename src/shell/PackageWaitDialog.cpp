#include "shell/PackageWaitDialog.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "shell/OnTopWindowsAside.h"
#include "shell/Product.h"

namespace tavlo {

namespace {

// Short, so that a package another program holds for a moment only (a tavlo-cli
// command) is taken in the gap before it is locked again.
constexpr int kTryEveryMs = 20;

}  // namespace

bool WaitForPackage(QWidget* parent, const QString& text, const std::function<bool()>& tryAgain) {
    const OnTopWindowsAside aside;
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("frmWaitForPackage"));
    dialog.setWindowTitle(kProductName);
    dialog.setWindowModality(Qt::ApplicationModal);
    auto* label = new QLabel(text, &dialog);
    label->setObjectName(QStringLiteral("labWaitText"));
    label->setWordWrap(true);
    auto* bar = new QProgressBar(&dialog);
    bar->setRange(0, 0);  // moving: how long it takes is not known
    bar->setTextVisible(false);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(label);
    layout->addWidget(bar);
    layout->addWidget(buttons);
    dialog.setMinimumWidth(420);

    QTimer tries;
    tries.setInterval(kTryEveryMs);
    QObject::connect(&tries, &QTimer::timeout, &dialog, [&] {
        if (tryAgain()) dialog.accept();
    });
    tries.start();
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace tavlo
