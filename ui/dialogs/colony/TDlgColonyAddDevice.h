// One GPRS terminal of the colony ("终端编辑"): its id (digits only), the screen it shows and
// its group. The GPRS colony dialog fills the lists and enables the controls before showing it,
// and reads the three values after it closes with OK; OK is refused, silently, while the id is
// empty or no screen is chosen.
#pragma once

#include "ui/dialogs/colony/TColonyDialog.h"

#include <QStringList>

class IScreenLookup;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TDlgColonyAddDevice : public TColonyDialog
{
    Q_OBJECT

public:
    // `screens` finds the chosen screen, whose card id a new terminal takes (may be null).
    explicit TDlgColonyAddDevice(const IScreenLookup* screens, QWidget* parent = nullptr);

    void SetDeviceId(const QString& id);
    QString DeviceId() const;
    void SetDeviceIdEnabled(bool enabled);
    void SetScreens(const QStringList& names, int index);
    QString ScreenName() const;
    void SetScreenEnabled(bool enabled);
    void SetGroups(const QStringList& names, int index);
    int GroupIndex() const;

    QLineEdit* DeviceIdEdit() const { return edtDeviceId; }
    QComboBox* ScreenNames() const { return cmbScreenName; }
    QComboBox* GroupNames() const { return cmbGroupName; }

    // An id (trimmed) and a screen are given.
    bool CanAccept() const;
    void Translate() override;
    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ScreenChanged();

    const IScreenLookup* mScreens;

    QLabel* LabelDeviceId;
    QLabel* LabelScreenName;
    QLabel* LabelGroupName;
    QLineEdit* edtDeviceId;
    QComboBox* cmbScreenName;
    QComboBox* cmbGroupName;
};
