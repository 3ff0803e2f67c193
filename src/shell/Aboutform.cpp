/*
 * Builds the about box from a banner above a padded body of texts and an OK button, and shows it
 * modally. The opener is moved from ShowAbout through the constructor into the address label,
 * which calls it on a click.
 */
#include "shell/Aboutform.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/ui/DialogButtons.h"

#include "shell/Bannerpicture.h"
#include "shell/Labellink.h"
#include "shell/Product.h"

namespace tavlo {

TfrmAbout::TfrmAbout(QWidget* owner, UrlOpener opener)
    : QDialog(owner), lblAddress_(new TQvLabelLink(kProductAddress, this, std::move(opener))) {
    setWindowTitle(kProductTitle);
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto* lblProduct = new QLabel(kProductTitle, this);
    QFont titleFont = lblProduct->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.5);
    lblProduct->setFont(titleFont);

    auto* lblLegal = new QLabel(kLegalNotice, this);
    lblLegal->setWordWrap(true);

    auto* buttons = new QDialogButtonBox(this);
    AddStandardButton(buttons, QDialogButtonBox::Ok, QStringLiteral("OK"), QStringLiteral("btnOk"))
        ->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(16, 12, 16, 12);
    body->addWidget(lblProduct);
    body->addWidget(lblAddress_);
    body->addSpacing(8);
    body->addWidget(lblLegal);
    body->addSpacing(8);
    body->addWidget(buttons);

    // The outer layout has no margins, so the banner reaches the dialog's edges; only the body
    // below it is padded.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Holds the dialog at its size hint, so the person cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(MakeProductBanner(this));
    layout->addLayout(body);
    // A word-wrapped label can take many shapes; the fixed width settles where lines break and so
    // how tall the dialog gets.
    lblLegal->setFixedWidth(360);
}

void ShowAbout(QWidget* owner, UrlOpener opener) {
    TfrmAbout about(owner, std::move(opener));
    about.exec();
}

}  // namespace tavlo
