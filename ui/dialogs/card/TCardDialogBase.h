// The common frame of the dialogs that talk to a card: texts looked up in the section of the
// dialog's class (and looked up again when the language changes), and a close that the dialog
// may refuse (close box, Esc, reject() and accept() all end in done()).
#pragma once

#include "core/language/TextSection.h"

#include <QDialog>
#include <QString>

#include <initializer_list>

class QAbstractButton;
class QLabel;
class TCardCommandLogic;

class TCardDialogBase : public QDialog
{
    Q_OBJECT

public:
    explicit TCardDialogBase(QWidget* parent = nullptr);

    void done(int result) override;

    // The line that shows how the last command ended (hidden before one ended).
    QLabel* OutcomeLabel();

protected:
    // False keeps the dialog open (a command still runs); the default allows every close.
    virtual bool MayClose(int result) const;
    // Runs when a close is allowed, before the dialog closes.
    virtual void Closing(int result);
    // Sets every text of the dialog.
    virtual void Retranslate() = 0;

    // The texts of the dialog's section: the name of its class.
    TextSection Texts() const { return TextSection::Of(this); }
    // The texts of the controls every card setting dialog has: send to the card, cancel, store
    // for the USB export, and the note that the USB export carries these settings too.
    void RetranslateSendControls(QAbstractButton* send, QAbstractButton* cancel,
                                 QAbstractButton* saveForUsb, QLabel* usbNote) const;
    static void SetEnabled(std::initializer_list<QWidget*> widgets, bool enabled);
    // Cuts every connection from the dialog's controls to the dialog. A dialog calls it first
    // in its destructor: its members (the rules) go before the controls, and a control that
    // loses the focus while it is destroyed still signals.
    void DisconnectChildren();
    // Shows each command's outcome of `logic` in OutcomeLabel() (the failure's reason in the
    // error colour) and leaves its line in the main window's status bar.
    void WireOutcome(TCardCommandLogic& logic);

    void changeEvent(QEvent* event) override;

private:
    QLabel* mOutcomeLabel = nullptr;
};
