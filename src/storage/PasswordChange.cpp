#include "storage/PasswordChange.h"

#include <QFileInfo>

#include "common/AtomicFile.h"
#include "common/RegularFile.h"
#include "storage/Connection.h"
#include "storage/EncryptedDatabase.h"
#include "storage/PackageLock.h"
#include "storage/PackagePath.h"
#include "storage/PasswordBeside.h"
#include "storage/PasswordText.h"
#include "storage/SaveCommit.h"

namespace tavlo {

namespace {

// Why the file could not be opened with the old password, in words for the person.
QString OpenFailureCause(const TQvConnection& connection) {
    switch (connection.Error()) {
        case OpenError::WrongPassword:
            return kWrongOldPassword;
        case OpenError::NeedsPassword:
            return kWrongOldPassword + QStringLiteral(" None was given, but the package has one.");
        default:
            return connection.ErrorText();
    }
}

// What a password change that worked did, and where: a package not written yet takes
// the password at its first save.
Notice ChangeDone(const QString& oldPassword, const QString& newPassword,
                  const QString& packageFolder, bool written) {
    const QString done = newPassword.isEmpty()   ? QStringLiteral("The password was removed.")
                         : oldPassword.isEmpty() ? QStringLiteral("The password was set.")
                                                 : QStringLiteral("The password was changed.");
    const QString where = written ? QStringLiteral("Package: ") + packageFolder
                                  : QStringLiteral(
                                        "The package is not saved yet; its first save "
                                        "uses the new password.");
    return {PersonInterface::Icon::Information, done + u'\n' + where};
}

bool NoPackageWritten(const QString& packageFolder) {
    return packageFolder.trimmed().isEmpty() ||
           !QFileInfo(PackageDataFolder(packageFolder)).isDir();
}

// An encrypted file is read whole into memory; SQLite keeps no journal for it.
bool LooksEncrypted(const QString& file) {
    RegularFile in(file);
    QByteArray start;
    return in.IsOpen() && in.Read(kEncryptedHeaderSize, start) && HasEncryptedMagic(start);
}

enum class Staging { Staged, Unchanged, Failed };

// Writes the content of file under the new password (plain when it is empty) to staged,
// a new name beside it; oldPassword opens it. Failed: cause says why.
Staging StageWithPassword(const QString& file, const QString& staged, const QString& oldPassword,
                          const QString& newPassword, const StorageOptions& options,
                          QString& cause) {
    if (!IsPrintablePassword(newPassword)) {
        cause = kUnprintablePassword;
        return Staging::Failed;
    }
    if (!LooksEncrypted(file)) {
        // Opened under its own name, a plain file gets an unfinished write of SQLite's
        // rolled back before it is read under another.
        TQvConnection live(options);
        if (!live.Open(file, oldPassword, true)) {
            cause = OpenFailureCause(live);
            return Staging::Failed;
        }
        if (newPassword.isEmpty()) return Staging::Unchanged;
    }
    // Linked under the staged name, the file keeps its rights, and no byte of it is copied
    // before it is rewritten there.
    if (const Done kept = KeepCopyOf(file, staged, options.faults); !kept) {
        cause = kept.Why().Text();
        return Staging::Failed;
    }
    TQvConnection connection(options);
    if (!connection.Open(staged, oldPassword, true)) {
        cause = OpenFailureCause(connection);
        return Staging::Failed;
    }
    if (connection.SaveWithPassword(newPassword)) return Staging::Staged;
    cause = connection.ErrorText();
    return Staging::Failed;
}

// What changing the password of several files together came to; file names the one
// that failed.
struct PasswordCommit {
    Outcome<SaveCommit::Committed> committed = SaveCommit::Committed{};
    QString file;
};

// Changes the password of the existing files of one folder in one commit: stopped or
// failing at any step, they all keep the old password or all have the new one.
PasswordCommit CommitNewPassword(const QString& folder, const QStringList& files,
                                 const QString& oldPassword, const QString& newPassword,
                                 const StorageOptions& options) {
    SaveCommit commit(folder, options.faults);
    QList<SaveCommit::Entry> entries;
    PasswordCommit result;
    QString cause;
    for (const QString& file : files) {
        const QString name = QFileInfo(file).fileName();
        switch (StageWithPassword(file, commit.StagedPath(name), oldPassword, newPassword, options,
                                  cause)) {
            case Staging::Staged:
                entries.append({name, {}, {}});
                break;
            case Staging::Unchanged:
                break;
            case Staging::Failed:
                entries.append({name, {}, {}});
                commit.Abandon(entries);
                return {Failure{cause}, file};
        }
    }
    if (entries.isEmpty()) return result;
    return {commit.Commit(entries), files.first()};
}

// What a change came to: made, with what told says and a warning when the next writer
// finishes it, or the failure.
Outcome<Notices> Result(const PasswordCommit& result, Notices told = {}) {
    if (!result.committed)
        return Failure{SettingPasswordError(result.file), result.committed.Why().Text()};
    if (const std::optional<Failure>& unfinished = result.committed->unfinished)
        told.push_back({PersonInterface::Icon::Warning,
                        UnfinishedCommitText(QFileInfo(result.file).path(), unfinished->Text())});
    return told;
}

}  // namespace

Done VerifyNewPassword(const QString& newPassword, const QString& confirmation,
                       const QString& currentPassword) {
    if (newPassword != confirmation)
        return Failure{QStringLiteral("Passwords are not identical,please input again!"),
                       {},
                       PersonInterface::Icon::Warning};
    if (currentPassword.isEmpty() && newPassword.isEmpty())
        return Failure{
            QStringLiteral("Inputted password can't be empty"), {}, PersonInterface::Icon::Warning};
    return {};
}

QString SettingPasswordError(const QString& file) {
    return QStringLiteral("Setting password error!") + u'(' + file + u')';
}

Outcome<Notices> AlterFilePassword(const QString& file, const QString& oldPassword,
                                   const QString& newPassword, const StorageOptions& options) {
    if (!QFileInfo::exists(file)) return Notices{};
    return Result(
        CommitNewPassword(QFileInfo(file).path(), {file}, oldPassword, newPassword, options));
}

Outcome<Notices> ChangePasswordIn(const QString& packageFolder, const QString& oldPassword,
                                  const QString& newPassword, PersonInterface& person,
                                  const StorageOptions& options) {
    const BusyCursor busy(person);
    // A package not saved yet has no files: its password is only taken for the first
    // save. Without a folder its paths would otherwise name the file system's root.
    if (NoPackageWritten(packageFolder))
        return Notices{ChangeDone(oldPassword, newPassword, packageFolder, false)};
    const QString data = PackageFile(packageFolder, QStringLiteral("Data.mdb"));
    try {
        // Another program writing the package meanwhile would undo the change or lose
        // its own.
        const QString dataFolder = PackageDataFolder(packageFolder);
        const PackageLock lock(dataFolder);
        if (!lock.IsLocked())
            return Failure{SettingPasswordError(data), lock.RefusalText(dataFolder)};
        // An interrupted save finishes first: its staged database still has the old
        // password and would otherwise replace the changed file later.
        if (const Done recovered = SaveCommit::Recover(dataFolder, options.faults); !recovered)
            return Failure{SettingPasswordError(data), recovered.Why().Text()};
        QStringList files;
        for (const QString& file : {data, PackageFile(packageFolder, QStringLiteral("~Data.mdb"))})
            if (QFileInfo(file).isFile()) files << file;
        const PasswordCommit result =
            CommitNewPassword(dataFolder, files, oldPassword, newPassword, options);
        Notices told;
        if (result.committed) {
            told.push_back(
                ChangeDone(oldPassword, newPassword, packageFolder, QFileInfo::exists(data)));
            // The copies set aside and the find histories follow the databases' password.
            const Notices beside =
                ApplyPasswordBeside(dataFolder, oldPassword, newPassword, person, options);
            told.insert(told.end(), beside.begin(), beside.end());
        }
        return Result(result, std::move(told));
    } catch (...) {
        // Out of memory, most likely: the change was not made.
        return Failure{SettingPasswordError(data)};
    }
}

}  // namespace tavlo
