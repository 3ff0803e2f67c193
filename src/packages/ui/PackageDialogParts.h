#pragma once

class QCheckBox;
class QDialogButtonBox;
class QPushButton;
class QWidget;

namespace tavlo {

// What the Open and Save dialogs share.

// "Setting default Startup.", unticked, with the hint that says where else it is set.
QCheckBox* NewDefaultStartupBox(QWidget* dialog);

// OK (the default button), Cancel and Browse, in the style's button row.
struct PackageDialogButtons {
    QDialogButtonBox* row;
    QPushButton* ok;
    QPushButton* cancel;
    QPushButton* browse;
};
PackageDialogButtons NewPackageDialogButtons(QWidget* dialog);

}  // namespace tavlo
