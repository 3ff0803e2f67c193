#include "cli/LoadedPackage.h"

#include "cli/HeldMessages.h"
#include "common/Notice.h"
#include "packages/PackageQuestions.h"
#include "storage/PackagePath.h"
#include "storage/SaveCommit.h"

namespace tavlo::cli {

namespace {

// How often a reader starts again while saves keep changing the package under it.
constexpr int kReadAttempts = 20;

}  // namespace

bool LoadedPackage::Load(const QString& path, const QString& password, bool forWriting,
                         OpenPackage::Order order) {
    const Outcome<QString> checked = CheckPackagePath(path, QString());
    if (!checked) {
        TellWhy(person, checked.Why());
        return false;
    }
    const QString folder = *checked;
    const QString dataFolder = PackageDataFolder(folder);
    if (forWriting) {
        package.HoldWhileOpen();
        return LoadOnce(folder, password, true, order, person);
    }
    for (int attempt = 1; attempt <= kReadAttempts; ++attempt) {
        const QByteArray before = SaveCommit::FolderStamp(dataFolder);
        const auto changedMeanwhile = [&] { return SaveCommit::FolderStamp(dataFolder) != before; };
        // A file that a save took away mid-read is no reason to ask about the backups.
        HeldMessages held(person, changedMeanwhile);
        const bool loaded = LoadOnce(folder, password, false, order, held);
        if (!changedMeanwhile()) {
            held.Release();
            return loaded;
        }
    }
    // What was read may mix two saves: nothing of it is shown.
    person.Tell(QStringLiteral("The package in %1 was saved again while it was read, %2 times "
                               "in a row; nothing was read.")
                    .arg(dataFolder)
                    .arg(kReadAttempts),
                PersonInterface::Icon::Error);
    return false;
}

bool LoadedPackage::SaveInPlace() {
    Notices told;
    const bool saved = package.Save(Folder(), SaveQuestion(person), told);
    TellAll(person, told);
    return saved;
}

bool LoadedPackage::LoadOnce(const QString& folder, const QString& password, bool forWriting,
                             OpenPackage::Order order, PersonInterface& teller) {
    TQvLoadData::Options options;
    options.recoverInterruptedSave = forWriting;
    options.resumeBackup = ResumeBackupQuestion(teller);
    const OpenPackage::Loaded loaded = package.Load(folder, password, std::move(options), order);
    TellAll(teller, loaded.told);
    load = loaded.load;
    return !loaded.Failed();
}

}  // namespace tavlo::cli
