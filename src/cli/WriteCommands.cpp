#include <QDir>
#include <cstdio>
#include <iostream>
#include <string>

#include "cli/Commands.h"
#include "cli/LoadedPackage.h"
#include "common/PersonInterface.h"
#include "model/SpecialNodes.h"
#include "packages/CurrentPackage.h"
#include "packages/OperateInfo.h"
#include "storage/DatabasePassword.h"
#include "storage/Databasesetpassword.h"
#include "storage/PackagePath.h"
#include "storage/SaveData.h"

namespace tavlo::cli {

int Resave(const Arguments& args) {
    LoadedPackage package;
    if (!package.Load(args.folder, true)) return kFailed;
    OperateInfo().ReadHistories(PackageFile(package.folder, QStringLiteral("operateinfo")));
    TQvSaveData save(package.tree, package.folder);
    save.KeepBackups(package.load.outcome == TQvLoadData::Outcome::LoadedFromBackup);
    save.DropsUnmatchedLinks(package.load.unmatchedLinks);
    const bool saved = save.WritePackage();
    package.lock.reset();  // ending without teardown would leave the lock file behind
    EndWithoutTeardown(saved ? kOk : kFailed);
}

int New(const Arguments& args) {
    const QString folder = QDir(args.folder).absolutePath();
    if (!QDir(folder).exists()) {
        std::fprintf(stderr, "tavlo-cli: no such folder: %s\n", qPrintable(folder));
        return kFailed;
    }
    if (HoldsAnyPackageFile(folder) &&
        Person().Ask(QStringLiteral("%1 already holds a package. Replace it with a new empty "
                                    "one? Its Data.mdb and TData.fam are kept as ~Data.mdb and "
                                    "~TData.fam.")
                         .arg(folder),
                     PersonInterface::Icon::Warning, PersonInterface::Yes | PersonInterface::No,
                     PersonInterface::No) != PersonInterface::Yes)
        return kFailed;
    SetCurrentPackagePath(QString());  // a new tree has no folder until it is saved
    TNodeTree tree;
    TNode* bookmark = nullptr;
    TNode* recycleBin = nullptr;
    CreateMissingSpecialNodes(tree, bookmark, recycleBin);
    return TQvSaveData(tree, folder).WritePackage() ? kOk : kFailed;
}

int Passwd(const Arguments& args) {
    const QString folder = CheckPackagePath(args.folder, true);
    if (folder.isEmpty()) return kFailed;
    std::string oldPassword, newPassword, confirmation;
    std::getline(std::cin, oldPassword);
    std::getline(std::cin, newPassword);
    std::getline(std::cin, confirmation);
    SetCurrentPackagePath(folder);
    // The old password is the one the package is open with, as after a log-on: without
    // it, an empty new password (removing the protection) would be refused.
    const QString oldText = QString::fromStdString(oldPassword);
    if (!oldText.isEmpty()) SetCurrentPassword(oldText);
    const QString newText = QString::fromStdString(newPassword);
    if (!VerifyNewPassword(newText, QString::fromStdString(confirmation))) return kFailed;
    return ChangePasswordIn(folder, oldText, newText) ? kOk : kFailed;
}

}  // namespace tavlo::cli
