#include "shell/MainExchange.h"

#include <QAction>
#include <QMenu>

#include "common/PersonInterface.h"
#include "exchange/Export.h"
#include "exchange/Import.h"
#include "exchange/ui/Exportform.h"
#include "packages/OpenPackage.h"
#include "packages/Options.h"
#include "packages/ui/PackageLogOn.h"
#include "shell/MainCommands.h"
#include "shell/MainEditing.h"
#include "shell/MainWindowHost.h"

namespace tavlo {

namespace {

// The menu becomes the action's parent and so deletes it, but that alone doesn't list it there;
// the constructor inserts it.
QAction* MakeItem(QMenu* menu, const QString& name, const QString& caption, const QString& hint) {
    auto* action = new QAction(caption, menu);
    action->setObjectName(name);
    action->setStatusTip(hint);
    return action;
}

}  // namespace

TMainExchange::TMainExchange(QWidget& window, MainWindowHost& host, OpenPackage& package,
                             TMainCommands& commands, TMainEditing& editing,
                             NodeTreeModel::IconOfNode icons, PersonInterface& person,
                             std::function<void()> save)
    : window_(window),
      host_(host),
      package_(package),
      editing_(editing),
      icons_(std::move(icons)),
      person_(person),
      save_(std::move(save)) {
    mnuExport =
        MakeItem(commands.FileMenu(), QStringLiteral("mnuExport"), QStringLiteral("&Export"),
                 QStringLiteral("Export project to a data package"));
    mnuImport =
        MakeItem(commands.FileMenu(), QStringLiteral("mnuImport"), QStringLiteral("&Import"),
                 QStringLiteral("Import a data package into current project"));
    commands.AddFileItems({mnuExport, mnuImport});
    connect(mnuExport, &QAction::triggered, this, &TMainExchange::Export);
    connect(mnuImport, &QAction::triggered, this, &TMainExchange::Import);
}

void TMainExchange::Export() {
    if (package_.Tree().IsEmpty()) return;
    WizardPerson person(person_);
    TQvExport engine(package_, person);
    TfrmExport wizard(engine, person, icons_, &window_);
    const bool exported = runModal_(wizard) == QDialog::Accepted;
    if (exported) host_.ShowNode(host_.LastSelectedNode());
}

void TMainExchange::Import() {
    if (package_.Tree().IsEmpty() || !OfferSaveBeforeImport()) return;
    WizardPerson person(person_);
    TQvImport engine(
        package_, Options().IMPORT_MODE,
        [this](const QString& folder) {
            LoginSettings settings;
            settings.parent = &window_;
            const TLoginDataBase login(folder, true, person_, settings);
            return LogOnAnswer(login.Status(),
                               login.Status() == kOpenedWithPassword ? login.Password() : QString(),
                               folder);
        },
        person);
    // The journal's positions count the nodes of the tree before the merge.
    engine.SetAfterMerge([this] { package_.Journal().Clear(); });
    TfrmExport wizard(engine, person, icons_, &window_);
    if (runModal_(wizard) == QDialog::Accepted) ShowImported();
}

bool TMainExchange::OfferSaveBeforeImport() {
    if (!package_.Folder().isEmpty()) return true;
    const PersonInterface::Button answer = person_.Ask(
        QStringLiteral("This package has not been saved yet, so the imported files "
                       "have no folder to be copied into.\nSave it first?"),
        PersonInterface::Icon::Question,
        PersonInterface::Yes | PersonInterface::No | PersonInterface::Cancel, PersonInterface::Yes);
    if (answer == PersonInterface::Yes) save_();
    return answer != PersonInterface::Cancel;
}

void TMainExchange::ShowImported() {
    if (TNode* imported = package_.Selected()) host_.SelectNode(imported);
    host_.ShowNode(host_.LastSelectedNode());
    editing_.RefreshCommands();
}

}  // namespace tavlo
