#pragma once

#include <QIcon>
#include <QObject>
#include <QString>
#include <QSystemTrayIcon>

class QAction;
class QMenu;

namespace tavlo {

// Whether the desktop offers a notification area. Without one, closing the main window
// must end the program, since a hidden window could not be reached again.
bool IsTrayAvailable();

// The program's icon in the notification area and its menu. It only reports what the
// person chose; the main window shows itself (asking for the password where needed) and
// exits. Clicks are ignored until start-up is complete.
class TQvTrayIcon : public QObject {
    Q_OBJECT

  public:
    // Longest tip the notification area shows; a longer one is cut.
    static constexpr int kMaxTipLength = 127;

    explicit TQvTrayIcon(const QIcon& icon, const QString& tip, QObject* parent = nullptr);
    ~TQvTrayIcon() override;

    void SetTip(const QString& tip);
    QString Tip() const;
    // Clicks and the menu work from now on.
    void SetStartupComplete();
    // Whether the icon is in the notification area; a notification area that appeared
    // only after the start gets it now.
    bool EnsureShown();

    // The notification-area menu: "Show Tavlo" and "E&xit".
    QMenu* Menu() const { return popMnulTray_; }

  signals:
    // A left click or "Show Tavlo": bring the main window back, verifying the password.
    void ShowRequested();
    // "E&xit": the person really wants to quit.
    void ExitRequested();

  private:
    void Activated(QSystemTrayIcon::ActivationReason reason);

    QSystemTrayIcon* icon_;
    QMenu* popMnulTray_;
    QAction* popMnuBtnShowMainForm_;
    QAction* popMnuBtnExit_;
    bool startupComplete_ = false;
};

}  // namespace tavlo
