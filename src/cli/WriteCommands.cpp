#include <QDir>
#include <cstdio>
#include <iostream>
#include <string>

#include "cli/Commands.h"
#include "cli/LoadedPackage.h"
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
    save.KeepBackups(package.outcome == TQvLoadData::Outcome::LoadedFromBackup);
    EndWithoutTeardown(save.WritePackage() ? kOk : kFailed);
}

int New(const Arguments& args) {
    if (!QDir(args.folder).exists()) {
        std::fprintf(stderr, "tavlo-cli: no such folder: %s\n", qPrintable(args.folder));
        return kFailed;
    }
    SetCurrentPackagePath(QString());  // a new tree has no folder until it is saved
    TNodeTree tree;
    TNode* bookmark = nullptr;
    TNode* recycleBin = nullptr;
    CreateMissingSpecialNodes(tree, bookmark, recycleBin);
    return TQvSaveData(tree, QDir(args.folder).absolutePath()).WritePackage() ? kOk : kFailed;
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
