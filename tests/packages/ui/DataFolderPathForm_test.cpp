/*
 * Drives the dialog that lists stored data folder paths against a scratch database in a temporary
 * folder. A test puts its rows into the DataFolderPath table with Insert where it needs them, then
 * calls Open, which loads the grid from that database and shows the form. From there the test
 * presses the form's own buttons and reads the outcome from the grid's model, the enabled buttons
 * and ChosenPath.
 */
#include "packages/ui/DataFolderPathForm.h"

#include <gtest/gtest.h>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>

#include "storage/Database.h"
#include "storage/ProgramDatabases.h"
#include "support/ScriptedPerson.h"

namespace tavlo {
namespace {

using test::ScriptedPerson;

class DataFolderPathFormTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        database_ = EnsureScratchDatabase(dir_.path());
        ASSERT_FALSE(database_.isEmpty());
    }

    // Tests call this before Open, so that the form's query finds the rows. A failed ASSERT leaves
    // only this helper and not the calling test, which then goes on with fewer rows.
    void Insert(const QStringList& folders) {
        for (const QString& folder : folders) {
            TQvQuery query;
            ASSERT_TRUE(OpenQuery(query,
                                  "insert into DataFolderPath (OpenDataFolderPath, Remark) "
                                  "values (?1, 'r')",
                                  database_));
            query.BindText(1, folder);
            ASSERT_TRUE(query.Execute());
        }
    }
    void Open() {
        ASSERT_TRUE(form_.OpenQuery(database_));
        form_.SetPathColumnName(QStringLiteral("PathOfDatapackage"));
        form_.show();
    }
    QStringList Folders() const {
        QStringList folders;
        const QAbstractItemModel* model = form_.Grid()->model();
        for (int row = 0; row < model->rowCount(); ++row)
            folders << model->index(row, 0).data().toString();
        return folders;
    }
    // Delete, Up, Down as "DUD" with "-" for a disabled one.
    QString Buttons() const {
        // Position tells the two D letters apart: "D-D" means Delete and Down are enabled while Up
        // is not.
        return QString(form_.spdBtnDelete()->isEnabled() ? u'D' : u'-') +
               (form_.spdBtnUp()->isEnabled() ? u'U' : u'-') +
               (form_.spdBtnDown()->isEnabled() ? u'D' : u'-');
    }

    // Declaration order matters: form_ is built from person_ and so comes after it, and it is
    // destroyed first, before dir_ removes the folder that holds the database.
    QTemporaryDir dir_;
    QString database_;
    ScriptedPerson person_;
    TfrmListOfDataFolderPath form_{person_};
};

TEST_F(DataFolderPathFormTest, AnEmptyListOffersNoButtonsAndNoPath) {
    Open();
    EXPECT_EQ(form_.windowTitle(), "Data package path");
    EXPECT_EQ(form_.spdBtnAppend()->text(), "&Add");
    EXPECT_EQ(form_.spdBtnDelete()->text(), "&Delete");
    EXPECT_EQ(form_.spdBtnUp()->text(), "Move &Up");
    EXPECT_EQ(form_.spdBtnDown()->text(), "Move &Down");
    EXPECT_EQ(Buttons(), "---");
    form_.btnOk()->click();
    EXPECT_EQ(form_.result(), QDialog::Accepted);
    EXPECT_EQ(form_.ChosenPath(), "");
}

TEST_F(DataFolderPathFormTest, ColumnsShareTheWidthWithTheirNames) {
    Insert({"/a"});
    Open();
    const QHeaderView* header = form_.Grid()->horizontalHeader();
    EXPECT_EQ(form_.Grid()->model()->headerData(0, Qt::Horizontal).toString(), "PathOfDatapackage");
    EXPECT_EQ(form_.Grid()->model()->headerData(1, Qt::Horizontal).toString(), "Remarks");
    // The halves are integer divisions: a form 601 wide gives 300 for the path and 250 for the
    // remarks.
    EXPECT_EQ(header->sectionSize(0), form_.width() / 2);
    EXPECT_EQ(header->sectionSize(1), form_.width() / 2 - 50);
}

TEST_F(DataFolderPathFormTest, ButtonsFollowTheCurrentRow) {
    Insert({"/a", "/b", "/c"});
    Open();
    // Opening makes row 0 current, so Up has nowhere to go and stays disabled.
    EXPECT_EQ(Buttons(), "D-D");
    form_.Grid()->selectRow(1);
    EXPECT_EQ(Buttons(), "DUD");
    form_.Grid()->selectRow(2);
    EXPECT_EQ(Buttons(), "DU-");
    // Moving "/c" up from row 2 swaps it with "/b", and the current row follows it to row 1, which
    // enables both moves again.
    form_.spdBtnUp()->click();
    EXPECT_EQ(Folders(), QStringList({"/a", "/c", "/b"}));
    EXPECT_EQ(form_.Grid()->currentIndex().row(), 1);
    EXPECT_EQ(Buttons(), "DUD");
}

TEST_F(DataFolderPathFormTest, AddStoresTheRowOnItsFirstEdit) {
    Open();
    form_.spdBtnAppend()->click();
    EXPECT_EQ(Folders(), QStringList({""}));
    // The added row is still blank, and until its first edit even Delete is off.
    EXPECT_EQ(Buttons(), "---");
    QAbstractItemModel* model = form_.Grid()->model();
    EXPECT_TRUE(model->setData(model->index(0, 0), QStringLiteral("/new")));
    EXPECT_EQ(Buttons(), "D--");
    form_.btnOk()->click();
    EXPECT_EQ(form_.ChosenPath(), "/new");
    // Stored: the next opening shows it.
    TfrmListOfDataFolderPath again(person_);
    ASSERT_TRUE(again.OpenQuery(database_));
    EXPECT_EQ(again.Grid()->model()->rowCount(), 1);
}

TEST_F(DataFolderPathFormTest, DeleteAsksAndTitlesSortBothWays) {
    Insert({"/b", "/a", "/c"});
    Open();
    QHeaderView* header = form_.Grid()->horizontalHeader();
    // Qt signals are public, so the test emits the title click itself instead of simulating the
    // mouse. The first click sorts ascending, the second descending.
    emit header->sectionClicked(0);
    EXPECT_EQ(Folders(), QStringList({"/a", "/b", "/c"}));
    emit header->sectionClicked(0);
    EXPECT_EQ(Folders(), QStringList({"/c", "/b", "/a"}));
    form_.Grid()->selectRow(0);
    // The answer must be ready before the click, because the question comes up while the click is
    // being handled.
    person_.Answer(PersonInterface::Ok);
    form_.spdBtnDelete()->click();
    EXPECT_EQ(Folders(), QStringList({"/b", "/a"}));
    EXPECT_EQ(person_.Texts(), QStringList({"Sure to delete current record?"}));
    // With "/c" gone the rows are "/b" and "/a", so row 1 is "/a".
    form_.Grid()->selectRow(1);
    form_.btnOk()->click();
    EXPECT_EQ(form_.ChosenPath(), "/a");
}

}  // namespace
}  // namespace tavlo
