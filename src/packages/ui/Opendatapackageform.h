#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>

class QCheckBox;
class QComboBox;

namespace tavlo {

class PersonInterface;

class THistoryOpenManager;

// The Open dialog: a package folder typed, picked from the recent folders or browsed to;
// OK only closes it for a folder that holds a package.
class TfrmOpenDataPackage : public QDialog {
    Q_OBJECT

  public:
    // openFolder: the open package's, inside which a relative path is taken; person:
    // chooses a folder on Browse and is told why a path is no package.
    TfrmOpenDataPackage(const QStringList& choices, const QString& openFolder,
                        PersonInterface& person, QWidget* parent = nullptr);

    // After OK: the package folder to open, and whether it becomes the default at start-up.
    const QString& PackageFolder() const { return packageFolder_; }
    bool SetAsDefault() const;

  private:
    void BrowseClicked();
    void OkClicked();

    QComboBox* cmbboxOpenPath_;
    QCheckBox* chkSetDefultOpened_;
    QString openFolder_;
    PersonInterface& person_;
    QString packageFolder_;
};

// The Open command: the dialog over the recent folders without the open package; its OK
// opens the chosen package. The person is told when it cannot become the default.
void ShowOpenDialog(QWidget* parent, const THistoryOpenManager& recent, const QString& openFolder,
                    PersonInterface& person,
                    const std::function<void(const QString&)>& openPackage);

}  // namespace tavlo
