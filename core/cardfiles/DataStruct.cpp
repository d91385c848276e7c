// Constructors of the card-file records.
#include "core/cardfiles/DataStruct.h"

#include "core/cardfiles/DataStructBinaryWriter.h"

#include <algorithm>

// The arguments come in file order (X, Y, width, height) and go into the Height-first members; the
// writer puts them back in file order.
RECTANGULARPARADCB RECTANGULARPARADCB::Create(qint16 x, qint16 y, qint16 width, qint16 height)
{
    RECTANGULARPARADCB rect;
    rect.Height = height;
    rect.Width = width;
    rect.X = x;
    rect.Y = y;
    return rect;
}

BORDERPARADCB BORDERPARADCB::Create(quint8 width, quint8 height, quint8 speed, int direction,
                                    bool enabled)
{
    BORDERPARADCB border;
    border.Width = width;
    border.Height = height;
    border.Speed = speed;
    // Width, height and speed are kept whether or not the border is enabled, and only Flags
    // depends on it, staying 0 when disabled. For example, direction 3 enabled gives 0x80 | 0x21 =
    // 0xA1, and direction 2 enabled gives just 0x80.
    if (enabled) {
        quint8 bits = 0;
        switch (direction) {
        case 0:
            bits = 0x20;
            break;
        case 1:
            bits = 0x40;
            break;
        case 3:
            bits = 0x21;
            break;
        case 4:
            bits = 0x41;
            break;
        case 5:
            bits = 0x01;
            break;
        default:
            bits = 0x00;
            break; // 2 and any other direction
        }
        border.Flags = static_cast<quint8>(0x80 | bits);
    }
    return border;
}

SHOWPARADCB SHOWPARADCB::Create(quint8 effect, quint8 reserved, quint8 speed, quint8 stay,
                                quint8 extra0, quint8 extra1, quint8 extra2, quint8 extra3)
{
    SHOWPARADCB show;
    show.Effect = effect;
    show.Reserved = reserved;
    show.Speed = speed;
    show.Stay = stay;
    // Extra takes the four trailing arguments in order, so extra0 is the byte at file offset 8.
    show.Extra = {extra0, extra1, extra2, extra3};
    return show;
}

SHOWPARAEXDCB SHOWPARAEXDCB::Create(quint16 extentX, quint16 extentY)
{
    SHOWPARAEXDCB extent;
    extent.ExtentX = extentX;
    extent.ExtentY = extentY;
    return extent;
}

ICOPARADCB ICOPARADCB::Create(quint16 width, quint16 height)
{
    ICOPARADCB icon;
    icon.Width = width;
    icon.Height = height;
    return icon;
}

ELEMENTPARADCB ELEMENTPARADCB::Create()
{
    // Every field is zero, so IconIndex is 0 rather than the hidden value 0xFFFF, and the locus
    // offset and count stay empty until a caller sets them.
    return ELEMENTPARADCB{};
}

LOCUSPARADCB LOCUSPARADCB::Create(quint16 iconIndex)
{
    LOCUSPARADCB locus;
    // Only the icon index is set; DeltaX, DeltaY, SetIcon and Repeat keep their zero defaults.
    locus.IconIndex = iconIndex;
    return locus;
}

DATETIMEPARADCB DATETIMEPARADCB::Create(quint8 weekday, const QDate& date, const QTime& time)
{
    // Each part is narrowed by a cast: month, day, hour, minute and second of a valid date and
    // time fit a byte, and the year fits 16 bits for years 0 to 65535.
    return CreateFull(static_cast<quint16>(date.year()), static_cast<quint8>(date.month()),
                      static_cast<quint8>(date.day()), weekday, static_cast<quint8>(time.hour()),
                      static_cast<quint8>(time.minute()), static_cast<quint8>(time.second()));
}

DATETIMEPARADCB DATETIMEPARADCB::Create(quint8 weekday, const QDateTime& date,
                                        const QDateTime& time)
{
    // Only the date of the first argument and the time of the second are used, so passing one
    // value for both copies it whole.
    return Create(weekday, date.date(), time.time());
}

DATETIMEPARADCB DATETIMEPARADCB::CreateTime(quint8 hour, quint8 minute, quint8 second)
{
    return CreateFull(0, 0, 0, 0, hour, minute, second);
}

DATETIMEPARADCB DATETIMEPARADCB::CreateFull(quint16 year, quint8 month, quint8 day, quint8 weekday,
                                            quint8 hour, quint8 minute, quint8 second)
{
    DATETIMEPARADCB value;
    value.Year = year;
    value.Month = month;
    value.Day = day;
    value.Weekday = weekday;
    value.Hour = hour;
    value.Minute = minute;
    value.Second = second;
    return value;
}

void FILEPARADCB::SetName(const QString& name)
{
    // ToName16 always returns 16 bytes, the size of Name, so the copy overwrites the whole array
    // and leaves nothing of an earlier name.
    const QByteArray bytes = DataStructBinaryWriter::ToName16(name);
    std::copy(bytes.cbegin(), bytes.cend(), Name.begin());
}
