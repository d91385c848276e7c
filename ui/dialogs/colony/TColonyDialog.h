// What the small colony dialogs share: the window's section (its class name, also its object
// name), the OK and Cancel row under the fields, and translating itself again when the language
// changes. Each dialog keeps its own texts and what OK does.
#pragma once

#include "core/language/TextSection.h"

#include <QDialog>

class QHBoxLayout;
class QPushButton;

class TColonyDialog : public QDialog
{
    Q_OBJECT

public:
    // Every text of the window again, from its section of the language file.
    virtual void Translate() = 0;

protected:
    TColonyDialog(const QString& section, QWidget* parent);

    // Makes OK (the default button) and Cancel, which rejects, at this place of the tab order,
    // and returns their row (right-aligned) for the owner's layout. OK is the owner's to connect.
    QHBoxLayout* MakeButtonRow();
    // The two buttons' captions from the window's section, with the given built-in texts.
    void TranslateButtons(const QString& okDefault, const QString& cancelDefault);

    void changeEvent(QEvent* event) override;

    const TextSection mTexts;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;
};
