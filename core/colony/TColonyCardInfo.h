// One remote screen of the GPRS colony: its terminal id, group, screen name, size and the
// state its card reported, with the card's own relay settings.
#pragma once

#include "core/settings/TGprsParameterInfo.h"

#include <QString>

#include <memory>

class TColonyCardInfo
{
public:
    TColonyCardInfo();
    ~TColonyCardInfo();
    TColonyCardInfo(const TColonyCardInfo&) = delete;
    TColonyCardInfo& operator=(const TColonyCardInfo&) = delete;

    // The GPRS terminal id.
    QString Id;
    // -1 on creation, 0 for a card in no group.
    int GroupId = -1;
    // The screen name; a screen of the project with this name holds the card's content.
    QString Name;
    QString Model;
    int Width = 0;
    int Height = 0;
    // The board type the card reported.
    int ScanSetIndex = 0;
    int CommunicationType = 0;
    // Negative: automatic brightness.
    int BrightValue = 0;
    // Negative: the on/off timer is on.
    int IsTimingSwitchScreen = 0;
    // The free capacity the card reported.
    int Capcity = 0;
    bool Selected = false;

    TGprsParameterInfo& GprsParameter() { return *mGprsParameter; }
    const TGprsParameterInfo& GprsParameter() const { return *mGprsParameter; }

    // Fills fields from a card's status reply: items separated by ",", each a one-letter key
    // (A timer state, B brightness, D capacity, H height, P model, W width, t board type) and
    // its value. Other keys are ignored. Raises Exception when an integer value is not a
    // decimal number; the fields before it keep their new values.
    void ParseCardInfo(const QString& text);

private:
    std::unique_ptr<TGprsParameterInfo> mGprsParameter;
};
