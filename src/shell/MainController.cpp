#include "shell/MainController.h"

#include <QCoreApplication>
#include <QPointer>

#include "common/Outcome.h"
#include "navigation/OpenParentFolder.h"
#include "navigation/RunLink.h"
#include "packages/ui/HistoryOpenMenu.h"
#include "packages/ui/Opendatapackageform.h"
#include "packages/ui/Optionform.h"
#include "packages/ui/PackageLogOn.h"
#include "packages/ui/Selectsavepathform.h"
#include "packages/ui/SetPasswordDialog.h"
#include "shell/Main.h"
#include "shell/MainHistory.h"

namespace tavlo {

TMainController::TMainController(TfrmMain& window, PersonInterface& person,
                                 const QString& recentFile)
    : QObject(&window),
      window_(window),
      person_(person),
      package_(window.Package()),
      recent_(THistoryOpenManager::kLimit, recentFile),
      packages_(package_, *this, recent_, person) {
    ConnectFileCommands();
    ConnectRunCommands();
    // Exit with unsaved changes asks first; Cancel keeps the program running.
    window_.SetCloseCheck(
        [this] { return packages_.AskSaveChanges() != PackageCommands::kCancelled; });
}

void TMainController::ConnectFileCommands() {
    connect(&window_, &TfrmMain::NewRequested, this, [this] { packages_.New(); });
    connect(&window_, &TfrmMain::OpenRequested, this, [this] {
        ShowOpenDialog(&window_, recent_, package_.Folder(), person_,
                       [this](const QString& folder) {
                           RepaintWhereTheDialogWas();
                           packages_.Open(folder);
                       });
    });
    connect(&window_, &TfrmMain::SaveRequested, this, [this] { packages_.SavePackage(false); });
    connect(&window_, &TfrmMain::SaveAsRequested, this, [this] { packages_.SavePackage(true); });
    connect(&window_, &TfrmMain::SetPasswordRequested, this, [this] {
        // The change rewrites the package's files: they stay the ones the window holds,
        // unless another program had written them before.
        const bool asRead = package_.FilesOnDiskAsRead();
        SetDataBasePassword(package_, person_, &window_);
        if (asRead) package_.TakeFilesOnDiskAsRead();
    });
    connect(&window_, &TfrmMain::OptionsRequested, this,
            [this] { ShowOptions(&window_, package_.Folder(), person_); });
    recent_.SetMenuRebuilder([this] {
        FillReopenMenu(window_.ReopenMenu(), recent_, package_.Folder(),
                       [this](int position) { packages_.Reopen(position); });
    });
    recent_.RebuildMenu();
}

void TMainController::ConnectRunCommands() {
    window_.SetRunNode([this](TNode* node) { RunNode(*this, node); });
    window_.SetRunLink([this](TNode* node, int displayPosition) {
        RunSelectedLink(*this, node, displayPosition);
    });
    window_.SetContainingFolderCheck(HasContainingFolder);
    window_.SetOpenContainingFolder(
        [this](const QString& path) { OpenContainingFolder(path, FailureTeller()); });
}

void TMainController::RepaintWhereTheDialogWas() {
    // A long load holds the window: without this, what the closed dialog covered would
    // show the dialog until the load ends.
    window_.repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

TNodeTree& TMainController::MainTree() {
    return package_.Tree();
}

QString TMainController::PackageFolder() const {
    return package_.Folder();
}

void TMainController::SelectNode(TNode* node) {
    window_.SelectNode(node);
}

// Inside this class the method's name hides the type OpenPackage, so the header writes
// tavlo::OpenPackage for package_.
void TMainController::OpenPackage(const QString& folder) {
    packages_.Open(folder);
}

bool TMainController::Browsing() const {
    return window_.History().Browsing();
}

void TMainController::RecordRun(TNode* node, int displayPosition, const QString& path) {
    window_.History().RecordRun(node, displayPosition, path);
}

void TMainController::EndBrowsing() {
    window_.History().EndBrowsing();
}

TellFailure TMainController::FailureTeller() {
    // The desktop may answer once the window has gone, as the program ends.
    return [controller = QPointer<TMainController>(this)](const Failure& why) {
        if (controller) controller->Tell(why);
    };
}

void TMainController::Tell(const Failure& why) {
    person_.Tell(why.Text(), why.icon);
}

void TMainController::ResetMainWindow() {
    window_.ResetMainWindow();
}

void TMainController::FillPathHistory(const QStringList& paths) {
    window_.FillPathHistory(paths);
}

LogOnAnswer TMainController::LogOn(const QString& packageFolder) {
    LoginSettings settings;
    settings.parent = &window_;
    settings.addRecent = [this](const QString& folder) { packages_.AddRecent(folder); };
    const TLoginDataBase login(packageFolder, true, person_, settings);
    return {login.Status(), login.Status() == kOpenedWithPassword ? login.Password() : QString(),
            packageFolder};
}

SavePathAnswer TMainController::AskSavePath() {
    return AskSavePathWithDialog(&window_, package_.Folder(), person_);
}

void TMainController::FocusTreeAndShowSelected() {
    window_.FocusTreeAndShowSelected();
}

void TMainController::ShowStatusHint(const QString& text) {
    window_.SetHint(text);
}

}  // namespace tavlo
