#include "packages/ui/Optionform.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/ui/DialogButtons.h"
#include "packages/Options.h"
#include "packages/OptionsDialogRules.h"
#include "packages/ui/DataFolderPathForm.h"
#include "storage/PackageFolderChooser.h"
#include "storage/ProgramDatabases.h"

namespace tavlo {

namespace {

QLabel* Heading(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

}  // namespace

TfrmOption::TfrmOption(const QString& openFolder, PersonInterface& person, QWidget* parent,
                       ModalRunner run, QString iniPath)
    : QDialog(parent),
      person_(person),
      run_(std::move(run)),
      iniPath_(iniPath.isEmpty() ? DefaultOptionsFilePath() : std::move(iniPath)),
      edtPath_(new QLineEdit(this)),
      btnBrowse_(new QPushButton(QStringLiteral("&Browse..."), this)),
      spdBtnDownBrowse_(new QToolButton(this)),
      openFolder_(openFolder) {
    setWindowTitle(QStringLiteral("Options"));
    edtPath_->setObjectName(QStringLiteral("edtPathOfCurrentUseFolder"));
    edtPath_->setMinimumWidth(320);
    spdBtnDownBrowse_->setObjectName(QStringLiteral("spdBtnDownBrowse"));
    spdBtnDownBrowse_->setArrowType(Qt::DownArrow);

    auto* tabs = new QTabWidget(this);
    auto* tabsheetSystem = new QWidget(tabs);
    tabs->addTab(tabsheetSystem, QStringLiteral("System"));
    auto* page = new QGridLayout(tabsheetSystem);
    page->addWidget(Heading(QStringLiteral("Startup Program"), tabsheetSystem), 0, 0, 1, 4);
    page->addWidget(new QLabel(QStringLiteral("Default loaded data-package:"), tabsheetSystem), 1,
                    0, 1, 4);
    page->addWidget(edtPath_, 2, 0, 1, 2);
    page->addWidget(spdBtnDownBrowse_, 2, 2);
    page->addWidget(btnBrowse_, 2, 3);
    page->addWidget(Heading(QStringLiteral("Importing operation"), tabsheetSystem), 3, 0, 1, 4);
    page->addWidget(new QLabel(QStringLiteral("Import style:"), tabsheetSystem), 4, 0, 1, 4);
    auto* modes = new QButtonGroup(this);
    const struct {
        QRadioButton*& button;
        const char* caption;
    } modeButtons[] = {{radImportToRoot_, "Imported to root"},
                       {radImportToSelect_, "Imported to selected node"},
                       {radImportMix_, "Automatically import to corresponding location"}};
    for (quint8 mode = 0; mode < 3; ++mode) {
        auto* button = new QRadioButton(QString::fromLatin1(modeButtons[mode].caption), this);
        modeButtons[mode].button = button;
        modes->addButton(button);
        page->addWidget(button, 5 + mode, 0, 1, 4);
        button->setChecked(Options().IMPORT_MODE == mode);
        // The mode holds for this run at once, also when the dialog is then cancelled.
        connect(button, &QRadioButton::clicked, this, [mode] { Options().IMPORT_MODE = mode; });
    }
    radImportMix_->hide();  // the import has no such mode

    auto* buttons = new QDialogButtonBox(this);
    OKBtn_ = AddStandardButton(buttons, QDialogButtonBox::Ok, QStringLiteral("OK"),
                               QStringLiteral("OKBtn"));
    OKBtn_->setDefault(true);
    CancelBtn_ = AddStandardButton(buttons, QDialogButtonBox::Cancel, QStringLiteral("Cancel"),
                                   QStringLiteral("CancelBtn"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    layout->addWidget(buttons);

    connect(edtPath_, &QLineEdit::textChanged, this, [this] { pathChanged_ = true; });
    connect(btnBrowse_, &QPushButton::clicked, this, &TfrmOption::btnBrowseClick);
    connect(spdBtnDownBrowse_, &QToolButton::clicked, this, &TfrmOption::spdBtnDownBrowseClick);
    connect(OKBtn_, &QPushButton::clicked, this, &TfrmOption::OKBtnClick);
    connect(CancelBtn_, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmOption::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    const QString folder = Options().sPathOfOpenDataBase;
    edtPath_->setText(folder.isEmpty() ? openFolder_ : folder);
    edtPath_->setFocus();
    // Must follow setText(), which raises the flag when the text differs from what the edit held.
    pathChanged_ = false;
}

void TfrmOption::btnBrowseClick() {
    const QString chosen =
        ChoosePackageFolder(person_, QStringLiteral("Please select a path to store:"), openFolder_);
    if (!chosen.isEmpty()) edtPath_->setText(chosen);
}

void TfrmOption::spdBtnDownBrowseClick() {
    TfrmListOfDataFolderPath list(person_, this);
    if (!list.OpenQuery(ScratchDatabase())) return;
    list.SetPathColumnName(QStringLiteral("PathOfDatapackage"));
    if (run_(list) != QDialog::Accepted) return;
    const QString chosen = list.ChosenPath();
    if (!chosen.isEmpty()) edtPath_->setText(chosen);
}

void TfrmOption::OKBtnClick() {
    QString path = edtPath_->text();
    const bool close = AcceptOptions(path, pathChanged_, Options(), iniPath_, person_);
    if (path != edtPath_->text()) edtPath_->setText(path);
    if (close) accept();
}

void ShowOptions(QWidget* parent, const QString& openFolder, PersonInterface& person,
                 const ModalRunner& run) {
    TfrmOption dialog(openFolder, person, parent, run);
    run(dialog);
}

}  // namespace tavlo
