#include "storage/Databasesetpassword.h"

#include <QFileInfo>

#include "common/PersonInterface.h"
#include "storage/Connection.h"
#include "storage/PackageLock.h"
#include "storage/PackagePath.h"
#include "storage/SaveCommit.h"

namespace tavlo {

namespace {

// The characters the password boxes accept.
bool OnlyLettersAndDigits(const QString& password) {
    for (const QChar c : password) {
        const char16_t u = c.unicode();
        if (!((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9')))
            return false;
    }
    return true;
}

// What every failed change of a file's password starts with.
QString SettingPasswordError(const QString& file) {
    return QStringLiteral("Setting password error!") + u'(' + file + u')';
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

bool AlterFilePassword(const QString& file, const QString& oldPassword,
                       const QString& newPassword) {
    if (!QFileInfo::exists(file)) return true;
    bool changed = false;
    if (OnlyLettersAndDigits(oldPassword) && OnlyLettersAndDigits(newPassword)) {
        TQvConnection connection;
        changed =
            connection.Open(file, oldPassword, true) && connection.SaveWithPassword(newPassword);
    }
    if (!changed) Person().Tell(SettingPasswordError(file), PersonInterface::Icon::Error);
    return changed;
}

bool ChangePasswordIn(const QString& packageFolder, const QString& oldPassword,
                      const QString& newPassword) {
    const BusyCursor busy;
    // A package not saved yet has no files: its password is only taken for the first
    // save. Without a folder its paths would otherwise name the file system's root.
    if (NoPackageWritten(packageFolder)) return true;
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
        if (AlterFilePassword(backup, oldPassword, newPassword)) return true;
        AlterFilePassword(data, newPassword, oldPassword);
        return false;
    } catch (...) {
        return false;
    }
}

}  // namespace tavlo
