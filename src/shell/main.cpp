#include <QApplication>
#include <QMessageBox>
#include <QTreeView>
#include <exception>
#include <memory>

#include "common/ProgramFolder.h"
#include "navigation/ShellOpen.h"
#include "packages/OpenPackage.h"
#include "packages/Options.h"
#include "packages/ui/PackageLogOn.h"
#include "shell/DesktopLauncher.h"
#include "shell/GuiPerson.h"
#include "shell/Help.h"
#include "shell/Main.h"
#include "shell/MainController.h"
#include "shell/PasswordPrompt.h"
#include "shell/Product.h"
#include "shell/Splash.h"
#include "shell/WindowPlacement.h"
#include "shell/Winsyssingleinstance.h"
#include "storage/Databasecompact.h"
#include "storage/PasswordText.h"
#include "storage/ProgramDatabases.h"

#ifdef TAVLO_STARTUP_PROBE
#include "FirstPaintReport.h"
#endif

namespace tavlo {

namespace {

// Loads the package behind the splash window; false when the person cancelled there.
bool LoadWithSplash(TfrmMain& window, PackageCommands& packages, const LogOnAnswer& logOn,
                    GuiPerson& person) {
    TfrmSplash splash(logOn.folder,
                      [&packages, &logOn] { packages.Load(logOn.folder, logOn.password); });
    // Questions asked while loading belong to the splash, which steps aside while they show.
    person.SetParentWindow(&splash);
    person.SetProgressBar(splash.ProgressBar());
    const int result = splash.Run();
    person.SetParentWindow(&window);
    person.SetProgressBar(window.ProgressBar());
    return result != TfrmSplash::kCancelled;
}

// From the claimed single instance to the end of the message loop.
void RunProgram(std::unique_ptr<TWinSysSingleInstance> singleInstance, GuiPerson& person) {
    THelpKeyFilter helpKey(person);
    qApp->installEventFilter(&helpKey);

    OpenPackage package;
    TfrmMain window(package, person);
    TMainController controller(window, person, DefaultReopenFilePath());
    window.AdoptSingleInstance(std::move(singleInstance));
    window.KeepPlacementIn(DefaultPlacementFilePath());
    // Queued, so that the close in progress finishes before the loop ends.
    QObject::connect(&window, &TfrmMain::Closed, qApp, &QCoreApplication::quit,
                     Qt::QueuedConnection);

    const QString folder = StartupPackageFolder(Options(), DefaultOptionsFilePath(), person);
    TemplateDatabase();  // made when missing, so the first save has it
    LoginSettings settings;
    settings.addRecent = [&controller](const QString& folder) {
        controller.Packages().AddRecent(folder);
    };
    LogOnAnswer logOn = LogOnAtStartup(folder, person, settings);
    const bool loaded = logOn.status != kLoginGivenUp &&
                        LoadWithSplash(window, controller.Packages(), logOn, person);
    WipePassword(logOn.password);
    if (!loaded) return;

    window.SetStartupComplete();
#ifdef TAVLO_STARTUP_PROBE
    FirstPaintReport::Install(window.findChild<QTreeView*>(QStringLiteral("treeMain"))->viewport());
#endif
    window.ShowMainWindow(false);
    QApplication::exec();
    TTavloCompactDatabase(package.Folder(), package.Password(), package.Written()).Run();
}

}  // namespace

}  // namespace tavlo

int main(int argc, char** argv) {
    using namespace tavlo;
#ifdef TAVLO_STARTUP_PROBE
    StartProgramClock();
#endif
    QApplication app(argc, argv);
    QApplication::setApplicationName(kProductName);
    // The main window ends the program itself: hiding it in the notification area must not.
    QApplication::setQuitOnLastWindowClosed(false);
    SetProgramFolder(QCoreApplication::applicationDirPath());
    SetShellOpener(UrlShellOpener(DesktopLauncher()));

    auto singleInstance = std::make_unique<TWinSysSingleInstance>(ProgramFolder());
    // Another instance runs and has been asked to show its window.
    if (!singleInstance->Claim()) return 0;

    QApplication::setWindowIcon(ProgramIcon());
    GuiPerson person;
    try {
        RunProgram(std::move(singleInstance), person);
    } catch (const std::exception& failure) {
        QMessageBox::critical(nullptr, kProductName, QString::fromLocal8Bit(failure.what()));
    } catch (...) {
        QMessageBox::critical(nullptr, kProductName, QStringLiteral("Unknown error"));
    }
    return 0;
}
