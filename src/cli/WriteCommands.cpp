#include <QDir>
#include <cstdio>

#include "cli/Commands.h"
#include "cli/LoadedPackage.h"
#include "cli/PasswordLine.h"
#include "common/Notice.h"
#include "common/PersonInterface.h"
#include "packages/OpenPackage.h"
#include "packages/PackageQuestions.h"
#include "storage/PackagePath.h"
#include "storage/PasswordChange.h"
#include "storage/PasswordText.h"

namespace tavlo::cli {

int Resave(const Arguments& args, PersonInterface& person) {
    LoadedPackage loaded(person);
    // In sibling order, as the window loads it, so that what is written is what its Save
    // writes; a package already in order is only checked, not sorted.
    if (!loaded.Load(args.folder, args.password, true, OpenPackage::Order::Siblings))
        return kFailed;
    return loaded.SaveInPlace() ? kOk : kFailed;
}

int New(const Arguments& args, PersonInterface& person) {
    if (!IsPrintablePassword(args.password)) {
        person.Tell(kUnprintablePassword, PersonInterface::Icon::Error);
        return kFailed;
    }
    const QString folder = QDir(args.folder).absolutePath();
    if (!QDir(folder).exists()) {
        std::fprintf(stderr, "tavlo-cli: no such folder: %s\n", qPrintable(folder));
        return kFailed;
    }
    if (HoldsAnyPackageFile(folder) &&
        person.Ask(QStringLiteral("%1 already holds a package. Replace it with a new empty "
                                  "one? Its Data.mdb and TData.fam are kept as ~Data.mdb and "
                                  "~TData.fam.")
                       .arg(folder),
                   PersonInterface::Icon::Warning, PersonInterface::Yes | PersonInterface::No,
                   PersonInterface::No) != PersonInterface::Yes)
        return kFailed;
    OpenPackage package;
    package.StartNew();
    package.SetPassword(args.password);
    Notices told;
    const bool saved = package.Save(folder, SaveQuestion(person), told);
    TellAll(person, told);
    return saved ? kOk : kFailed;
}

int Passwd(const Arguments& args, PersonInterface& person) {
    const Outcome<QString> checked = CheckPackagePath(args.folder, QString());
    if (!checked) {
        TellWhy(person, checked.Why());
        return kFailed;
    }
    const QString folder = *checked;
    QString oldPassword = ReadPasswordLine();
    QString newPassword = ReadPasswordLine();
    QString confirmation = ReadPasswordLine();
    // The old password is the one the package is open with, as after a log-on: without
    // it, an empty new password (removing the protection) would be refused.
    const Done verified = VerifyNewPassword(newPassword, confirmation, oldPassword);
    if (!verified) TellWhy(person, verified.Why());
    const bool changed =
        verified && TellResult(person, ChangePasswordIn(folder, oldPassword, newPassword, person));
    for (QString* password : {&oldPassword, &newPassword, &confirmation}) WipePassword(*password);
    return changed ? kOk : kFailed;
}

}  // namespace tavlo::cli
