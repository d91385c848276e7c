// Plain helper functions.
#include "core/helpers/CommonFunctions.h"

#include "core/helpers/NowSource.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QImageReader>
#include <QLocale>
#include <QPainter>
#include <QStorageInfo>
#include <QTime>
#include <QtEndian>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>

// Writes nothing when count is zero, so dest is not touched then and may be null; otherwise sets
// count bytes to value.
void FillBytes(void* dest, quint8 value, std::size_t count)
{
    if (count)
        std::memset(dest, value, count);
}

// Copies count bytes, overlapping ranges included; with a zero count neither pointer is touched,
// so either may be null.
void MoveBytes(void* dest, const void* source, std::size_t count)
{
    if (count)
        std::memmove(dest, source, count);
}

// Truncates toward zero and saturates instead of overflowing: NaN gives 0, +infinity and anything
// from 2^63 up give the largest qint64, anything below -2^63 the smallest. For example, -7.9 gives
// -7.
qint64 TruncToInt64(double value)
{
    if (std::isnan(value))
        return 0;
    // 2^63 is exactly representable; anything at or beyond it does not fit.
    constexpr double kLimit = 9223372036854775808.0;
    if (value >= kLimit)
        return std::numeric_limits<qint64>::max();
    if (value < -kLimit)
        return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(std::trunc(value));
}

namespace {

// Cuts parts off the front of the text while a separator remains: `findCut` gives the position
// and length of the next cut in the rest, or a negative position when none is left. The
// remaining text is always the last part, even when empty.
template <typename FindCut>
QStringList SplitWith(const QString& text, bool skipEmpty, FindCut findCut)
{
    QStringList parts;
    if (text.isEmpty())
        return parts;
    qsizetype from = 0;
    for (;;) {
        const auto [at, length] = findCut(from);
        // A zero-length cut ends the loop: without this check an empty separator would never move
        // `from` forward.
        if (at < 0 || length <= 0)
            break;
        const QString part = text.mid(from, at - from);
        if (!(skipEmpty && part.isEmpty()))
            parts.append(part);
        from = at + length;
    }
    // The text after the last cut is added even with skipEmpty, so "a," gives "a" and an empty
    // last part.
    parts.append(text.mid(from));
    return parts;
}

} // namespace

// An empty separator finds no cut, so the whole text comes back as the only part; an empty text
// gives an empty list. Example: "a,,b" with "," gives a, empty, b, or a, b with skipEmpty.
QStringList SplitToList(const QString& text, const QString& separator, bool skipEmpty)
{
    return SplitWith(text, skipEmpty, [&](qsizetype from) {
        return std::pair<qsizetype, qsizetype>(
            separator.isEmpty() ? -1 : text.indexOf(separator, from), separator.size());
    });
}

QStringList SplitToArray(const QString& text, const QString& separator, bool skipEmpty)
{
    return SplitToList(text, separator, skipEmpty);
}

// Each separator character cuts one character; the cut taken is that of the first character in
// `separators` that still occurs in the rest of the text.
QStringList SplitByChars(const QString& text, const QString& separators, bool skipEmpty)
{
    return SplitWith(text, skipEmpty, [&](qsizetype from) {
        for (QChar separator : separators) {
            const qsizetype at = text.indexOf(separator, from);
            if (at >= 0)
                return std::pair<qsizetype, qsizetype>(at, 1);
        }
        return std::pair<qsizetype, qsizetype>(-1, 0);
    });
}

// Only lengthens: a text already at or past length is returned unchanged, never cut.
QString PadRight(const QString& text, int length, QChar ch)
{
    if (text.size() >= length)
        return text;
    return text + QString(length - text.size(), ch);
}

namespace {

enum class DateOrder
{
    YearMonthDay,
    MonthDayYear
};

// At most nine digits, so the value always fits in an int; signs, spaces and an empty field are
// refused.
std::optional<int> ParseNumber(const QString& field)
{
    if (field.isEmpty() || field.size() > 9)
        return std::nullopt;
    for (QChar c : field) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    }
    return field.toInt();
}

// A year written with one or two digits lies in the 100 years starting 50 years before the
// current year, so dates stay right as the years pass.
int ExpandYear(int year, qsizetype digits)
{
    // Years of three or more digits are taken as written.
    if (digits > 2)
        return year;
    const int current = NowSource::Now().date().year();
    const int base = current - 50;
    // Example: with a base of 1980, "45" gives 1945, below the base, so 2045; "85" gives 1985.
    int expanded = (base / 100) * 100 + year;
    if (expanded < base)
        expanded += 100;
    return expanded;
}

