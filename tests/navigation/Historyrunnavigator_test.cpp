/*
 * Plays scripted steps of running, browsing and editing against a run history and checks after
 * each step where it led and which buttons are enabled. Runs are listed newest first, so Back
 * raises CurrentIndex and Next lowers it; the first Back only enters browsing, at the newest
 * usable entry. A step goes through Apply, which changes the navigator or the trees, and Describe,
 * which turns the outcome into one line of text. State carries over from step to step, so the
 * order within a script matters.
 */
#include <gtest/gtest.h>

#include <QHash>
#include <QStringList>
#include <QTemporaryDir>
#include <initializer_list>
#include <memory>

#include "model/NodeTree.h"
#include "navigation/Historyrunnavigator.h"
#include "support/QtPrinters.h"

namespace tavlo {
namespace {

// One operation and the state it leaves: "sel=<node>:<link>" for where Back or Next led
// ("sel=-" for nowhere), "at=<CurrentIndex>", then the enabled buttons and "browsing".
struct Step {
    const char* op;
    const char* expect;
};

// Plays operations on a navigator over a tree of nodes A to T:
//   run N [k]   the run of node N's link k (0 when left out), path "/runs/N/k"
//   back, next, end, invalidate
//   delete N    destroys the node
//   cut N       moves the node into a journal tree, as cutting or deleting for good does
//   restore N   moves it back from the journal into the main tree, as undo does
//   reload      a package replaced: entries invalidated, every node gone, new nodes
class HistoryRunNavigatorTest : public ::testing::Test {
  protected:
    void SetUp() override { AddNodes(); }

    // Called again by a reload, it overwrites the pointers in nodes_, so a name then stands for
    // the new node. Twenty nodes are enough to overflow the fifteen-entry history.
    void AddNodes() {
        for (char name = 'A'; name <= 'T'; ++name) {
            const QString text(QChar::fromLatin1(name));
            nodes_[text] = tree_.Insert(nullptr, -1, text);
        }
    }

    QString Apply(const QString& op) {
        const QStringList words = op.split(u' ');
        const QString& verb = words[0];
        TNode* node = words.size() > 1 ? nodes_.value(words[1]) : nullptr;
        // Only Back and Next fill this; after the other operations its node is null and is
        // described as "sel=-".
        HistoryStop stop;
        if (verb == u"run") {
            const int link = words.value(2, QStringLiteral("0")).toInt();
            nav_.RecordRun(node, link, QStringLiteral("/runs/%1/%2").arg(words[1]).arg(link));
        } else if (verb == u"back") {
            stop = nav_.Back();
        } else if (verb == u"next") {
            stop = nav_.Next();
        } else if (verb == u"end") {
            nav_.EndBrowsing();
        } else if (verb == u"invalidate") {
            nav_.Invalidate();
        } else if (verb == u"delete") {
            // nodes_ keeps the old pointer, so no later step may name this node before a reload.
            tree_.Remove(node);
        } else if (verb == u"cut") {
            // The node moves as the same object, so its pointer in nodes_ still serves for a later
            // restore.
            journal_.Adopt(nullptr, -1, tree_.Take(node));
        } else if (verb == u"restore") {
            tree_.Adopt(nullptr, -1, journal_.Take(node));
        } else if (verb == u"reload") {
            // The entries are invalidated before Clear destroys the nodes they lead to.
            nav_.Invalidate();
            tree_.Clear();
            AddNodes();
        } else {
            ADD_FAILURE() << "unknown operation " << op.toStdString();
        }
        return Describe(stop);
    }

    QString Describe(const HistoryStop& stop) const {
        QStringList parts;
        parts << (stop.node ? QStringLiteral("sel=%1:%2").arg(stop.node->Text()).arg(stop.linkIndex)
                            : QStringLiteral("sel=-"));
        parts << QStringLiteral("at=%1").arg(nav_.History().CurrentIndex());
        if (nav_.BackEnabled()) parts << QStringLiteral("back");
        if (nav_.NextEnabled()) parts << QStringLiteral("next");
        if (nav_.DownEnabled()) parts << QStringLiteral("down");
        if (nav_.Browsing()) parts << QStringLiteral("browsing");
        return parts.join(u' ');
    }

    void Play(std::initializer_list<Step> steps) {
        int number = 0;
        for (const Step& step : steps) {
            SCOPED_TRACE(QStringLiteral("step %1: %2").arg(++number).arg(step.op).toStdString());
            EXPECT_EQ(Apply(QString::fromLatin1(step.op)), QString::fromLatin1(step.expect));
        }
    }

    QStringList Captions() const {
        QStringList captions;
        for (const HistoryMenuEntry& entry : nav_.FillMenu()) captions << entry.path;
        return captions;
    }

