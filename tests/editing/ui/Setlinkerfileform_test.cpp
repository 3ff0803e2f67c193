/*
 * Checks the dialog through its real widgets: text is set, buttons are clicked, and titles,
 * enabled states and the dialog result are read back. The dialog is shown without a modal loop, so
 * a click has done its work when the call returns, and questions are met by answers queued in
 * ScriptedPerson beforehand. The node and the journal are then compared to see what OK or Cancel
 * did to the tree. Some tests look at matters of the window alone, such as menu hints and the file
 * filter. The last one enters through the SetLinkerFile command, with a callback in place of the
 * modal run.
 */
#include "editing/ui/Setlinkerfileform.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <memory>

#include "editing/EditingScene.h"
#include "model/LinkRecord.h"
#include "model/UndoKinds.h"
#include "support/ScriptedPerson.h"
#include "support/TreeFixture.h"

namespace tavlo::test {
namespace {

// A node "N" with three file links, in a new package, and its dialog shown.
class SetLinkerFileFormTest : public ::testing::Test {
  protected:
    // Selects N first and keeps its pointer, as the links are added to that node and Open hands it
    // to the form.
    void SetUp() override {
        scene_.Build({"A", "\tB", "N"});
        node_ = scene_.Select("N");
        AddLink(node_, LinkKind::LocalOrLan, "/one.txt", "first");
        AddLink(node_, LinkKind::LocalOrLan, "/two.txt");
        AddLink(node_, LinkKind::LocalOrLan, "http://three.org", "third");
    }
    // asked: the person the dialog asks; none: the fixture's.
    TfrmSetLinkerFile& Open(int start = 0, PersonInterface* asked = nullptr) {
        // A second call would replace form_ and destroy the earlier dialog, so a reference from an
        // earlier Open must not be used after it.
        form_ = std::make_unique<TfrmSetLinkerFile>(scene_.package, scene_.journal, scene_.host,
                                                    asked ? *asked : person_, node_, start);
        form_->show();
        return *form_;
    }
    QString Describe() { return DescribeTreeWithLinks(scene_.Tree()); }

