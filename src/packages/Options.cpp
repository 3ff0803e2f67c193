#include "packages/Options.h"

#include <QCoreApplication>
#include <QFileInfo>

#include "common/FolderPath.h"
#include "common/Notice.h"
#include "common/PersonInterface.h"
#include "common/ProgramFolder.h"
#include "packages/IniFile.h"
#include "packages/PackageFolderText.h"
#include "storage/PackagePath.h"

namespace tavlo {

namespace {

const QString kSection = QStringLiteral("SYSTEM");
const QString kDefaultFolderKey = QStringLiteral("sPathOfOpenDataBase");
const QString kImportModeKey = QStringLiteral("IMPORT_MODE");

}  // namespace

void TQvOptions::Read(const QString& iniPath) {
    IniFile ini;
    // An unreadable file gives the defaults, as a missing one does.
    static_cast<void>(ini.Load(iniPath));
    sPathOfOpenDataBase = ini.Value(kSection, kDefaultFolderKey);
    bool ok = false;
    const int mode = ini.Value(kSection, kImportModeKey).toInt(&ok);
    IMPORT_MODE = ok ? static_cast<quint8>(mode) : 0;  // kept in one byte
}

Done TQvOptions::Write(const QString& iniPath, const FileFaults& faults) const {
    IniFile ini;
    // Never rewrite a file whose other settings could not be read: they would be lost.
    if (Done read = ini.Load(iniPath); !read) return read;
    ini.SetValue(kSection, kDefaultFolderKey, sPathOfOpenDataBase);
    ini.SetValue(kSection, kImportModeKey, QString::number(IMPORT_MODE));
    return ini.Save(iniPath, faults);
}

TQvOptions& Options() {
    // Built on the first call and handed out by reference, so a change made through one caller is
    // seen by the others.
    static TQvOptions options;
    return options;
}

QString DefaultOptionsFilePath() {
    // The file path can be asked for only while an application object exists; without one a fixed
    // name is used. Just the last suffix is dropped, so "my.tavlo.exe" gives "my.tavlo.INI".
    const QString executable =
        QCoreApplication::instance()
            ? QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName()
            : QStringLiteral("tavlo");
    return JoinPath(WritableProgramFolder(), executable + QStringLiteral(".INI"));
}

bool IsProgramFolder(const QString& path) {
    return SameFolderText(path, ProgramFolder());
}

QString StartupPackageFolder(TQvOptions& options, const QString& iniPath, PersonInterface& person,
                             const FileFaults& faults) {
    options.Read(iniPath);
    const QString configured = options.sPathOfOpenDataBase;
    if (configured.isEmpty()) return ProgramFolder();
    // The checked folder, not the text as configured: a configured ".../Tavlo" names the
    // package above it, and a relative path is taken inside the program folder.
    if (const Outcome<QString> packageFolder = CheckPackagePath(configured, ProgramFolder()))
        return *packageFolder;
    const QString question =
        u'[' + JoinPath(configured, QStringLiteral("Tavlo")) + u']' +
        QStringLiteral(
            "Folder cannot be found ,please set default data package path again! "
            "Program will open the data package in program's installed path. If "
            "save program's install path as default path?");
    if (person.Ask(question, PersonInterface::Icon::Question,
                   PersonInterface::Yes | PersonInterface::No,
                   PersonInterface::No) != PersonInterface::Yes)
        return ProgramFolder();
    options.sPathOfOpenDataBase = ProgramFolder();
    TellIfFailed(person, options.Write(iniPath, faults));
    return ProgramFolder();
}

}  // namespace tavlo
