#include "shell/PackageWaitDialog.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>

namespace tavlo {
namespace {

// A window on top of all others, as the splash is while the package loads.
class OnTopWindow : public QDialog {
  public:
    OnTopWindow() : QDialog(nullptr, Qt::SplashScreen | Qt::WindowStaysOnTopHint) {
        setObjectName(QStringLiteral("frmSplash"));
        show();
    }
};

QWidget* WaitShown() {
    QWidget* front = QApplication::activeModalWidget();
    return front && front->objectName() == QStringLiteral("frmWaitForPackage") && front->isVisible()
               ? front
               : nullptr;
}

// The wait tries again and again until the package is free; meanwhile it shows its text
// with nothing of ours on top of it, and afterwards the window set aside is back.
TEST(PackageWaitDialog, TriesUntilThePackageIsFreeWithNothingOfOursOnTop) {
    OnTopWindow splash;
    int tries = 0;
    bool splashShownDuringWait = true;
    QString text;
    const bool taken = WaitForPackage(&splash, QStringLiteral("The package is in use."), [&] {
        if (QWidget* wait = WaitShown()) {
            splashShownDuringWait = splashShownDuringWait && splash.isVisible();
            text = wait->findChild<QLabel*>()->text();
        }
        return ++tries == 3;
    });
    EXPECT_TRUE(taken);
    EXPECT_EQ(tries, 3);
    EXPECT_FALSE(splashShownDuringWait);
    EXPECT_EQ(text, QStringLiteral("The package is in use."));
    EXPECT_TRUE(splash.isVisible());
}

// Cancel ends the wait with the package not taken; it is not tried after that.
TEST(PackageWaitDialog, CancelEndsTheWaitWithoutThePackage) {
    int tries = 0;
    int triesAtCancel = -1;
    const bool taken = WaitForPackage(nullptr, QStringLiteral("The package is in use."), [&] {
        ++tries;
        if (QWidget* wait = WaitShown(); wait && triesAtCancel < 0) {
            triesAtCancel = tries;
            wait->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
        }
        return false;
    });
    EXPECT_FALSE(taken);
    EXPECT_EQ(tries, triesAtCancel);
}

}  // namespace
}  // namespace tavlo