    TNodeTree tree_;
    TNodeTree journal_;
    QHash<QString, TNode*> nodes_;
    // Built on tree_, so it has to be declared after it; it is then also destroyed before it.
    THistoryRunNavigator nav_{tree_};
};

// The list is C, B, A. Back leads to 0, 1 and 2 in turn: at 0 Next is off because nothing is
// newer, at 2 Back is off because nothing is older.
TEST_F(HistoryRunNavigatorTest, BackAndNextOverThreeRuns) {
    Play({
        {"back", "sel=- at=0"},  // nothing run yet
        {"next", "sel=- at=0"},
        {"run A", "sel=- at=0 back down"},
        {"run B", "sel=- at=0 back down"},
        {"run C", "sel=- at=0 back down"},
        {"back", "sel=C:0 at=0 back down browsing"},
        {"back", "sel=B:0 at=1 back next down browsing"},
        {"back", "sel=A:0 at=2 next down browsing"},
        {"next", "sel=B:0 at=1 back next down browsing"},
        {"next", "sel=C:0 at=0 back down browsing"},
    });
}

// A Back or Next with nowhere to go returns the entry it stands on, so the selection is A:0 or B:0
// again and not empty.
TEST_F(HistoryRunNavigatorTest, BrowsingPastEitherEndStaysThere) {
    Play({
        {"run A", "sel=- at=0 back down"},
        {"run B", "sel=- at=0 back down"},
        {"back", "sel=B:0 at=0 back down browsing"},
        {"next", "sel=B:0 at=0 back down browsing"},
        {"back", "sel=A:0 at=1 next down browsing"},
        {"back", "sel=A:0 at=1 next down browsing"},
    });
}

// Ending leaves CurrentIndex at 1; it is the next Back that starts again at 0, with C. The first
// run of D falls into browsing and is dropped, the second is recorded and comes to the front.
TEST_F(HistoryRunNavigatorTest, RunsWhileBrowsingAreNotRecordedAndEndingStartsAgainAtTheNewest) {
    Play({
        {"run A", "sel=- at=0 back down"},
        {"run B", "sel=- at=0 back down"},
        {"run C", "sel=- at=0 back down"},
        {"back", "sel=C:0 at=0 back down browsing"},
        {"back", "sel=B:0 at=1 back next down browsing"},
        {"run D", "sel=- at=1 back next down browsing"},
        {"end", "sel=- at=1 back down"},
        {"back", "sel=C:0 at=0 back down browsing"},
        {"end", "sel=- at=0 back down"},
        {"run D", "sel=- at=0 back down"},
        {"back", "sel=D:0 at=0 back down browsing"},
    });
    EXPECT_EQ(Captions(), (QStringList{"/runs/D/0", "/runs/C/0", "/runs/B/0", "/runs/A/0"}));
}

// Node and link together identify an entry. When A runs again the list goes from B, A:2, A:0 to
// A:0, B, A:2, without growing.
TEST_F(HistoryRunNavigatorTest, TheSameRunIsOneEntryMovedToTheFront) {
    Play({
        {"run A", "sel=- at=0 back down"},
        {"run A 2", "sel=- at=0 back down"},  // another link of the node: another entry
        {"run B", "sel=- at=0 back down"},
        {"run A", "sel=- at=0 back down"},
        {"back", "sel=A:0 at=0 back down browsing"},
        {"back", "sel=B:0 at=1 back next down browsing"},
        {"back", "sel=A:2 at=2 next down browsing"},
    });
    EXPECT_EQ(Captions(), (QStringList{"/runs/A/0", "/runs/B/0", "/runs/A/2"}));
}

TEST_F(HistoryRunNavigatorTest, KeepsTheFifteenNewestRuns) {
    QStringList expected;
    for (char name = 'A'; name <= 'P'; ++name) {
        Apply(QStringLiteral("run ") + QChar::fromLatin1(name));
        expected.prepend(QStringLiteral("/runs/%1/0").arg(QChar::fromLatin1(name)));
    }
    expected.removeLast();  // the 16th run pushed out the first
    EXPECT_EQ(Captions(), expected);
    // The first Back enters at index 0 without moving on, so fifteen of them end at 14, the oldest
    // entry.
    for (int i = 0; i < THistoryRunNavigator::kCapacity; ++i) nav_.Back();
    EXPECT_EQ(nav_.History().CurrentIndex(), 14);
    EXPECT_FALSE(nav_.BackEnabled());
}

// With both entries invalid Back is off, yet "down" stays on because the list is not empty. Once C
// has run, Back from it finds just the invalid B and A: it goes to the end, index 2, and selects
// nothing, while Next passes over B straight to C at 0.
TEST_F(HistoryRunNavigatorTest, AClosedPackagesRunsStayListedButLeadNowhere) {
    Play({
        {"run A", "sel=- at=0 back down"},
        {"run B", "sel=- at=0 back down"},
        {"reload", "sel=- at=0 down"},
        {"back", "sel=- at=0 down"},  // CurrentIndex stays at 0, nothing selected
        {"next", "sel=- at=0 down"},  // not browsing: Next does nothing
        {"end", "sel=- at=0 down"},
        {"run C", "sel=- at=0 back down"},
        {"back", "sel=C:0 at=0 back down browsing"},
        {"back", "sel=- at=2 next down browsing"},  // only invalid entries: moves, selects nothing
        {"next", "sel=C:0 at=0 back down browsing"},
    });
    EXPECT_EQ(Captions(), (QStringList{"/runs/C/0", "/runs/B/0", "/runs/A/0"}));
}

// Invalid entries do not end browsing: the index still moves from 1 to 0, with nothing selected,
// and the run of C is dropped.
TEST_F(HistoryRunNavigatorTest, InvalidatingWhileBrowsingKeepsBrowsing) {
    Play({
        {"run A", "sel=- at=0 back down"},
        {"run B", "sel=- at=0 back down"},
        {"back", "sel=B:0 at=0 back down browsing"},
        {"back", "sel=A:0 at=1 next down browsing"},
        {"invalidate", "sel=- at=1 next down browsing"},
        {"next", "sel=- at=0 back down browsing"},
        {"run C", "sel=- at=0 back down browsing"},  // still browsing: not recorded
    });
}

// The list is D, C, B, A at 0 to 3. With D and B gone, Back stops at 1 and then 3. Next from C
// finds no usable newer entry and goes to 0 without a selection. While browsing, the buttons
// follow the index alone, so Back stays on after A and C are deleted, until ending looks for
// usable entries.
TEST_F(HistoryRunNavigatorTest, RunsOfDeletedNodesAreSkipped) {
    Play({
        {"run A", "sel=- at=0 back down"},
        {"run B", "sel=- at=0 back down"},
        {"run C", "sel=- at=0 back down"},
        {"run D", "sel=- at=0 back down"},
        {"delete D", "sel=- at=0 back down"},
        {"delete B", "sel=- at=0 back down"},
        {"back", "sel=C:0 at=1 back next down browsing"},  // from the newest run still there
        {"back", "sel=A:0 at=3 next down browsing"},
        {"next", "sel=C:0 at=1 back next down browsing"},
        {"next", "sel=- at=0 back down browsing"},
        {"delete A", "sel=- at=0 back down browsing"},
        {"delete C", "sel=- at=0 back down browsing"},
        {"end", "sel=- at=0 down"},  // nothing left to go back to
        {"back", "sel=- at=0 down"},
    });
    EXPECT_EQ(Captions(), (QStringList{"/runs/D/0", "/runs/C/0", "/runs/B/0", "/runs/A/0"}));
}

// A cut node still exists, but outside the navigator's tree, and that is enough to skip its run. B
// is passed over on the way from C at 0 to A at 2; once restored, its old entry at 1 works again
// without a new run.
TEST_F(HistoryRunNavigatorTest, RunsOfNodesCutOutOfTheTreeAreSkippedUntilTheyComeBack) {
    Play({
        {"run A", "sel=- at=0 back down"},
        {"run B", "sel=- at=0 back down"},
        {"run C", "sel=- at=0 back down"},
        {"cut B", "sel=- at=0 back down"},
        {"back", "sel=C:0 at=0 back down browsing"},
        {"back", "sel=A:0 at=2 next down browsing"},
        {"restore B", "sel=- at=2 next down browsing"},
        {"next", "sel=B:0 at=1 back next down browsing"},
        {"cut C", "sel=- at=1 back next down browsing"},
        {"cut B", "sel=- at=1 back next down browsing"},
        {"cut A", "sel=- at=1 back next down browsing"},
        {"end", "sel=- at=1 down"},
    });
}

TEST_F(HistoryRunNavigatorTest, MenuEntriesCarryTheRoleOfTheirPath) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The file is never created, and its path still gets the file role; the folder does exist.
    const QString file = folder.filePath(QStringLiteral("notes.txt"));
    nav_.RecordRun(nodes_["A"], 0, folder.path());
    nav_.RecordRun(nodes_["B"], 0, file);
    nav_.RecordRun(nodes_["C"], 1, QStringLiteral("www.example.com"));
    nav_.RecordRun(nodes_["D"], 0, QStringLiteral("mailto:ann@example.com"));
    nav_.RecordRun(nullptr, 0, QStringLiteral("/no/node"));  // nothing to go back to

    const QList<HistoryMenuEntry> entries = nav_.FillMenu();
    // Four, not five: the run without a node was not recorded. The newest comes first, so D's mail
    // address precedes A's folder.
    ASSERT_EQ(entries.size(), 4);
    EXPECT_EQ(entries[0].path, "mailto:ann@example.com");
    EXPECT_EQ(entries[0].role, NodeRole::LinkedMail);
    EXPECT_EQ(entries[1].path, "www.example.com");
    EXPECT_EQ(entries[1].role, NodeRole::LinkedUrl);
    EXPECT_EQ(entries[2].path, file);
    EXPECT_EQ(entries[2].role, NodeRole::LinkedFile);
    EXPECT_EQ(entries[3].path, folder.path());
    EXPECT_EQ(entries[3].role, NodeRole::LinkedFolder);
}

TEST_F(HistoryRunNavigatorTest, ARunWithoutANodeEnablesNothing) {
    nav_.RecordRun(nullptr, 0, QStringLiteral("/no/node"));
    // Not even "down" is on, as the list is still empty.
    EXPECT_EQ(Describe({}), "sel=- at=0");
    EXPECT_TRUE(nav_.FillMenu().isEmpty());
}

}  // namespace
}  // namespace tavlo
