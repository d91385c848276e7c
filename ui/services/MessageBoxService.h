// The five message boxes of the system, shown through one replaceable service: the program
// shows real modal boxes, tests install an answering service so nothing ever blocks.
#pragma once

#include <QMessageBox>
#include <QString>

class QWidget;

class MessageBoxService
{
public:
    enum class Icon
    {
        Warning,
        Error,
        Information,
        Question
    };

    struct Request
    {
        QWidget* owner = nullptr;
        QString text;
        QString caption;
        Icon icon = Icon::Information;
        QMessageBox::StandardButtons buttons = QMessageBox::Ok;
        QMessageBox::StandardButton defaultButton = QMessageBox::Ok;
    };

    virtual ~MessageBoxService() = default;

    // Shows the box and returns the pressed button.
    virtual QMessageBox::StandardButton Show(const Request& request) = 0;

    // The service in use: the real one unless another was installed.
    static MessageBoxService& Current();
    // Installs `service` (not owned); null puts the real one back. Returns the previous one.
    static MessageBoxService* Install(MessageBoxService* service);
};

// Each takes the owner window, the text and the caption of the window that shows the box.
void ShowWarning(QWidget* owner, const QString& text, const QString& caption);
void ShowError(QWidget* owner, const QString& text, const QString& caption);
void ShowInformation(QWidget* owner, const QString& text, const QString& caption);
// Yes and No, No the default; the pressed button.
QMessageBox::StandardButton AskYesNo(QWidget* owner, const QString& text, const QString& caption);
// Yes and No (and Cancel when `withCancel`), Yes or No the default; the pressed button.
QMessageBox::StandardButton AskQuestion(QWidget* owner, const QString& text, const QString& caption,
                                        bool defaultYes, bool withCancel);
