// The fixed-size records the card's binary files are built from. They are plain values in
// memory; DataStructBinaryWriter puts them into a buffer field by field, so their in-memory
// layout never reaches a file. Offsets below are within the record as it lies in the file.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

#include <array>

// A region rectangle in pixels: X at 0, Y at 2, Width at 4, Height at 6 (16-bit signed each).
// Held in the order Height, Width, X, Y.
struct RECTANGULARPARADCB
{
    qint16 Height = 0;
    qint16 Width = 0;
    qint16 X = 0;
    qint16 Y = 0;

    static RECTANGULARPARADCB Create(qint16 x, qint16 y, qint16 width, qint16 height);
    bool operator==(const RECTANGULARPARADCB&) const = default;
};

// The flash border of a region or program (8 bytes): 32-bit frames offset at 0 (always written
// 0 and patched), then width, height, speed and flags as single bytes.
struct BORDERPARADCB
{
    quint32 FramesOffset = 0;
    quint8 Width = 0;
    quint8 Height = 0;
    quint8 Speed = 0;
    quint8 Flags = 0;

    // Flags: 0 when disabled; when enabled 0x80 plus the direction's bits (0 -> 0x20,
    // 1 -> 0x40, 2 -> none, 3 -> 0x21, 4 -> 0x41, 5 -> 0x01, any other -> none).
    static BORDERPARADCB Create(quint8 width, quint8 height, quint8 speed, int direction,
                                bool enabled);
    bool operator==(const BORDERPARADCB&) const = default;
};

// How one page of a text or picture region is shown (12 bytes): 32-bit page offset at 0
// (patched), effect at 4, a zero byte at 5, speed at 6, stay at 7, four bytes at 8 (0 in every
// use).
struct SHOWPARADCB
{
    quint32 PageOffset = 0;
    quint8 Effect = 0;
    quint8 Reserved = 0;
    quint8 Speed = 0;
    quint8 Stay = 0;
    std::array<quint8, 4> Extra{};

    // The eight bytes from offset 4 in order; PageOffset 0.
    static SHOWPARADCB Create(quint8 effect, quint8 reserved, quint8 speed, quint8 stay,
                              quint8 extra0 = 0, quint8 extra1 = 0, quint8 extra2 = 0,
                              quint8 extra3 = 0);
    bool operator==(const SHOWPARADCB&) const = default;
};

// The content extent of a page (8 bytes): 16-bit ExtentX at 0, ExtentY at 2, two 16-bit zeros.
struct SHOWPARAEXDCB
{
    quint16 ExtentX = 0;
    quint16 ExtentY = 0;
    quint16 Reserved1 = 0;
    quint16 Reserved2 = 0;

    static SHOWPARAEXDCB Create(quint16 extentX, quint16 extentY);
    bool operator==(const SHOWPARAEXDCB&) const = default;
};

// An icon of a dynamic effect (8 bytes): 32-bit image offset at 0 (patched), 16-bit width at 4,
// 16-bit height at 6.
struct ICOPARADCB
{
    quint32 ImageOffset = 0;
    quint16 Width = 0;
    quint16 Height = 0;

    static ICOPARADCB Create(quint16 width, quint16 height);
    bool operator==(const ICOPARADCB&) const = default;
};

// One moving element of a dynamic effect (12 bytes): 32-bit locus offset at 0 (patched),
// locus count at 4, signed X at 6 and Y at 8, icon index at 10 (0xFFFF: hidden until a locus
// record shows it).
struct ELEMENTPARADCB
{
    quint32 LocusOffset = 0;
    quint16 LocusCount = 0;
    qint16 X = 0;
    qint16 Y = 0;
    quint16 IconIndex = 0;

    static ELEMENTPARADCB Create();
    bool operator==(const ELEMENTPARADCB&) const = default;
};

// One frame step of an element's path (8 bytes): icon index at 0 (0xFFFF: hidden at this
// step), signed moves at 2 and 3, SetIcon at 4, a reserved zero at 5, Repeat (further frames
// the move repeats for) at 6.
struct LOCUSPARADCB
{
    quint16 IconIndex = 0;
    qint8 DeltaX = 0;
    qint8 DeltaY = 0;
    quint8 SetIcon = 0;
    quint8 Reserved = 0;
    quint16 Repeat = 0;

    static LOCUSPARADCB Create(quint16 iconIndex);
    void Assign(const LOCUSPARADCB& other) { *this = other; }
    bool operator==(const LOCUSPARADCB&) const = default;
};

// A date and time (8 bytes): 16-bit year at 0, then month, day, weekday (or a weekday mask in
// play records), hour, minute, second as single bytes.
struct DATETIMEPARADCB
{
    quint16 Year = 0;
    quint8 Month = 0;
    quint8 Day = 0;
    quint8 Weekday = 0;
    quint8 Hour = 0;
    quint8 Minute = 0;
    quint8 Second = 0;

    // Year, month and day from `date`, hour, minute and second from `time`.
    static DATETIMEPARADCB Create(quint8 weekday, const QDate& date, const QTime& time);
    // The same from two date-times (callers may pass one value for both).
    static DATETIMEPARADCB Create(quint8 weekday, const QDateTime& date, const QDateTime& time);
    // The date part and the weekday zero.
    static DATETIMEPARADCB CreateTime(quint8 hour, quint8 minute, quint8 second);
    static DATETIMEPARADCB CreateFull(quint16 year, quint8 month, quint8 day, quint8 weekday,
                                      quint8 hour, quint8 minute, quint8 second);
    bool operator==(const DATETIMEPARADCB&) const = default;
};

// One entry of the content container (20 bytes): 32-bit file offset at 0 (always written 0 and
// patched), then the 16-byte name.
struct FILEPARADCB
{
    quint32 FileOffset = 0;
    std::array<quint8, 16> Name{};

    // The 16-byte name form of `name` (see DataStructBinaryWriter::ToName16).
    void SetName(const QString& name);
    bool operator==(const FILEPARADCB&) const = default;
};

// The 16 bytes at the start of a play record: with Timed, the start and end date-times;
// otherwise the play length in seconds (or 0) as 32 bits followed by 12 zero bytes.
struct PLAYTIMES
{
    DATETIMEPARADCB Start;
    DATETIMEPARADCB End;
    quint32 Length = 0;

    bool operator==(const PLAYTIMES&) const = default;
};

// When a program plays (20 bytes): the 16 bytes of Times, 16-bit Timed at 16 (non-zero: plays
// between the two date-times), a 16-bit zero at 18.
struct PLAYPARADCB
{
    PLAYTIMES Times;
    quint16 Timed = 0;
    quint16 Reserved = 0;

    bool operator==(const PLAYPARADCB&) const = default;
};
