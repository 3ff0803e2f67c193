#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <QDir>
#include <QFile>

#include "PackageTestSupport.h"
#include "common/AtomicFile.h"
#include "packages/OpenPackage.h"
#include "packages/PackageQuestions.h"
#include "storage/SaveCommit.h"
#include "support/ScriptedPerson.h"

namespace tavlo {
namespace {

constexpr int kKilled = 42;  // the exit status of a save stopped by the test
constexpr const char* kDamaged = "Films\r\n\t\t\tToo deep\r\n";

QByteArray Bytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool ChangesTheFolder(FileStep step) {
    return step == FileStep::Rename || step == FileStep::Sync || step == FileStep::SyncFolder ||
           step == FileStep::Link || step == FileStep::Remove;
}

// The save that follows a load cancelled at the question about the backups, killed
// before each step that changes the package folder in turn: whatever it had done, the
// good backups are still the backups and the damaged outline is still there, as
// TData.fam or set aside, also once the next writer has finished or dropped the save.
TEST(OpenPackageSaveAfterACancelledLoad, KilledAtEachStepKeepsTheBackupsAndTheDamagedFile) {
    test::PackageScene scene;
    int sawNew = 0;
    for (int stopAt = 1;; ++stopAt) {
        SCOPED_TRACE("stopped before step " + std::to_string(stopAt));
        const QString folder = scene.Package(QStringLiteral("pkg%1").arg(stopAt),
                                             {QStringLiteral("Films"), QStringLiteral("Songs")});
        const QString data = folder + QStringLiteral("/Tavlo/");
        {
            test::ScriptedPerson person;
            OpenPackage package;  // a save in place, so that the backups exist
            ASSERT_FALSE(package.Load(folder, QString()).Failed());
            Notices told;
            ASSERT_TRUE(package.Save(folder, SaveQuestion(person), told));
        }
        QFile outline(data + QStringLiteral("TData.fam"));
        ASSERT_TRUE(outline.open(QIODevice::WriteOnly | QIODevice::Truncate));
        outline.write(kDamaged);
        outline.close();
        const QByteArray backupData = Bytes(data + QStringLiteral("~Data.mdb"));
        const QByteArray backupOutline = Bytes(data + QStringLiteral("~TData.fam"));

        const pid_t child = fork();
        if (child == 0) {
            test::ScriptedPerson person;
            person.Answer(PersonInterface::Cancel);  // no backups for the damaged outline
            person.Answer(PersonInterface::Yes);     // save what was read
            OpenPackage package;
            TQvLoadData::Options options;
            options.resumeBackup = ResumeBackupQuestion(person);
            if (!package.Load(folder, QString(), options).Failed()) _exit(2);
            int steps = 0;
            StorageOptions stopped;
            stopped.faults = [&](FileStep step, const QString&) {
                if (ChangesTheFolder(step) && ++steps == stopAt) _exit(kKilled);
                return 0;
            };
            Notices told;
            _exit(package.Save(folder, SaveQuestion(person), told, stopped) ? 0 : 1);
        }
        int status = -1;
        waitpid(child, &status, 0);
        const int exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        ASSERT_TRUE(exit == kKilled || exit == 0) << exit;

        for (const bool recovered : {false, true}) {
            SCOPED_TRACE(recovered ? "after the next writer" : "as the save left it");
            if (recovered) {
                ASSERT_TRUE(SaveCommit::Recover(data));
            }
            EXPECT_EQ(Bytes(data + QStringLiteral("~Data.mdb")), backupData);
            EXPECT_EQ(Bytes(data + QStringLiteral("~TData.fam")), backupOutline);
            // What readers see: the old outline or the new one.
            const QByteArray read = Bytes(SaveCommit::EffectivePath(data, "TData.fam"));
            EXPECT_TRUE(read == kDamaged || read.startsWith("Films\r\nBookmark\r\n"))
                << read.toStdString();
            // The damaged outline under its own name until it is set aside.
            QList<QByteArray> kept{Bytes(data + QStringLiteral("TData.fam"))};
            for (const QString& name :
                 QDir(data).entryList({QStringLiteral("TData.fam.damaged-*")}))
                kept << Bytes(data + name);
            EXPECT_TRUE(kept.contains(QByteArray(kDamaged)));
            if (recovered && read != kDamaged) ++sawNew;
        }
        if (exit == 0) break;  // the save ran to its end
    }
    EXPECT_GT(sawNew, 1);
}

}  // namespace
}  // namespace tavlo
