/*
 * Measures start-up time: StartProgramClock starts a shared clock, and an event filter that sees a
 * widget's first paint coming queues a report that reads the clock and ends the process.
 */
#include "FirstPaintReport.h"

#include <QElapsedTimer>
#include <QEvent>
#include <cstdio>
#include <cstdlib>

namespace tavlo {

namespace {

QElapsedTimer& ProgramClock() {
    static QElapsedTimer clock;
    return clock;
}

}  // namespace

void StartProgramClock() {
    ProgramClock().start();
}

void FirstPaintReport::Install(QObject* widget) {
    new FirstPaintReport(widget);
}

FirstPaintReport::FirstPaintReport(QObject* parent) : QObject(parent) {
    parent->installEventFilter(this);
}

bool FirstPaintReport::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Paint) {
        // Ends right after the paint has run, without tearing the loaded tree down.
        QMetaObject::invokeMethod(
            this,
            [] {
                std::printf("first paint %lld ms\n",
                            static_cast<long long>(ProgramClock().elapsed()));
                // _Exit does not flush stdio, so without this the line could be lost.
                std::fflush(stdout);
                std::_Exit(0);
            },
            Qt::QueuedConnection);
        watched->removeEventFilter(this);
    }
    // False lets the paint go on to the widget.
    return false;
}

}  // namespace tavlo
