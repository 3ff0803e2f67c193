/*
 * Fills a menu from the list of recently opened folders and checks the item texts, the position
 * reported on a click, and refilling. The fixture owns the list, the menu and the chosen positions
 * that the callback records.
 */
#include "packages/ui/HistoryOpenMenu.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QMenu>

#include "packages/Historyopenmanager.h"
#include "packages/PackageTestSupport.h"
#include "support/ScriptedPerson.h"

namespace tavlo {
namespace {

using test::PackageScene;
using test::ScriptedPerson;

QStringList Texts(const QMenu& menu) {
    QStringList texts;
    for (const QAction* action : menu.actions()) texts << action->text();
    return texts;
}

class ReopenMenuTest : public ::testing::Test {
  protected:
    PackageScene scene;
    ScriptedPerson person;
    THistoryOpenManager recent{THistoryOpenManager::kLimit, DefaultReopenFilePath()};
    QMenu menu;
    QList<int> chosen;
    QString open;
    void Fill() {
        // The open folder is read when this runs, so a test sets it before calling Fill.
        FillReopenMenu(&menu, recent, open, [this](int position) { chosen << position; });
    }
};

TEST_F(ReopenMenuTest, ListsTheRecentFoldersButTheOpenOne) {
    ASSERT_TRUE(recent.AddPath("/data/R&D"));
    ASSERT_TRUE(recent.AddPath("/data/open"));
    ASSERT_TRUE(recent.AddPath("/data/new"));
    open = "/data/open";
    Fill();
    // The newest folder comes first and the numbers count only the items shown. The ampersand in
    // the folder name is doubled because Qt would otherwise take it as a shortcut marker.
    EXPECT_EQ(Texts(menu), (QStringList{"&0 /data/new", "&1 /data/R&&D"}));

    // The whole list is /data/new at 0, /data/open at 1 and /data/R&D at 2, so the second visible
    // item must report 2.
    menu.actions()[1]->trigger();
    EXPECT_EQ(chosen, QList<int>{2});  // the list position, past the hidden entry
}

TEST_F(ReopenMenuTest, RefillingReplacesTheItemsEvenFromAnItemsOwnClick) {
    recent.SetMenuRebuilder([this] { Fill(); });
    // No Fill is called here: the item appears because AddPath runs the rebuilder set above.
    ASSERT_TRUE(recent.AddPath("/data/a"));
    ASSERT_EQ(menu.actions().size(), 1);
    // Choosing an item adds a folder, which refills the menu while the item still runs.
    FillReopenMenu(&menu, recent, open, [this](int) { EXPECT_TRUE(recent.AddPath("/data/b")); });
    menu.actions()[0]->trigger();
    // No event loop runs in the test, so objects waiting in deleteLater are destroyed here, before
    // the menu is read.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Texts(menu), (QStringList{"&0 /data/b", "&1 /data/a"}));
}

TEST_F(ReopenMenuTest, AnEmptyListGivesAnEmptyMenu) {
    Fill();
    EXPECT_TRUE(menu.actions().isEmpty());
}

}  // namespace
}  // namespace tavlo
