// The shared frame of the small colony dialogs.
#include "ui/dialogs/colony/TColonyDialog.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>

// The section names the part of the language file that mTexts reads and also becomes the dialog's
// object name.
TColonyDialog::TColonyDialog(const QString& section, QWidget* parent)
    : QDialog(parent), mTexts(section)
{
    setObjectName(section);
}

QHBoxLayout* TColonyDialog::MakeButtonRow()
{
    // Both buttons are children of the dialog and exist only after this call, so TranslateButtons,
    // which sets their captions, must run after MakeButtonRow.
    btnOK = new QPushButton(this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = new QPushButton(this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    // Only Cancel is wired here; OK stays unconnected so each dialog decides what it does.
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    return buttons;
}

void TColonyDialog::TranslateButtons(const QString& okDefault, const QString& cancelDefault)
{
    btnOK->setText(mTexts.Text("btnOK.Caption", okDefault));
    btnCancel->setText(mTexts.Text("btnCancel.Caption", cancelDefault));
}

void TColonyDialog::changeEvent(QEvent* event)
{
    // The texts are reset before the base class sees the language change.
    if (event->type() == QEvent::LanguageChange)
        Translate();
    QDialog::changeEvent(event);
}
