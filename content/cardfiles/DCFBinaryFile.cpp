// The display settings file.
#include "content/cardfiles/DCFBinaryFile.h"

#include "content/matrices/DataConverts.h"
#include "core/Exception.h"
#include "core/cardfiles/DataStructBinaryWriter.h"
#include "core/settings/TMonitorInfo.h"
#include "core/language/TLanguageHandler.h"

namespace {

// These words are ORed into the flags word by Flags; the unused word is written twice right after
// the brightness word.
constexpr quint16 kBrightnessFlag = 0x80;
constexpr quint16 kAutoBrightFlag = 0x100;
constexpr quint16 kTimingFlags = 0x48;
constexpr quint16 kOnOffFlags = 0x30;
constexpr quint16 kUnusedWord = 0x3FF0;

// An invalid date-time or time gives 00:00:00, so an on or off time is written even when unset;
// only hour, minute and second are kept.
DATETIMEPARADCB TimeOf(const QDateTime& value)
{
    const QTime time = value.time();
    if (!value.isValid() || !time.isValid())
        return DATETIMEPARADCB::CreateTime(0, 0, 0);
    return DATETIMEPARADCB::CreateTime(quint8(time.hour()), quint8(time.minute()),
                                       quint8(time.second()));
}

// The full clock comes from DecodeDateTimeParts, day of week included; the year is narrowed to 16
// bits and the other parts to 8.
DATETIMEPARADCB ClockOf(const QDateTime& value)
{
    const DateTimeParts parts = DecodeDateTimeParts(value);
    return DATETIMEPARADCB::CreateFull(quint16(parts.Year), quint8(parts.Month),
                                       quint8(parts.Day), quint8(parts.DayOfWeek),
                                       quint8(parts.Hour), quint8(parts.Minute),
                                       quint8(parts.Second));
}

} // namespace

DCFBinaryFile::DCFBinaryFile(TMonitorInfo* monitor)
    : BinaryFileBase(QByteArrayLiteral("DCF")), mMonitor(monitor)
{
    // The body size is fixed before any write, whatever the monitor holds.
    SetContentSize(kBodySize);
}

quint16 DCFBinaryFile::Flags() const
{
    const TDisplayInfo& display = mMonitor->DisplayInfo();
    // Each test adds its bits on its own, so several can be set together: brightness status 2 with
    // automatic brightness and timing status 2 gives 0x180 | 0x48 = 0x1C8.
    quint16 flags = 0;
    // A plain assignment is enough here because flags is still zero.
    if (mMonitor->BrightnessStatus() == 2)
        flags = display.AutoBright() ? kBrightnessFlag | kAutoBrightFlag : kBrightnessFlag;
    if (mMonitor->TimingStatus() == 2)
        flags |= kTimingFlags;
    if (mMonitor->OcStatus() == 2 && display.EnableAutoOpenScreen())
        flags |= kOnOffFlags;
    return flags;
}

void DCFBinaryFile::ReadBody(IBuffer&)
{
    throw ENotImplemented(QStringLiteral("System.NotImplemented"));
}

void DCFBinaryFile::WriteBody(IBuffer& buffer)
{
    const TDisplayInfo& display = mMonitor->DisplayInfo();
    const int bright = display.BrightValue();
    // The brightness is written as a 16-bit word, so a value such as 70000 or -1 raises an error
    // naming the screen instead of being cut short.
    if (bright < 0 || bright > 0xFFFF)
        throw Exception(TLanguageHandler::Current().GetMessageFmt(
            QStringLiteral("Comm.InvalidBrightness"), QStringLiteral(u"显示屏 %s 的亮度 %s 无效。"),
            {mMonitor->Name(), QString::number(bright)}));
    // The body order is the flags, the brightness, the two unused words, the on time, the off
    // time, then the clock.
    buffer.PutInt16(Flags());
    buffer.PutInt16(quint32(bright));
    buffer.PutInt16(kUnusedWord);
    buffer.PutInt16(kUnusedWord);
    DataStructBinaryWriter::WriteDateTime(buffer, TimeOf(display.AutoOpenScreenTime()));
    DataStructBinaryWriter::WriteDateTime(buffer, TimeOf(display.AutoCloseScreenTime()));
    DataStructBinaryWriter::WriteDateTime(buffer, ClockOf(display.Timing()));
}
