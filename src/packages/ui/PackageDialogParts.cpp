#include "packages/ui/PackageDialogParts.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>

namespace tavlo {

QCheckBox* NewDefaultStartupBox(QWidget* dialog) {
    auto* box = new QCheckBox(QStringLiteral("Setting default Startup."), dialog);
    box->setObjectName(QStringLiteral("chkSetDefultOpened"));
    box->setToolTip(
        QStringLiteral("Hint:Setup this default path via [File]->[Options]>[Startup "
                       "Program]>[default loaded data-package]."));
    return box;
}

PackageDialogButtons NewPackageDialogButtons(QWidget* dialog) {
    PackageDialogButtons buttons{new QHBoxLayout, new QPushButton(QStringLiteral("OK"), dialog),
                                 new QPushButton(QStringLiteral("Cancel"), dialog),
                                 new QPushButton(QStringLiteral("&Browse..."), dialog)};
    buttons.ok->setObjectName(QStringLiteral("btnOK"));
    buttons.ok->setDefault(true);
    buttons.cancel->setObjectName(QStringLiteral("btnCancel"));
    buttons.browse->setObjectName(QStringLiteral("btnBrowse"));
    buttons.row->addStretch(1);
    buttons.row->addWidget(buttons.ok);
    buttons.row->addWidget(buttons.cancel);
    buttons.row->addWidget(buttons.browse);
    return buttons;
}

}  // namespace tavlo
