#include <QDir>
#include <QFile>

#include "MainWindowFixture.h"
#include "shell/MainController.h"

namespace tavlo::test {
namespace {

QByteArray Bytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A package whose TData.fam is damaged while its backups are good, opened as at start-up
// by a person who answers Cancel to the question about the backups.
class MainCancelledLoadTest : public MainWindowFixture {
  protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        ASSERT_TRUE(places_.isValid());
        ASSERT_TRUE(WritePackage(folder_, {QStringLiteral("Films"), QStringLiteral("Songs")}));
        // A save in place, so that the backups exist.
        ASSERT_TRUE(LoadPackage(folder_));
        ASSERT_TRUE(Controller().Packages().SavePackage(false));
        QFile outline(File(QStringLiteral("TData.fam")));
        ASSERT_TRUE(outline.open(QIODevice::WriteOnly | QIODevice::Truncate));
        outline.write(kDamaged);
        outline.close();
        for (const QString& name : Names()) before_ << Bytes(File(name));

        person_.Answer(PersonInterface::Cancel);
        EXPECT_FALSE(LoadPackage(folder_));
        ASSERT_EQ(person_.AllShown().size(), 1u);
        ASSERT_TRUE(person_.AllShown()[0].text.startsWith(
            QStringLiteral("Loading Data error! If resume backup data?")));
        person_.ClearTexts();
    }

    QString DataFolder() const { return folder_ + QStringLiteral("/Tavlo"); }
    QString File(const QString& name) const { return DataFolder() + u'/' + name; }
    static QStringList Names() {
        return {QStringLiteral("Data.mdb"), QStringLiteral("TData.fam"),
                QStringLiteral("~Data.mdb"), QStringLiteral("~TData.fam")};
    }
    QStringList SetAside() const {
        return QDir(DataFolder()).entryList({QStringLiteral("*.damaged-*")}, QDir::Files);
    }

    static constexpr const char* kDamaged = "Films\r\n\t\t\tToo deep\r\n";
    QTemporaryDir places_;
    const QString folder_ = places_.filePath(QStringLiteral("films"));
    QList<QByteArray> before_;
};

// The partial tree is not taken for the package: the first save asks, naming what was
// not loaded. No leaves every file as it was; Yes writes the tree, keeps the good backups
// and sets the damaged files aside instead of making them the backups.
TEST_F(MainCancelledLoadTest, TheFirstSaveAsksAndNeverReplacesTheBackups) {
    for (const auto answer : {PersonInterface::No, PersonInterface::Yes}) {
        SCOPED_TRACE(answer);
        person_.Answer(answer);
        EXPECT_EQ(Controller().Packages().SavePackage(false), answer == PersonInterface::Yes);
        ASSERT_EQ(person_.AllShown().size(), 1u) << person_.Texts().join(u'|').toStdString();
        EXPECT_TRUE(person_.AllShown()[0].question);
        EXPECT_TRUE(person_.AllShown()[0].text.startsWith(
            QStringLiteral("The package in ") + DataFolder() +
            QStringLiteral(" was not loaded completely: TData.fam could not be read (Invalid "
                           "level (3) for item \"Too deep\"), so only the nodes before that "
                           "fault are shown, and none of the links of Data.mdb.\n")))
            << person_.AllShown()[0].text.toStdString();
        person_.ClearTexts();
        EXPECT_EQ(Bytes(File(QStringLiteral("~Data.mdb"))), before_[2]);
        EXPECT_EQ(Bytes(File(QStringLiteral("~TData.fam"))), before_[3]);
        if (answer == PersonInterface::No) {
            EXPECT_EQ(Bytes(File(QStringLiteral("Data.mdb"))), before_[0]);
            EXPECT_EQ(Bytes(File(QStringLiteral("TData.fam"))), before_[1]);
            EXPECT_TRUE(SetAside().isEmpty());
        }
    }
    // The damaged outline is kept aside, and the tree shown is the package now.
    const QStringList aside = SetAside();
    ASSERT_EQ(aside.size(), 2) << aside.join(u',').toStdString();
    for (const QString& name : aside) {
        if (name.startsWith(QStringLiteral("TData.fam."))) {
            EXPECT_EQ(Bytes(DataFolder() + u'/' + name), QByteArray(kDamaged));
        }
    }
    EXPECT_TRUE(Bytes(File(QStringLiteral("TData.fam"))).startsWith("Films\r\nBookmark\r\n"))
        << Bytes(File(QStringLiteral("TData.fam"))).toStdString();
    EXPECT_TRUE(Controller().Packages().SavePackage(false));
    EXPECT_TRUE(person_.AllShown().empty()) << person_.Texts().join(u'|').toStdString();
}

}  // namespace
}  // namespace tavlo::test
