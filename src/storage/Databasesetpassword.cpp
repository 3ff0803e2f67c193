#include "storage/Databasesetpassword.h"

#include <QFileInfo>

#include "common/PersonInterface.h"
#include "storage/Connection.h"
#include "storage/DatabasePassword.h"
#include "storage/PackageLock.h"
#include "storage/PackagePath.h"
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

// Tells the person what a password change that worked did, and where: a package not
// written yet takes the password at its first save.
void TellChangeDone(const QString& oldPassword, const QString& newPassword,
                    const QString& packageFolder, bool written) {
    const QString done = newPassword.isEmpty()   ? QStringLiteral("The password was removed.")
                         : oldPassword.isEmpty() ? QStringLiteral("The password was set.")
                                                 : QStringLiteral("The password was changed.");
    const QString where = written ? QStringLiteral("Package: ") + packageFolder
                                  : QStringLiteral(
                                        "The package is not saved yet; its first save "
                                        "uses the new password.");
    Person().Tell(done + u'\n' + where, PersonInterface::Icon::Information);
}

bool NoPackageWritten(const QString& packageFolder) {
    return packageFolder.trimmed().isEmpty() ||
           !QFileInfo(PackageDataFolder(packageFolder)).isDir();
}

}  // namespace

bool VerifyNewPassword(const QString& newPassword, const QString& confirmation,
                       const QString& currentPassword) {
    if (newPassword != confirmation) {
        Person().Tell(QStringLiteral("Passwords are not identical,please input again!"),
                      PersonInterface::Icon::Warning);
        return false;
    }
    if (currentPassword.isEmpty() && newPassword.isEmpty()) {
        Person().Tell(QStringLiteral("Inputted password can't be empty"),
                      PersonInterface::Icon::Warning);
        return false;
    }
    return true;
}

QString SettingPasswordError(const QString& file) {
    return QStringLiteral("Setting password error!") + u'(' + file + u')';
}

bool AlterFilePassword(const QString& file, const QString& oldPassword,
                       const QString& newPassword) {
    if (!QFileInfo::exists(file)) return true;
    QString cause;
    if (!IsPrintablePassword(newPassword)) {
        cause = kUnprintablePassword;
    } else {
        TQvConnection connection;
        if (!connection.Open(file, oldPassword, true))
            cause = OpenFailureCause(connection);
        else if (connection.SaveWithPassword(newPassword))
            return true;
        else
            cause = connection.ErrorText();
    }
    Person().Tell(SettingPasswordError(file) + (cause.isEmpty() ? QString() : u'\n' + cause),
                  PersonInterface::Icon::Error);
    return false;
}

bool ChangePasswordIn(const QString& packageFolder, const QString& oldPassword,
                      const QString& newPassword) {
    const BusyCursor busy;
    // A package not saved yet has no files: its password is only taken for the first
    // save. Without a folder its paths would otherwise name the file system's root.
    if (NoPackageWritten(packageFolder)) {
        TellChangeDone(oldPassword, newPassword, packageFolder, false);
        return true;
    }
    try {
        const QString data = PackageFile(packageFolder, QStringLiteral("Data.mdb"));
        const QString backup = PackageFile(packageFolder, QStringLiteral("~Data.mdb"));
        // Another program writing the package meanwhile would undo the change or lose
        // its own.
        const QString dataFolder = PackageDataFolder(packageFolder);
        const PackageLock lock(dataFolder);
        if (!lock.IsLocked()) {
            Person().Tell(SettingPasswordError(data) + u'\n' + lock.RefusalText(dataFolder),
                          PersonInterface::Icon::Error);
            return false;
        }
        // An interrupted save finishes first: its staged database still has the old
        // password and would otherwise replace the changed file later.
        QString error;
        if (!SaveCommit::Recover(dataFolder, &error)) {
            Person().Tell(SettingPasswordError(data) + u'\n' + error, PersonInterface::Icon::Error);
            return false;
        }
        if (!AlterFilePassword(data, oldPassword, newPassword)) return false;
        if (AlterFilePassword(backup, oldPassword, newPassword)) {
            TellChangeDone(oldPassword, newPassword, packageFolder, QFileInfo::exists(data));
            return true;
        }
        AlterFilePassword(data, newPassword, oldPassword);
        return false;
    } catch (...) {
        return false;
    }
}

}  // namespace tavlo
