#include "shell/Aboutform.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "shell/Bannerpicture.h"
#include "shell/Labellink.h"
#include "shell/Product.h"
#include "shell/WindowPlacement.h"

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

    auto* btnOk = new QPushButton(QStringLiteral("OK"), this);
    btnOk->setDefault(true);
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(16, 12, 16, 12);
    body->addWidget(lblProduct);
    body->addWidget(lblAddress_);
    body->addSpacing(8);
    body->addWidget(lblLegal);
    body->addSpacing(8);
    body->addWidget(btnOk, 0, Qt::AlignRight);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(MakeProductBanner(this));
    layout->addLayout(body);
    lblLegal->setFixedWidth(360);
}

void TfrmAbout::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    CentreOnScreen(this);
}

void ShowAbout(QWidget* owner, UrlOpener opener) {
    TfrmAbout about(owner, std::move(opener));
    about.exec();
}

}  // namespace tavlo
