// Scrambling and layout of the card-model data file.
#include "core/cardmodels/CardModelFile.h"

#include "core/Exception.h"

#include <QStringList>
#include <QtEndian>

#include <algorithm>

namespace CardModelFile {

namespace {

// Field offsets inside a 309-byte record; the gaps are bytes the reader skips.
constexpr int kOffName = 0;
// The name field fills bytes 0 to 199 (100 UTF-16 units), so the first number starts at 200. Each
// 32-bit field takes 4 bytes and CapacityKB takes 8 (228 to 235). Single flag bytes push later
// fields onto odd offsets such as 261. Bytes 302 to 308 follow the last field and are skipped.
constexpr int kOffMaxWidth = 200;
constexpr int kOffMaxHeight = 204;
constexpr int kOffMaxPixels = 208;
constexpr int kOffColorMode = 212;
constexpr int kOffGreyLevels = 220;
constexpr int kOffCapacityKB = 228;
constexpr int kOffMaxPrograms = 236;
constexpr int kOffMaxRegions = 240;
constexpr int kOffDynamicBackground = 252;
constexpr int kOffFlashTextEnabled = 255;
constexpr int kOffMaxFlashText = 256;
constexpr int kOffPictureEnabled = 260;
constexpr int kOffMaxPicture = 261;
constexpr int kOffTextEnabled = 265;
constexpr int kOffMaxText = 266;
constexpr int kOffWatchEnabled = 270;
constexpr int kOffMaxWatch = 271;
constexpr int kOffClockEnabled = 275;
constexpr int kOffMaxClock = 276;
constexpr int kOffMaxTiming = 281;
constexpr int kOffMaxTempreture = 287;
constexpr int kOffAllowOverlap = 296;
constexpr int kOffBigEndianWords = 301;

int32_t ReadInt32(const uchar* record, int offset)
{
    // qFromLittleEndian reads byte by byte, so unaligned offsets such as 261 or 281 read correctly
    // on any host.
    return qFromLittleEndian<qint32>(record + offset);
}

void WriteInt32(uchar* record, int offset, int32_t value)
{
    qToLittleEndian<qint32>(value, record + offset);
}

// r is one record that has already been unscrambled. The name is read as little-endian UTF-16 up
// to the first zero unit or all 100 units, whichever comes first.
TCardModelInfo DecodeRecord(const uchar* r)
{
    TCardModelInfo info;
    QString name;
    for (int i = 0; i < kNameLength; ++i) {
        const char16_t unit = qFromLittleEndian<quint16>(r + kOffName + 2 * i);
        if (unit == 0)
            break;
        name.append(QChar(unit));
    }
    info.Name = name;
    info.MaxWidth = ReadInt32(r, kOffMaxWidth);
    info.MaxHeight = ReadInt32(r, kOffMaxHeight);
    info.MaxPixels = ReadInt32(r, kOffMaxPixels);
    info.ColorMode = ReadInt32(r, kOffColorMode);
    // The file holds a level count; any count other than 32 or 256 becomes code 0.
    info.GreyLevels = GreyCodeOfLevels(ReadInt32(r, kOffGreyLevels));
    // CapacityKB is the only 64-bit field.
    info.CapacityKB = qFromLittleEndian<qint64>(r + kOffCapacityKB);
    info.MaxPrograms = ReadInt32(r, kOffMaxPrograms);
    info.MaxRegions = ReadInt32(r, kOffMaxRegions);
    // Any non-zero byte reads as true.
    info.DynamicBackground = r[kOffDynamicBackground] != 0;
    info.FlashTextEnabled = r[kOffFlashTextEnabled] != 0;
    info.MaxFlashText = ReadInt32(r, kOffMaxFlashText);
    info.PictureEnabled = r[kOffPictureEnabled] != 0;
    info.MaxPicture = ReadInt32(r, kOffMaxPicture);
    info.TextEnabled = r[kOffTextEnabled] != 0;
    info.MaxText = ReadInt32(r, kOffMaxText);
    info.WatchEnabled = r[kOffWatchEnabled] != 0;
    info.MaxWatch = ReadInt32(r, kOffMaxWatch);
    info.ClockEnabled = r[kOffClockEnabled] != 0;
    info.MaxClock = ReadInt32(r, kOffMaxClock);
    info.MaxTiming = ReadInt32(r, kOffMaxTiming);
    info.MaxTempreture = ReadInt32(r, kOffMaxTempreture);
    info.AllowOverlap = r[kOffAllowOverlap] != 0;
    info.BigEndianWords = r[kOffBigEndianWords] != 0;
    return info;
}

// A name is kept up to its first zero character: a NUL inside it would make the file name
// another model, and other control characters are no part of a model's name either.
bool HasControlCharacter(const QString& name)
{
    return std::any_of(name.begin(), name.end(),
                       [](QChar c) { return c.category() == QChar::Other_Control; });
}

// r must point at 309 zeroed bytes. The name's terminator and every skipped byte rely on that zero
// fill from Encode.
void EncodeRecord(const TCardModelInfo& info, uchar* r)
{
    // QChar(0) has the Other_Control category, so a NUL is rejected here. The message writes it as
    // \0 so the text stays readable.
    if (HasControlCharacter(info.Name))
        throw Exception(QStringLiteral("The card model name \"%1\" holds a control character.")
                            .arg(QString(info.Name).replace(QChar(0), QStringLiteral("\\0"))));
    if (info.Name.size() > kNameLength)
        throw Exception(QStringLiteral("The card model name \"%1\" is longer than %2 characters.")
                            .arg(info.Name)
                            .arg(kNameLength));
    // Units after the name stay zero, which gives DecodeRecord its stop. A name of exactly 100
    // units has no terminator and is still read whole.
    for (int i = 0; i < info.Name.size(); ++i)
        qToLittleEndian<quint16>(info.Name.at(i).unicode(), r + kOffName + 2 * i);
    WriteInt32(r, kOffMaxWidth, info.MaxWidth);
    WriteInt32(r, kOffMaxHeight, info.MaxHeight);
    WriteInt32(r, kOffMaxPixels, info.MaxPixels);
    WriteInt32(r, kOffColorMode, info.ColorMode);
    // GreyLevels holds a code, so it is turned back into a count: code 1 is stored as 32, code 2
    // as 256, and any other code as 0.
    WriteInt32(r, kOffGreyLevels, GreyLevelsOfCode(info.GreyLevels));
    qToLittleEndian<qint64>(info.CapacityKB, r + kOffCapacityKB);
    WriteInt32(r, kOffMaxPrograms, info.MaxPrograms);
    WriteInt32(r, kOffMaxRegions, info.MaxRegions);
    r[kOffDynamicBackground] = info.DynamicBackground ? 1 : 0;
    r[kOffFlashTextEnabled] = info.FlashTextEnabled ? 1 : 0;
    WriteInt32(r, kOffMaxFlashText, info.MaxFlashText);
    r[kOffPictureEnabled] = info.PictureEnabled ? 1 : 0;
    WriteInt32(r, kOffMaxPicture, info.MaxPicture);
    r[kOffTextEnabled] = info.TextEnabled ? 1 : 0;
    WriteInt32(r, kOffMaxText, info.MaxText);
    r[kOffWatchEnabled] = info.WatchEnabled ? 1 : 0;
    WriteInt32(r, kOffMaxWatch, info.MaxWatch);
    r[kOffClockEnabled] = info.ClockEnabled ? 1 : 0;
    WriteInt32(r, kOffMaxClock, info.MaxClock);
    WriteInt32(r, kOffMaxTiming, info.MaxTiming);
    WriteInt32(r, kOffMaxTempreture, info.MaxTempreture);
    r[kOffAllowOverlap] = info.AllowOverlap ? 1 : 0;
    r[kOffBigEndianWords] = info.BigEndianWords ? 1 : 0;
}

// The columns of the readable table, in order.
const QStringList& TableColumns()
{
    // This order differs from the record's offset order; ParseTable reads the cells in this order,
    // and the header line must match it exactly.
    static const QStringList columns = {
        QStringLiteral("Name"),         QStringLiteral("ColorMode"),
        QStringLiteral("GreyLevels"),   QStringLiteral("MaxWidth"),
        QStringLiteral("MaxHeight"),    QStringLiteral("MaxPixels"),
        QStringLiteral("CapacityKB"),   QStringLiteral("MaxPrograms"),
        QStringLiteral("MaxRegions"),   QStringLiteral("DynamicBackground"),
        QStringLiteral("FlashText"),    QStringLiteral("MaxFlashText"),
        QStringLiteral("Picture"),      QStringLiteral("MaxPicture"),
        QStringLiteral("Text"),         QStringLiteral("MaxText"),
        QStringLiteral("Watch"),        QStringLiteral("MaxWatch"),
        QStringLiteral("Clock"),        QStringLiteral("MaxClock"),
        QStringLiteral("MaxTiming"),    QStringLiteral("MaxTempreture"),
        QStringLiteral("AllowOverlap"), QStringLiteral("BigEndianWords")};
    return columns;
}

[[noreturn]] void TableError(int lineNumber, const QString& what)
{
    throw Exception(QStringLiteral("Card model table, line %1: %2").arg(lineNumber).arg(what));
}

int64_t TableNumber(const QString& text, int lineNumber, const QString& column)
{
    bool ok = false;
    // Base 0 takes C-style prefixes: "0x1F" is 31 and a leading zero means octal, so "010" is 8.
    // Surrounding spaces are trimmed first.
    const qlonglong value = text.trimmed().toLongLong(&ok, 0);
    if (!ok)
        TableError(lineNumber, QStringLiteral("%1 \"%2\" is not a number").arg(column, text));
    return value;
}

int32_t TableInt(const QString& text, int lineNumber, const QString& column)
{
    const int64_t value = TableNumber(text, lineNumber, column);
    // Values outside the 32-bit signed range are rejected rather than truncated.
    if (value < INT32_MIN || value > INT32_MAX)
        TableError(lineNumber, QStringLiteral("%1 %2 is out of range").arg(column).arg(value));
    return static_cast<int32_t>(value);
}

} // namespace

std::vector<TCardModelInfo> Decode(const QByteArray& bytes)
{
    std::vector<TCardModelInfo> records;
    if (bytes.size() < 2)
        return records;
    const auto* data = reinterpret_cast<const uchar*>(bytes.constData());
    // The check covers bytes 1 to the end as they lie in the file, still scrambled. The XOR comes
    // to 0 only when byte 1 equals the XOR of every byte from 2 on.
    uchar check = data[1];
    for (qsizetype i = 2; i < bytes.size(); ++i)
        check ^= data[i];
    // A 2- to 5-byte file whose check passes still gives no records, because it has no complete
    // header.
    if (check != 0 || bytes.size() < kHeaderSize)
        return records;

    // Byte 0 is the key and is stored in the clear; the count at bytes 2 to 5 and every record
    // byte are XORed with it.
    const uchar key = data[0];
    uchar countBytes[4];
    for (int i = 0; i < 4; ++i)
        countBytes[i] = data[2 + i] ^ key;
    const quint32 count = qFromLittleEndian<quint32>(countBytes);
    // For example, a 724-byte file holds (724 - 6) / 309 = 2 whole records. A stated count of 5
    // then reads only 2, and the 100 trailing bytes are ignored.
    const quint64 whole = static_cast<quint64>(bytes.size() - kHeaderSize) / kRecordSize;
    const quint64 taken = std::min<quint64>(count, whole);

    records.reserve(taken);
    // One stack record is reused; each pass overwrites all 309 bytes before decoding them.
    uchar record[kRecordSize];
    for (quint64 n = 0; n < taken; ++n) {
        const uchar* source = data + kHeaderSize + n * kRecordSize;
        for (int i = 0; i < kRecordSize; ++i)
            record[i] = source[i] ^ key;
        records.push_back(DecodeRecord(record));
    }
    return records;
}

QByteArray Encode(const std::vector<TCardModelInfo>& records, uint8_t key)
{
    // The buffer is zero-filled: header bytes 0 to 5 (key, check, count) and then the records.
    // EncodeRecord relies on this for skipped bytes and name terminators.
    QByteArray bytes(kHeaderSize + static_cast<qsizetype>(records.size()) * kRecordSize, '\0');
    auto* data = reinterpret_cast<uchar*>(bytes.data());
    data[0] = key;
    // The count is written plain here and scrambled with everything else in the loop below.
    qToLittleEndian<quint32>(static_cast<quint32>(records.size()), data + 2);
    for (size_t n = 0; n < records.size(); ++n)
        EncodeRecord(records[n], data + kHeaderSize + n * kRecordSize);
    uchar check = 0;
    // Each byte is scrambled first, and the check is taken over the scrambled value, which is what
    // Decode XORs. With key 0x5A, a zero byte becomes 0x5A.
    for (qsizetype i = 2; i < bytes.size(); ++i) {
        data[i] ^= key;
        check ^= data[i];
    }
    // EncodeRecord can throw before this point; no bytes are returned for a table with a bad name.
    data[1] = check;
    return bytes;
}

Table ParseTable(const QString& text)
{
    Table table;
    bool haveKey = false;
    bool haveHeader = false;
    // Trimming each line also drops a trailing '\r', so CRLF text parses the same way.
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const int lineNumber = i + 1;
        const QString line = lines.at(i).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        // Names are cells split on commas, so a name cannot hold a comma. Cells are trimmed, so
        // leading and trailing spaces never reach a name.
        QStringList cells = line.split(QLatin1Char(','));
        for (QString& cell : cells)
            cell = cell.trimmed();
        // A Key line may appear anywhere, even after the records, and a later Key line replaces an
        // earlier one.
        if (cells.first() == QLatin1String("Key")) {
            if (cells.size() != 2)
                TableError(lineNumber, QStringLiteral("the key line holds one number"));
            const int64_t key = TableNumber(cells.at(1), lineNumber, QStringLiteral("Key"));
            if (key < 0 || key > 255)
                TableError(lineNumber, QStringLiteral("the key is one byte"));
            table.Key = static_cast<uint8_t>(key);
            haveKey = true;
            continue;
        }
        // The first line that is neither blank, comment nor Key must be the column line, exactly
        // and case-sensitively. A record before it fails here.
        if (!haveHeader) {
            if (cells != TableColumns())
                TableError(lineNumber, QStringLiteral("expected the column line \"%1\"")
                                           .arg(TableColumns().join(QLatin1Char(','))));
            haveHeader = true;
            continue;
        }
        if (cells.size() != TableColumns().size())
            TableError(lineNumber, QStringLiteral("expected %1 cells, found %2")
                                       .arg(TableColumns().size())
                                       .arg(cells.size()));
        int c = 0;
        // Each call reads cell c, advances c, and names that column in any error.
        auto next = [&]() {
            const int column = c++;
            return TableInt(cells.at(column), lineNumber, TableColumns().at(column));
        };
        // Any non-zero number is true, so "2" reads as true and is later written to the file as 1.
        auto flag = [&]() { return next() != 0; };
        TCardModelInfo info;
        info.Name = cells.at(c++);
        if (info.Name.isEmpty() || info.Name.size() > kNameLength)
            TableError(lineNumber,
                       QStringLiteral("a name has 1 to %1 characters").arg(kNameLength));
        if (HasControlCharacter(info.Name))
            TableError(lineNumber, QStringLiteral("a name holds no control characters"));
        info.ColorMode = next();
        const int32_t levels = next();
        // The table gives a level count, checked here and stored as its grey code. Only 0, 32 and
        // 256 are accepted, while Decode folds unknown counts to 0 silently.
        if (levels != 0 && levels != 32 && levels != 256)
            TableError(lineNumber, QStringLiteral("grey levels are 0, 32 or 256"));
        info.GreyLevels = GreyCodeOfLevels(levels);
        info.MaxWidth = next();
        info.MaxHeight = next();
        info.MaxPixels = next();
        // CapacityKB is 64-bit, so it bypasses TableInt's 32-bit range check and advances c by
        // hand.
        info.CapacityKB = TableNumber(cells.at(c), lineNumber, TableColumns().at(c));
        ++c;
        info.MaxPrograms = next();
        info.MaxRegions = next();
        info.DynamicBackground = flag();
        info.FlashTextEnabled = flag();
        info.MaxFlashText = next();
        info.PictureEnabled = flag();
        info.MaxPicture = next();
        info.TextEnabled = flag();
        info.MaxText = next();
        info.WatchEnabled = flag();
        info.MaxWatch = next();
        info.ClockEnabled = flag();
        info.MaxClock = next();
        info.MaxTiming = next();
        info.MaxTempreture = next();
        info.AllowOverlap = flag();
        info.BigEndianWords = flag();
        table.Records.push_back(info);
    }
    // The checks run after the loop, so an empty text or one holding only comments reports the
    // missing Key first.
    if (!haveKey)
        throw Exception(QStringLiteral("Card model table: the Key line is missing."));
    if (!haveHeader)
        throw Exception(QStringLiteral("Card model table: the column line is missing."));
    return table;
}

} // namespace CardModelFile
