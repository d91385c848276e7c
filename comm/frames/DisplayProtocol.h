// A display command (codes 50, 51, 52): a text body made from a screen's display settings.
#pragma once

#include "comm/frames/ProtocolBase.h"

#include <QDateTime>
#include <QString>

class TDisplayInfo;

class DisplayProtocol : public ProtocolBase
{
public:
    // `displayInfo` is read by the body makers and not owned; the query and save bodies do
    // without it.
    DisplayProtocol(quint16 code, const TDisplayInfo* displayInfo);

    const QString& Body() const { return mBody; }
    void SetBody(const QString& body);
    const TDisplayInfo* DisplayInfo() const { return mDisplayInfo; }

    // "S1" / "S0" from OpenScreen.
    void MakeSwitchBody();
    // The on/off timer text of the display settings.
    void MakeTimingBody();
    // "D" + date "yyyy-M-d-" + weekday (0 Sunday .. 6 Saturday) + ",T" + time "H:m:s" + ",".
    void MakeDateTimeBody();
    // "l%d,L%d," from AutoBright and BrightValue.
    void MakeBrightnessBody();
    void MakeQueryBody();
    void MakeSaveBody();

    // The body counted in bytes after encoding.
    std::unique_ptr<IBuffer> AllocateBuffer() override;
    void WriteBody(IBuffer& buffer) override;

    // The date-time text of MakeDateTimeBody for a clock value.
    static QString DateTimeText(const QDateTime& timing);

private:
    const TDisplayInfo& Display() const;

    const TDisplayInfo* mDisplayInfo;
    QString mBody;
    QByteArray mBodyBytes;
};
