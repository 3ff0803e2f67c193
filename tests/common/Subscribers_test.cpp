#include "common/Subscribers.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace tavlo {
namespace {

TEST(Subscribers, EveryListenerHearsUntilItsHandleGoes) {
    Subscribers<const QString&> changes;
    QStringList heard;
    Subscription first = changes.Add([&](const QString& text) { heard << "first " + text; });
    std::optional<Subscription> second =
        changes.Add([&](const QString& text) { heard << "second " + text; });
    changes.Tell("a");
    second.reset();
    changes.Tell("b");
    Subscription moved = std::move(first);
    changes.Tell("c");
    moved.Cancel();
    changes.Tell("d");
    EXPECT_EQ(heard, (QStringList{"first a", "second a", "first b", "first c"}));
}

// A listener may end its own subscription or another's, or add one, while it is told: no
// one cancelled is told again, a new one hears from the next change on.
TEST(Subscribers, ListenersMaySubscribeAndCancelWhileTold) {
    Subscribers<int> changes;
    QStringList heard;
    Subscription second;
    Subscription added;
    Subscription first = changes.Add([&](int n) {
        heard << QString("first %1").arg(n);
        second.Cancel();
        if (n == 1) added = changes.Add([&](int m) { heard << QString("added %1").arg(m); });
    });
    second = changes.Add([&](int n) { heard << QString("second %1").arg(n); });
    changes.Tell(1);
    changes.Tell(2);
    EXPECT_EQ(heard, (QStringList{"first 1", "first 2", "added 2"}));
}

// A package may go before the window that listens to it, and the other way round.
TEST(Subscribers, AHandleMayOutliveWhatItSubscribedTo) {
    int heard = 0;
    Subscription kept;
    {
        Subscribers<> changes;
        kept = changes.Add([&] { ++heard; });
        changes.Tell();
    }
    kept.Cancel();
    EXPECT_EQ(heard, 1);
}

}  // namespace
}  // namespace tavlo