    ScriptedPerson person_;
    EditingScene scene_{person_};
    TNode* node_ = nullptr;
    // Declared last, so it is destroyed before the scene and the fixture's person that its
    // constructor was given.
    std::unique_ptr<TfrmSetLinkerFile> form_;
};

TEST_F(SetLinkerFileFormTest, OpensOnTheStartRecordWithItsButtons) {
    TfrmSetLinkerFile& form = Open(2);
    EXPECT_EQ(form.windowTitle(), "Setting property");
    // The flags are a bit set, so the one bit is tested with & and the others are left open.
    EXPECT_TRUE(form.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(form.grpLink()->title(), "Link NO:3");
    EXPECT_EQ(form.edtLinkPath()->text(), "http://three.org");
    EXPECT_EQ(form.memDescription()->toPlainText(), "third");
    EXPECT_TRUE(form.btnFirst()->isEnabled());
    EXPECT_TRUE(form.btnBack()->isEnabled());
    // Index 2 of three is the end of the list, so there is nowhere for Last to go.
    EXPECT_FALSE(form.btnLast()->isEnabled());
    EXPECT_TRUE(form.btnDelete()->isEnabled());
    EXPECT_EQ(form.btnBrowse()->text(), "&Browse...");
}

TEST_F(SetLinkerFileFormTest, TypingMovingAndOkChangeTheNodeOnce) {
    TfrmSetLinkerFile& form = Open();
    form.memDescription()->setPlainText("edited");
    form.btnNext()->click();
    EXPECT_EQ(form.grpLink()->title(), "Link NO:2");
    EXPECT_EQ(form.edtLinkPath()->text(), "/two.txt");
    form.btnLast()->click();
    // Last stands on index 2, so this Next opens the new record that would be number 4.
    form.btnNext()->click();
    EXPECT_EQ(form.grpLink()->title(), "Link NO:4");
    EXPECT_TRUE(form.edtLinkPath()->text().isEmpty());
    form.btnOK()->click();  // an empty new record above the first: warned, stays open
    EXPECT_EQ(person_.LastText(), "The information inputted isn't integrated!");
    // A refused OK must leave the dialog open with its state, so that the path can be filled in
    // and OK pressed again, as happens next.
    EXPECT_TRUE(form.isVisible());
    form.edtLinkPath()->setText("/four.txt");
    form.btnOK()->click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Accepted);
    // The whole tree is compared, including the Bookmark and Recycle Bin nodes that the new
    // package holds besides A, B and N. "edited" was typed on record 1 three moves before OK, so
    // this also shows that the dialog kept it.
    EXPECT_EQ(Describe(),
              "A\n\tB\nN [Local OR LAN:/one.txt|edited] [Local OR LAN:/two.txt] "
              "[Local OR LAN:http://three.org|third] [Local OR LAN:/four.txt]\nBookmark "
              "[Book Mark:]\nRecycle Bin [Recycle Station:]");
    EXPECT_EQ(scene_.Undo(), "&Undo(Change Property of Node)");
}

TEST_F(SetLinkerFileFormTest, CancelChangesNothing) {
    const QString before = Describe();
    TfrmSetLinkerFile& form = Open();
    form.edtLinkPath()->setText("/elsewhere");
    form.btnCancel()->click();
    // The typed path is dropped without a question, and the journal gets no step.
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_EQ(Describe(), before);
    EXPECT_EQ(scene_.journal.Count(), 0);
}

TEST_F(SetLinkerFileFormTest, DeleteAsksAndDisablesItselfOnAnEmptyList) {
    TfrmSetLinkerFile& form = Open();
    // The view stays at index 0: the next record moves up after each deletion, until the third
    // click empties the list.
    for (int i = 0; i < 3; ++i) {
        person_.Answer(PersonInterface::Ok);
        form.btnDelete()->click();
    }
    EXPECT_EQ(person_.Texts(), QStringList(3, "Are you sure to delete current link setup?"));
    EXPECT_FALSE(form.btnDelete()->isEnabled());
    EXPECT_TRUE(form.edtLinkPath()->text().isEmpty());
    // An emptied list is a valid result, so OK closes the dialog although the path field is blank.
    form.btnOK()->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(node_->LinkCount(), 0);
}

TEST_F(SetLinkerFileFormTest, FormatExamplesStartThePathAndSetItsHint) {
    TfrmSetLinkerFile& form = Open();
    const QList<QAction*> items = form.FormatExamples()->actions();
    ASSERT_EQ(items.size(), 4);
    struct Case {
        int item;
        const char* path;
        bool hint;
    };
    // The order matters: item 1 follows one with a hint, so its empty tooltip shows that the old
    // hint was cleared, and item 0 comes last to show that an empty example clears the path.
    for (const Case& c : {Case{3, "{Hyperlink} ", true}, Case{1, "http://www.", false},
                          Case{2, "{DataPackage} ", false}, Case{0, "", true}}) {
        items[c.item]->trigger();
        EXPECT_EQ(form.edtLinkPath()->text(), c.path);
        EXPECT_EQ(!form.edtLinkPath()->toolTip().isEmpty(), c.hint) << c.item;
    }
    const int widest = form.FormatExamples()->fontMetrics().horizontalAdvance(items[0]->text());
    EXPECT_GE(form.FormatExamples()->minimumWidth(), widest + 30);
}

TEST_F(SetLinkerFileFormTest, BrowseTakesTheChosenFileAndCancelKeepsThePath) {
    TfrmSetLinkerFile& form = Open();
    person_.AnswerFile("/chosen/file.txt");
    form.btnBrowse()->click();
    EXPECT_EQ(form.edtLinkPath()->text(), "/chosen/file.txt");
    // An empty name is what a cancelled file dialog gives, and it must not overwrite the path.
    person_.AnswerFile("");
    form.btnBrowse()->click();
    EXPECT_EQ(form.edtLinkPath()->text(), "/chosen/file.txt");
}

// The names a file dialog's filter lets through, read as the dialog reads it: the
// patterns in the last parentheses, or the whole text.
QStringList FilterPatterns(const QString& filter) {
    const qsizetype open = filter.lastIndexOf(u'(');
    // For "All (*)" the opening parenthesis is at 4 and the closing one at 6, so mid(5, 1) gives
    // "*". Taking the last pair skips parentheses in the description.
    const QString patterns =
        open < 0 ? filter : filter.mid(open + 1, filter.lastIndexOf(u')') - open - 1);
    return patterns.split(u' ', Qt::SkipEmptyParts);
}

TEST_F(SetLinkerFileFormTest, BrowseListsEveryFileAlsoThoseWithoutADot) {
    // Notes the filter and then passes the call on, so the answer still comes from ScriptedPerson.
    struct FilterRecorder : ScriptedPerson {
        QString ChooseFile(const QString& caption, const QString& start,
                           const QString& filter) override {
            filters << filter;
            return ScriptedPerson::ChooseFile(caption, start, filter);
        }
        QStringList filters;
    } recorder;
    Open(0, &recorder).btnBrowse()->click();
    ASSERT_EQ(recorder.filters.size(), 1);
    const QStringList patterns = FilterPatterns(recorder.filters.front());
    // Names without a dot are the point: "*.*" would match note.txt but not README or Makefile,
    // whereas "*" matches the four.
    for (const char* name : {"README", "Makefile", "note.txt", ".profile"})
        EXPECT_TRUE(QDir::match(patterns, QString::fromLatin1(name))) << name;
}

TEST_F(SetLinkerFileFormTest, FormatExamplesShowPathsAsThisDesktopWritesThem) {
    const QList<QAction*> items = Open().FormatExamples()->actions();
    ASSERT_EQ(items.size(), 4);
    const QString home = QDir::toNativeSeparators(QDir::homePath());
    for (int item : {0, 2}) {
        EXPECT_TRUE(items[item]->text().contains(home)) << items[item]->text().toStdString();
        // A colon followed by a backslash marks a Windows drive path, which would be foreign in an
        // example built on this home folder.
        EXPECT_FALSE(items[item]->text().contains(QStringLiteral(":\\"), Qt::CaseInsensitive))
            << items[item]->text().toStdString();
    }
}

TEST_F(SetLinkerFileFormTest, TheCommandShowsTheDialogThroughItsRunner) {
    int shown = 0;
    SetLinkerFile(scene_.package, scene_.journal, scene_.host, person_, node_, 1, nullptr,
                  [&shown](QDialog& dialog) {
                      // The cast to a reference throws std::bad_cast if the command passes some
                      // other dialog.
                      auto& form = dynamic_cast<TfrmSetLinkerFile&>(dialog);
                      ++shown;
                      EXPECT_EQ(form.edtLinkPath()->text(), "/two.txt");
                      form.edtLinkPath()->setText("{Hyperlink} A\\B");
                      form.btnOK()->click();
                      return form.result();
                  });
    // Without this count the test could pass the checks inside the callback by not calling it.
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(node_->Links()->At(1)->LinkedNode.Get(), FindNodeByPath("A\\B", scene_.Tree()));
}

}  // namespace
}  // namespace tavlo::test
