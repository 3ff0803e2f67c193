#pragma once

#include <QDialog>

#include "packages/PackageHost.h"

class QCheckBox;
class QLineEdit;

namespace tavlo {

class PersonInterface;

// The Save dialog: the folder a package is saved into. OK only closes it for an existing
// folder other than the open package's and the program's own.
class TfrmSelectSavePath : public QDialog {
    Q_OBJECT

  public:
    // The person chooses the folder and is told why one cannot be taken.
    TfrmSelectSavePath(const QString& openFolder, PersonInterface& person,
                       QWidget* parent = nullptr);

    // Confirmed only by an OK that closed the dialog.
    const SavePathAnswer& Answer() const { return answer_; }

  private:
    void BrowseClicked();
    void OkClicked();

    QLineEdit* edtOpenPath_;
    QCheckBox* chkSetDefultOpened_;
    QString openFolder_;
    PersonInterface& person_;
    SavePathAnswer answer_;
};

// The save-path question of Save and Save As: the dialog, modal over parent.
SavePathAnswer AskSavePathWithDialog(QWidget* parent, const QString& openFolder,
                                     PersonInterface& person);

}  // namespace tavlo
