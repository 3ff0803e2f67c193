#pragma once

#include <QDialog>
#include <exception>
#include <functional>

class QEventLoop;
class QProgressBar;

namespace tavlo {

// The window shown while the package loads at start: borderless, on top and centred,
// with "Loading...", a progress bar and the folder being loaded. A moment after it is
// shown it runs the load once and closes.
class TfrmSplash : public QDialog {
    Q_OBJECT

  public:
    // What Run returns: the never visible Cancel button, or the load having run.
    enum Result { kCancelled = 1, kLoaded = 2 };

    TfrmSplash(const QString& packageFolder, std::function<void()> load, QWidget* parent = nullptr);

    // Shows the window modally until the load has run. A failure that escapes the load is
    // passed on from here, outside the window's event loop.
    int Run();

    QProgressBar* ProgressBar() const { return progress_; }
    // Ignored: the window closes only when the load has run.
    void reject() override;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void Load();
    void Finish(int result);

    std::function<void()> load_;
    QProgressBar* progress_;
    QEventLoop* loop_ = nullptr;
    bool started_ = false;
    bool finished_ = false;
    std::exception_ptr failure_;
};

}  // namespace tavlo
