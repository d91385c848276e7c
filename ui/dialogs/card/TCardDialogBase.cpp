// The common frame of the card dialogs.
#include "ui/dialogs/card/TCardDialogBase.h"

#include "core/language/TLanguageHandler.h"
#include "core/language/TextSection.h"
#include "ui/dialogs/card/TCardCommandLogic.h"

#include <QAbstractButton>
#include <QEvent>
#include <QLabel>

TCardDialogBase::TCardDialogBase(QWidget* parent) : QDialog(parent) {}

void TCardDialogBase::done(int result)
{
    // A refused close returns here with the dialog still open and Closing not called.
    if (!MayClose(result))
        return;
    Closing(result);
    // Closing runs before the base close, while the dialog is still shown.
    QDialog::done(result);
}

bool TCardDialogBase::MayClose(int) const
{
    return true;
}

void TCardDialogBase::Closing(int) {}

void TCardDialogBase::RetranslateSendControls(QAbstractButton* send, QAbstractButton* cancel,
                                              QAbstractButton* saveForUsb, QLabel* usbNote) const
{
    // In the section of the dialog's own class.
    const TextSection texts = Texts();
    send->setText(texts.Caption(u"btnOK", u"发送(&S)"));
    cancel->setText(texts.Caption(u"btnCancel", u"取消(&C)"));
    saveForUsb->setText(texts.Caption(u"btnSave", u"&u盘保存"));
    usbNote->setText(
        texts.Caption(u"MemoHelp", u"如使用U盘调整亮度/校时/定时开关，请在导出USB时设置参数"));
}

void TCardDialogBase::SetEnabled(std::initializer_list<QWidget*> widgets, bool enabled)
{
    // Each pointer is dereferenced, so none may be null.
    for (QWidget* widget : widgets)
        widget->setEnabled(enabled);
}

void TCardDialogBase::DisconnectChildren()
{
    // findChildren is recursive, so controls inside panels are cut too; only connections whose
    // receiver or context is the dialog are removed.
    for (QObject* child : findChildren<QObject*>())
        QObject::disconnect(child, nullptr, this, nullptr);
}

QLabel* TCardDialogBase::OutcomeLabel()
{
    // Made on first call and parented to the dialog, so each call returns the same label, and a
    // layout that asks for it places it.
    if (!mOutcomeLabel) {
        mOutcomeLabel = new QLabel(this);
        mOutcomeLabel->setObjectName(QStringLiteral("LabelOutcome"));
        mOutcomeLabel->setWordWrap(true);
        mOutcomeLabel->hide();
    }
    return mOutcomeLabel;
}

void TCardDialogBase::WireOutcome(TCardCommandLogic& logic)
{
    // The lambda holds `logic` by reference; it runs only while both the logic and the dialog
    // exist, since the dialog is its context.
    connect(&logic, &TCardCommandLogic::OutcomeChanged, this, [this, &logic] {
        logic.Outcome().ShowIn(OutcomeLabel());
        // The job is the dialog's caption, said again in the language the user switches to.
        logic.Outcome().Report(logic.ScreenName(), TLanguageHandler::ClassSection(this),
                               QStringLiteral("Caption"), windowTitle());
    });
}

void TCardDialogBase::changeEvent(QEvent* event)
{
    // Texts are set again before the base class handles the event.
    if (event->type() == QEvent::LanguageChange)
        Retranslate();
    QDialog::changeEvent(event);
}