QDateTime ParseDateTime(const QString& text, QChar dateSeparator, DateOrder order)
{
    // simplified() folds runs of spaces, so "2024-3-5   7:08" is two words; an empty text gives
    // one empty word whose date has one field and is refused.
    const QStringList words = text.simplified().split(QLatin1Char(' '));
    if (words.isEmpty() || words.size() > 2)
        return QDateTime();

    const QStringList dateFields = words[0].split(dateSeparator);
    if (dateFields.size() != 3)
        return QDateTime();
    const int yearIndex = order == DateOrder::YearMonthDay ? 0 : 2;
    const int monthIndex = order == DateOrder::YearMonthDay ? 1 : 0;
    const int dayIndex = order == DateOrder::YearMonthDay ? 2 : 1;
    const auto year = ParseNumber(dateFields[yearIndex]);
    const auto month = ParseNumber(dateFields[monthIndex]);
    const auto day = ParseNumber(dateFields[dayIndex]);
    if (!year || !month || !day)
        return QDateTime();
    // QDate refuses out-of-range parts, so a month of 13 or 31 February gives an invalid date
    // here.
    const QDate date(ExpandYear(*year, dateFields[yearIndex].size()), *month, *day);
    if (!date.isValid())
        return QDateTime();

    QTime time(0, 0, 0);
    if (words.size() == 2) {
        const QStringList timeFields = words[1].split(QLatin1Char(':'));
        if (timeFields.size() < 2 || timeFields.size() > 3)
            return QDateTime();
        const auto hours = ParseNumber(timeFields[0]);
        const auto minutes = ParseNumber(timeFields[1]);
        // Seconds are optional: a two-field time takes 0, so "7:08" is 07:08:00.
        const auto seconds = timeFields.size() == 3 ? ParseNumber(timeFields[2]) : 0;
        if (!hours || !minutes || !seconds)
            return QDateTime();
        time = QTime(*hours, *minutes, *seconds);
        if (!time.isValid())
            return QDateTime();
    }
    return QDateTime(date, time);
}

} // namespace

// A text with '-' is read as year-month-day, else as month/day/year; when the first reading fails
// the month/day/year reading is tried. An invalid QDateTime means no reading worked.
QDateTime StrToDateTimeAuto(const QString& text)
{
    QDateTime result = text.contains(QLatin1Char('-'))
                           ? ParseDateTime(text, QLatin1Char('-'), DateOrder::YearMonthDay)
                           : ParseDateTime(text, QLatin1Char('/'), DateOrder::MonthDayYear);
    if (!result.isValid())
        result = ParseDateTime(text, QLatin1Char('/'), DateOrder::MonthDayYear);
    return result;
}

// Sizes under 1 GiB are shown in MiB, larger ones in GiB, with two decimals in the current locale
// and no group separators. Example: 1536 bytes gives 0.00M, 1610612736 gives 1.50G.
QString FormatByteSize(quint64 size)
{
    if (size == 0)
        return QStringLiteral("0M");
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    constexpr quint64 kGiB = 1073741824ull;
    constexpr quint64 kMiB = 1048576ull;
    if (size < kGiB)
        return locale.toString(double(size) / double(kMiB), 'f', 2) + QLatin1Char('M');
    return locale.toString(double(size) / double(kGiB), 'f', 2) + QLatin1Char('G');
}

namespace {

// The size a Windows bitmap's header gives, rows stored top-down (a negative height)
// included, which the image reader does not tell before decoding; invalid for other files.
QSize BitmapHeaderSize(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return QSize();
    // Bytes 14 to 17 hold the header size, 18 to 21 the width and 22 to 25 the signed height, all
    // little-endian, so 26 bytes are needed.
    const QByteArray header = file.read(26);
    if (header.size() < 26 || !header.startsWith("BM"))
        return QSize();
    const auto* bytes = reinterpret_cast<const uchar*>(header.constData());
    if (qFromLittleEndian<quint32>(bytes + 14) < 40) // the old 12-byte header has 16-bit sizes
        return QSize();
    const qint64 width = qFromLittleEndian<qint32>(bytes + 18);
    // A negative height only marks rows stored top-down; its absolute value is the height.
    const qint64 height = std::abs(qint64(qFromLittleEndian<qint32>(bytes + 22)));
    if (width <= 0 || height <= 0 || width > INT_MAX || height > INT_MAX)
        return QSize();
    return QSize(int(width), int(height));
}

// Reads the file with one reader: `format` empty lets the contents decide.
bool ReadPicture(const QString& fileName, const QByteArray& format, qint64 maxPixels,
                 QImage& picture)
{
    QImageReader reader(fileName, format);
    reader.setDecideFormatFromContent(format.isEmpty());
    // Second line of defence for formats whose size is only known while decoding.
    reader.setAllocationLimit(int(std::max<qint64>(1, (maxPixels * 4) / (1024 * 1024) + 1)));
    // A size the reader cannot tell before decoding (a top-down bitmap, a damaged header) is
    // refused: nothing would bound what the decoder allocates.
    QSize size = reader.size();
    if (!size.isValid() || size.isEmpty())
        size = BitmapHeaderSize(fileName);
    if (!size.isValid() || size.isEmpty())
        return false;
    if (qint64(size.width()) * size.height() > maxPixels) {
        // JPEG decodes at a fraction of its size cheaply; anything else this large is refused.
        if (reader.format() != "jpeg")
            return false;
        // The scale keeps the aspect and brings the area to maxPixels: 4000 x 3000 with a limit of
        // 3000000 gives 0.5, so 2000 x 1500.
        const double scale = std::sqrt(double(maxPixels) / (double(size.width()) * size.height()));
        reader.setScaledSize(
            QSize(std::max(1, int(size.width() * scale)), std::max(1, int(size.height() * scale))));
    }
    QImage image = reader.read();
    if (image.isNull())
        return false;
    // The decoded picture is checked too: the header may have told another size.
    if (qint64(image.width()) * image.height() > maxPixels)
        return false;
    // Every picture handed out is ARGB32; a failed conversion leaves a null image, refused below.
    if (image.format() != QImage::Format_ARGB32)
        image.convertTo(QImage::Format_ARGB32);
    if (image.isNull())
        return false;
    // The caller's image is replaced only on success, so a failed attempt leaves it as it was for
    // the next format.
    picture = std::move(image);
    return true;
}

// Draws the fixed message black on white, sized to its text in the given font; if that image
// cannot be made the bitmap is emptied.
void DrawInvalidPicture(QImage& bitmap, const QFont& font)
{
    const QString text = QString::fromUtf8("无效图片");
    const QFontMetrics metrics(font);
    const int width = std::max(1, metrics.horizontalAdvance(text));
    const int height = std::max(1, metrics.height());
    QImage picture(width, height, QImage::Format_ARGB32);
    if (picture.isNull()) {
        bitmap = QImage();
        return;
    }
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QRect(0, 0, width, height), Qt::AlignLeft | Qt::AlignTop, text);
    painter.end();
    bitmap = std::move(picture);
}

} // namespace

