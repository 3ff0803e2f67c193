#pragma once

#include <QDialog>

#include "common/ui/ModalRunner.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace tavlo {

class PersonInterface;

// The options dialog: the data package loaded at start-up (typed, browsed for, or picked
// from the list of data folder paths) and the import mode. A mode clicked takes effect
// at once for this run; the file is written only by OK.
class TfrmOption : public QDialog {
    Q_OBJECT

  public:
    // openFolder: the open package's, shown when no default is set. run shows the list
    // of data folder paths; iniPath is the options file OK writes. The person is told
    // what OK and the list need to say.
    TfrmOption(const QString& openFolder, PersonInterface& person, QWidget* parent = nullptr,
               ModalRunner run = ExecModal, QString iniPath = QString());

    bool PathChanged() const { return pathChanged_; }

    QLineEdit* edtPathOfCurrentUseFolder() const { return edtPath_; }
    QPushButton* btnBrowse() const { return btnBrowse_; }
    QToolButton* spdBtnDownBrowse() const { return spdBtnDownBrowse_; }
    QRadioButton* radImportToRoot() const { return radImportToRoot_; }
    QRadioButton* radImportToSelect() const { return radImportToSelect_; }
    QRadioButton* radImportMix() const { return radImportMix_; }
    QPushButton* OKBtn() const { return OKBtn_; }
    QPushButton* CancelBtn() const { return CancelBtn_; }

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    QRadioButton* AddModeButton(const QString& caption, quint8 mode);
    void btnBrowseClick();
    void spdBtnDownBrowseClick();
    void OKBtnClick();

    PersonInterface& person_;
    ModalRunner run_;
    QString iniPath_;
    QLineEdit* edtPath_;
    QPushButton* btnBrowse_;
    QToolButton* spdBtnDownBrowse_;
    QRadioButton* radImportToRoot_ = nullptr;
    QRadioButton* radImportToSelect_ = nullptr;
    QRadioButton* radImportMix_ = nullptr;
    QPushButton* OKBtn_ = nullptr;
    QPushButton* CancelBtn_ = nullptr;
    QString openFolder_;
    bool pathChanged_ = false;
};

// The Options command: shows the dialog modally and frees it.
void ShowOptions(QWidget* parent, const QString& openFolder, PersonInterface& person,
                 const ModalRunner& run = ExecModal);

}  // namespace tavlo
