#pragma once

#include <QObject>

namespace tavlo {

// For the start-up benchmark's build of the program only: the first paint of the given
// widget prints the milliseconds since the program started to standard output and ends
// the program at once.
class FirstPaintReport : public QObject {
    Q_OBJECT
  public:
    static void Install(QObject* widget);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    explicit FirstPaintReport(QObject* parent);
};

// Called first thing in main, so that the report counts from there.
void StartProgramClock();

}  // namespace tavlo