// Each format is tried in turn until one reads within maxPixels. When none does, the bitmap gets
// the drawn placeholder and false is still returned; any exception empties it.
bool LoadPictureFile(const QString& fileName, QImage& bitmap, const QFont& canvasFont,
                     qint64 maxPixels)
{
    try {
        // The contents first, then each format the system reads, in its order.
        static const QByteArray kFormats[] = {QByteArray(), "bmp", "jpeg", "ico", "gif"};
        for (const QByteArray& format : kFormats) {
            if (ReadPicture(fileName, format, maxPixels, bitmap))
                return true;
        }
        DrawInvalidPicture(bitmap, canvasFont);
    } catch (...) {
        bitmap = QImage();
    }
    return false;
}

// The pixels an italic last character leans past its advance, taken from a negative right bearing
// truncated: -2.7 gives 2. Upright fonts, empty texts, characters above 255 and a bearing of zero
// or more give 0.
int GetItalicOverhang(const QString& text, const QFont& font, QPaintDevice* device)
{
    if (!font.italic() || text.isEmpty())
        return 0;
    const QChar last = text.back();
    if (last.unicode() > 255)
        return 0;
    // Without a device the font's own metrics are used, which may differ from those of the device
    // drawn on.
    const QFontMetricsF metrics = device ? QFontMetricsF(font, device) : QFontMetricsF(font);
    const qreal bearing = metrics.rightBearing(last);
    if (bearing >= 0)
        return 0;
    return int(std::trunc(-bearing));
}

// Fills list with the full paths of the folder's plain files matching mask, sorted by name, hidden
// ones included and symbolic links left out, and returns their count; an empty folder name gives
// an empty list and 0.
int ListFiles(const QString& folder, const QString& mask, QStringList& list)
{
    list.clear();
    if (folder.isEmpty())
        return 0;
    const QDir dir(folder);
    const QFileInfoList entries = dir.entryInfoList(
        QStringList{mask}, QDir::Files | QDir::Hidden | QDir::NoSymLinks | QDir::NoDotAndDotDot,
        QDir::Name);
    QString prefix = folder;
    // Joined with '/' so "dir" and "dir/" give the same paths.
    if (!prefix.endsWith(QLatin1Char('/')))
        prefix += QLatin1Char('/');
    for (const QFileInfo& entry : entries)
        list.append(prefix + entry.fileName());
    return int(list.size());
}

QDateTime GetFileModifyTime(const QString& fileName)
{
    const QFileInfo info(fileName);
    if (!info.exists())
        return QDateTime();
    // Local time with milliseconds dropped and seconds rounded down to even, so 12:34:57 gives
    // 12:34:56 and two times within the same two seconds compare equal. A missing file gives an
    // invalid QDateTime.
    const QDateTime modified = info.lastModified().toLocalTime();
    const QTime time = modified.time();
    return QDateTime(modified.date(),
                     QTime(time.hour(), time.minute(), time.second() - time.second() % 2));
}

// Fills total and free in bytes only when it returns true; on false both are left as they were.
bool GetDiskSpace(const QString& path, quint64& total, quint64& free)
{
    if (path.isEmpty())
        return false;
    QStorageInfo storage(path);
    if (!storage.isValid() || !storage.isReady())
        return false;
    const qint64 totalBytes = storage.bytesTotal();
    const qint64 freeBytes = storage.bytesFree();
    if (totalBytes < 0 || freeBytes < 0)
        return false;
    total = quint64(totalBytes);
    free = quint64(freeBytes);
    return true;
}
