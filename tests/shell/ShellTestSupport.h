#pragma once

#include <QColor>
#include <QStringList>
#include <QTest>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "model/NodeTree.h"
#include "shell/UrlOpener.h"
#include "storage/SaveData.h"
#include "support/ProgramFolderFixture.h"

namespace tavlo::test {

// Records what would have been handed to the desktop, and answers as told.
struct RecordingOpener {
    std::vector<QUrl> opened;
    bool succeeds = true;

    UrlOpener Get() {
        return [this](const QUrl& url) {
            opened.push_back(url);
            return succeeds;
        };
    }
};

// Lets events run until the condition holds or the time is up; the condition's last answer.
inline bool RunEventsUntil(const std::function<bool()>& condition, int timeoutMs = 5000) {
    return QTest::qWaitFor(condition, timeoutMs);
}

// The contrast ratio of two colours as accessibility guidelines define it: 1 for equal
// colours, 21 for black on white.
inline double Contrast(const QColor& a, const QColor& b) {
    const auto luminance = [](const QColor& c) {
        const auto channel = [](double v) {
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) +
               0.0722 * channel(c.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Writes a new data package into folder as Save As would, holding the given root nodes.
// The program folder must be set: the package starts from its template database.
inline bool WritePackage(const QString& folder, const QStringList& roots) {
    TNodeTree tree;
    for (const QString& root : roots) tree.Insert(nullptr, -1, root);
    return TQvSaveData(tree, folder, {}).WritePackage();
}

}  // namespace tavlo::test
