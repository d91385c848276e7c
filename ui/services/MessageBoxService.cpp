// The message boxes and the service that shows them.
#include "ui/services/MessageBoxService.h"

#include <atomic>

namespace {

// The real service: each request becomes a QMessageBox that blocks in exec until it closes.
class ModalMessageBoxService : public MessageBoxService
{
public:
    QMessageBox::StandardButton Show(const Request& request) override
    {
        // The box lives on the stack with the request's owner as parent, so it is gone when Show
        // returns.
        QMessageBox box(ToQtIcon(request.icon), request.caption, request.text, request.buttons,
                        request.owner);
        // The default button is also what a box closed without a choice answers, as the return
        // below shows.
        box.setDefaultButton(request.defaultButton);
        box.exec();
        // When no standard button was clicked, clickedButton gives a button that standardButton
        // maps to NoButton.
        const QMessageBox::StandardButton pressed = box.standardButton(box.clickedButton());
        // Closing a box without a Cancel button answers its default, as the system's boxes
        // cannot be closed without a choice.
        return pressed == QMessageBox::NoButton ? request.defaultButton : pressed;
    }

private:
    static QMessageBox::Icon ToQtIcon(Icon icon)
    {
        switch (icon) {
        case Icon::Warning:
            return QMessageBox::Warning;
        case Icon::Error:
            return QMessageBox::Critical;
        case Icon::Information:
            return QMessageBox::Information;
        case Icon::Question:
            return QMessageBox::Question;
        }
        // Reached only for an Icon value outside the enumerators.
        return QMessageBox::NoIcon;
    }
};

ModalMessageBoxService& ModalService()
{
    // Built on first use and kept for the rest of the run.
    static ModalMessageBoxService service;
    return service;
}

// Null means the modal service is in use. The atomic pointer lets Current and Install read and
// swap it without tearing.
std::atomic<MessageBoxService*> gInstalled{nullptr};

QMessageBox::StandardButton ShowBox(QWidget* owner, const QString& text, const QString& caption,
                                    MessageBoxService::Icon icon,
                                    QMessageBox::StandardButtons buttons,
                                    QMessageBox::StandardButton defaultButton)
{
    MessageBoxService::Request request;
    request.owner = owner;
    request.text = text;
    request.caption = caption;
    request.icon = icon;
    request.buttons = buttons;
    request.defaultButton = defaultButton;
    // Every helper goes through Current, so an installed service sees each box's full request and
    // can answer it at once.
    return MessageBoxService::Current().Show(request);
}

} // namespace

MessageBoxService& MessageBoxService::Current()
{
    MessageBoxService* installed = gInstalled.load();
    // Installing null makes this fall back to the modal service.
    return installed ? *installed : ModalService();
}

MessageBoxService* MessageBoxService::Install(MessageBoxService* service)
{
    // Returning the previous service lets a caller put it back. The service is not owned and must
    // outlive its installation.
    return gInstalled.exchange(service);
}

void ShowWarning(QWidget* owner, const QString& text, const QString& caption)
{
    // Warning, error and information boxes have only OK, which is also their answer when closed.
    ShowBox(owner, text, caption, MessageBoxService::Icon::Warning, QMessageBox::Ok,
            QMessageBox::Ok);
}

void ShowError(QWidget* owner, const QString& text, const QString& caption)
{
    ShowBox(owner, text, caption, MessageBoxService::Icon::Error, QMessageBox::Ok, QMessageBox::Ok);
}

void ShowInformation(QWidget* owner, const QString& text, const QString& caption)
{
    ShowBox(owner, text, caption, MessageBoxService::Icon::Information, QMessageBox::Ok,
            QMessageBox::Ok);
}

QMessageBox::StandardButton AskYesNo(QWidget* owner, const QString& text, const QString& caption)
{
    // No is the default, so with the modal service a box closed without a choice answers No.
    // CheckSendContent treats that answer as declined.
    return ShowBox(owner, text, caption, MessageBoxService::Icon::Question,
                   QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
}

QMessageBox::StandardButton AskQuestion(QWidget* owner, const QString& text, const QString& caption,
                                        bool defaultYes, bool withCancel)
{
    // For example, defaultYes true and withCancel true give Yes, No and Cancel, with Yes as the
    // default. With the modal service, a box closed without a choice then answers Yes.
    QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No;
    if (withCancel)
        buttons |= QMessageBox::Cancel;
    return ShowBox(owner, text, caption, MessageBoxService::Icon::Question, buttons,
                   defaultYes ? QMessageBox::Yes : QMessageBox::No);
}
