/*
 * Tests the shared helpers: byte fill and move, truncation of doubles to integers, string
 * splitting and padding, date-time parsing against the program clock, byte sizes in two locales,
 * picture loading, italic overhang, numeric key filtering, file listing, modification times and
 * disk space. The helpers at the top build the inputs. They make PNG and BMP files whose headers
 * claim sizes their data lacks, encode pictures in memory, and give the size of the fixed text
 * drawn for a picture that fails to load. LocaleScope and TempFolder keep one test's default
 * locale and files from reaching the next.
 */
#include "core/helpers/CommonFunctions.h"
#include "core/helpers/NowSource.h"
#include "tests/support/PinnedFont.h"
#include "tests/support/TempFolder.h"
#include "ui/controls/NumericKeyFilter.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Turns UTF-8 literals into a QStringList so that expected split results can be written inline.
QStringList Parts(std::initializer_list<const char*> parts)
{
    QStringList list;
    for (const char* p : parts)
        list.append(QString::fromUtf8(p));
    return list;
}

// Keeps the default locale of one test from leaking into the next.
class LocaleScope
{
public:
    // mPrevious is constructed before the body runs, so it holds the default locale that was in
    // force before this scope set a new one.
    explicit LocaleScope(const QLocale& locale) { QLocale::setDefault(locale); }
    ~LocaleScope() { QLocale::setDefault(mPrevious); }

private:
    QLocale mPrevious;
};

bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // Succeeds only when the file opens and every byte is written, so an ASSERT on it stops a test
    // whose input file came out short.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Computes the bitwise CRC-32 with the reflected polynomial 0xEDB88320, the checksum each PNG
// chunk carries, so chunks built here pass a decoder's checksum test.
quint32 Crc32(const QByteArray& bytes)
{
    quint32 crc = 0xFFFFFFFFu;
    for (char c : bytes) {
        crc ^= quint8(c);
        // 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise, so the
        // polynomial is XORed in only after a 1 bit is shifted out, with no branch.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

QByteArray PngChunk(const char* type, const QByteArray& data)
{
    // A chunk is its data length as 4 big-endian bytes, then the 4-byte type and the data, then
    // the CRC over type and data only. For the 13-byte IHDR the length bytes are 00 00 00 0d.
    QByteArray chunk(4, '\0');
    qToBigEndian<quint32>(quint32(data.size()), chunk.data());
    const QByteArray body = QByteArray(type) + data;
    QByteArray crc(4, '\0');
    qToBigEndian<quint32>(Crc32(body), crc.data());
    return chunk + body + crc;
}

// A PNG whose header claims width x height pixels but carries only a few bytes of data.
QByteArray HostilePng(quint32 width, quint32 height)
{
    // IHDR holds width and height as big-endian 32-bit values at offsets 0 and 4, then bit depth
    // and colour type; the last three bytes stay zero.
    QByteArray ihdr(13, '\0');
    qToBigEndian<quint32>(width, ihdr.data());
    qToBigEndian<quint32>(height, ihdr.data() + 4);
    ihdr[8] = 8; // bit depth
    ihdr[9] = 6; // RGBA
    // Writes the eight-byte PNG signature, the header, a tiny data chunk far short of width *
    // height * 4 bytes, and the closing IEND chunk.
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + PngChunk("IHDR", ihdr) +
           PngChunk("IDAT", QByteArray::fromHex("789c636000000002000100")) +
           PngChunk("IEND", QByteArray());
}

// A BMP whose header claims width x height 24-bit pixels and has none.
QByteArray HostileBmp(qint32 width, qint32 height)
{
    // Exactly the 14-byte file header plus the 40-byte info header, with no pixel data. File size
    // and pixel offset are both 54, so the pixels would start at the end of the file.
    QByteArray bmp(54, '\0');
    bmp[0] = 'B';
    bmp[1] = 'M';
    qToLittleEndian<quint32>(54, bmp.data() + 2);
    qToLittleEndian<quint32>(54, bmp.data() + 10);
    qToLittleEndian<quint32>(40, bmp.data() + 14);
    // Width and height are signed as BMP stores them; a negative height marks rows stored
    // top-down.
    qToLittleEndian<qint32>(width, bmp.data() + 18);
    qToLittleEndian<qint32>(height, bmp.data() + 22);
    // One plane and 24 bits per pixel; compression and the remaining fields stay zero.
    qToLittleEndian<quint16>(1, bmp.data() + 26);
    qToLittleEndian<quint16>(24, bmp.data() + 28);
    return bmp;
}

// Encodes in memory in the named format; a failed save leaves the result empty.
QByteArray Encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

QImage Sample(int width, int height)
{
    // A solid colour with one blue pixel at the top-left corner, so a loaded copy shows whether
    // colours and orientation survived.
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(qRgb(200, 40, 10));
    image.setPixel(0, 0, qRgb(0, 0, 255));
    return image;
}

// The size the loader is expected to give a failed picture: the advance width and line height of
// the fixed text it draws, measured in the same font.
QSize InvalidPictureSize(const QFont& font)
{
    const QFontMetrics metrics(font);
    return QSize(metrics.horizontalAdvance(QString::fromUtf8("无效图片")), metrics.height());
}

} // namespace

TEST(CommonFunctionsTest, FillAndMoveBytes)
{
    // Moving 4 bytes from offset 0 to offset 2 overlaps source and destination. A front-to-back
    // copy would read bytes it had already overwritten, while a correct move gives ababcdg.
    char bytes[8] = "abcdefg";
    MoveBytes(bytes + 2, bytes, 4); // overlapping
    EXPECT_STREQ(bytes, "ababcdg");
    FillBytes(bytes + 1, 'z', 3);
    EXPECT_STREQ(bytes, "azzzcdg");
    // Null pointers with zero length are passed; the test only requires these calls to return.
    FillBytes(nullptr, 0, 0);
    MoveBytes(nullptr, nullptr, 0);
}

TEST(CommonFunctionsTest, TruncToInt64TruncatesTowardZero)
{
    // 4503599627370497 is 2^52 + 1, which a double holds exactly, so every digit must survive.
    // Out-of-range values clamp to the qint64 limits and NaN gives 0.
    const std::pair<double, qint64> cases[] = {
        {2.9, 2},
        {-2.9, -2},
        {0.0, 0},
        {4503599627370497.0, 4503599627370497},
        {1e300, std::numeric_limits<qint64>::max()},
        {-1e300, std::numeric_limits<qint64>::min()},
        {std::nan(""), 0},
    };
    for (auto [value, expected] : cases) {
        SCOPED_TRACE(value);
        EXPECT_EQ(TruncToInt64(value), expected);
    }
}

TEST(CommonFunctionsTest, SplitAtOneSeparator)
{
    struct Case
    {
        const char* text;
        bool skipEmpty;
        QStringList parts;
    };
    // The separator is one character, so two in a row leave an empty part between them that
    // skipEmpty drops. Empty text gives no parts either way. With "_" and skipEmpty, the leading
    // empty part is dropped but the trailing one is kept, which leaves one empty string.
    const Case cases[] = {
        {"", false, {}},
        {"", true, {}},
        {"abc", false, Parts({"abc"})},
        {"a__b", false, Parts({"a", "", "b"})},
        {"a__b", true, Parts({"a", "b"})},
        {"_a", false, Parts({"", "a"})},
        {"_a", true, Parts({"a"})},
        {"a_", true, Parts({"a", ""})}, // the last part is kept even when empty
        {"_", true, Parts({""})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text << " " << c.skipEmpty);
        EXPECT_EQ(SplitToList(QString::fromUtf8(c.text), QStringLiteral("_"), c.skipEmpty),
                  c.parts);
        // Both forms are held to one list of expectations, so they cannot drift apart.
        EXPECT_EQ(SplitToArray(QString::fromUtf8(c.text), QStringLiteral("_"), c.skipEmpty),
                  c.parts);
    }
}

TEST(CommonFunctionsTest, SplitByCharsCutsAtTheFirstSeparatorInTheGivenOrder)
{
    struct Case
    {
        const char* text;
        const char* separators;
        bool skipEmpty;
        QStringList parts;
    };
    // The expected results follow this rule: each cut uses the first separator in the given order
    // that still occurs in the remaining text. For a-b,c-d the cut at "," gives a-b and c-d, and
    // with no "," left, "-" then splits c-d. Empty separators leave the text whole.
    const Case cases[] = {
        {"a,b-c", ",-", false, Parts({"a", "b", "c"})},
        // "," still occurs, so the cut is made there although "-" comes first in the text
        {"a-b,c", ",-", false, Parts({"a-b", "c"})},
        {"a-b,c-d", ",-", false, Parts({"a-b", "c", "d"})},
        {"a,,b", ",", true, Parts({"a", "b"})},
        {"", ",", false, {}},
        {"abc", "", false, Parts({"abc"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(
            SplitByChars(QString::fromUtf8(c.text), QString::fromUtf8(c.separators), c.skipEmpty),
            c.parts);
    }
}

TEST(CommonFunctionsTest, PadRight)
{
    // Pads on the right up to the width and never truncates a longer string; a null string padded
    // to 2 gives two spaces.
    EXPECT_EQ(PadRight(QStringLiteral("ab"), 5, QLatin1Char('0')), QStringLiteral("ab000"));
    EXPECT_EQ(PadRight(QStringLiteral("abcdef"), 5, QLatin1Char('0')), QStringLiteral("abcdef"));
    EXPECT_EQ(PadRight(QString(), 2, QLatin1Char(' ')), QStringLiteral("  "));
}

TEST(CommonFunctionsTest, StrToDateTimeAutoReadsBothWritings)
{
    const QDateTime moment(QDate(2012, 5, 6), QTime(7, 8, 9));
    struct Case
    {
        const char* text;
        QDateTime expected;
    };
    // Accepted forms are year-first with dashes and month/day/year with slashes, with or without
    // leading zeros or seconds; a missing time means midnight. Impossible dates or times, trailing
    // text, and dotted day.month.year all give an invalid QDateTime.
    const Case cases[] = {
        {"2012-05-06 07:08:09", moment},
        {"05/06/2012 07:08:09", moment},
        {"2012-5-6 7:8:9", moment},
        {"5/6/12 7:08:09", moment},
        {"2012-05-06", QDateTime(QDate(2012, 5, 6), QTime(0, 0))},
        {"2012-05-06 07:08", QDateTime(QDate(2012, 5, 6), QTime(7, 8))},
        {"no date", QDateTime()},
        {"", QDateTime()},
        {"2012-13-01 00:00:00", QDateTime()},
        {"2012-02-30", QDateTime()},
        {"2012-05-06 25:00:00", QDateTime()},
        {"2012-05-06 07:08:09 x", QDateTime()},
        {"06.05.2012", QDateTime()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(StrToDateTimeAuto(QString::fromUtf8(c.text)), c.expected);
    }
}

TEST(CommonFunctionsTest, TwoDigitYearsSlideWithTheCurrentYear)
{
    // The current year is the program clock's.
    const NowSource::FixedScope now(QDateTime(QDate(2026, 12, 16), QTime(9, 41, 7)));
    const int current = 2026;
    // Two-digit years map into the window from 50 years back to 49 ahead. With 2026 as the current
    // year, 76 means 1976 and 75 means 2075.
    const int cases[] = {current - 50, current - 1, current, current + 1, current + 49};
    for (int year : cases) {
        SCOPED_TRACE(year);
        const QString twoDigits = QStringLiteral("%1").arg(year % 100, 2, 10, QLatin1Char('0'));
        // Both writings, month/day/yy and yy-mm-dd, must resolve to the same full year.
        EXPECT_EQ(StrToDateTimeAuto(QStringLiteral("01/02/") + twoDigits).date(),
                  QDate(year, 1, 2));
        EXPECT_EQ(StrToDateTimeAuto(twoDigits + QStringLiteral("-01-02")).date(),
                  QDate(year, 1, 2));
    }
}

TEST(CommonFunctionsTest, FormatByteSize)
{
    struct Case
    {
        quint64 size;
        const char* c;
        const char* german;
    };
    // Below 2^30 bytes the size is shown in megabytes with two decimals, and from 2^30 on in
    // gigabytes; only the decimal sign follows the locale. 1073741823 is one byte short of 2^30,
    // so it rounds to 1024.00M with no thousands separator. Zero is written 0M without decimals.
    const Case cases[] = {
        {0, "0M", "0M"},
        {1048576, "1.00M", "1,00M"},
        {1572864, "1.50M", "1,50M"},
        {1073741823, "1024.00M", "1024,00M"}, // no group separator
        {1073741824, "1.00G", "1,00G"},
        {5368709120ull, "5.00G", "5,00G"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        {
            // Each locale is set in its own block, so the default is restored before the next one
            // is set.
            LocaleScope locale(QLocale::c());
            EXPECT_EQ(FormatByteSize(c.size), QString::fromUtf8(c.c));
        }
        {
            LocaleScope locale(QLocale(QLocale::German, QLocale::Germany));
            EXPECT_EQ(FormatByteSize(c.size), QString::fromUtf8(c.german));
        }
    }
}

TEST(CommonFunctionsTest, LoadPictureFileReadsByContent)
{
    TempFolder folder;
    const QImage sample = Sample(5, 3);
    // the smallest GIF: one transparent pixel
    const QByteArray gif = QByteArray::fromHex(
        "47494638396101000100800000000000ffffff21f90401000000002c0000000001000100000202"
        "4401003b");
    // The format is found from the bytes, not the extension. The JPEG is lossy and the GIF holds
    // no sample pixels, so only the other cases check exact pixel values.
    struct Case
    {
        const char* name;
        QByteArray bytes;
        QSize size;
        bool exactPixels;
    };
    // an icon behind an extension no picture format claims, and files under wrong extensions
    const Case cases[] = {
        {"icon.dat", Encoded(sample, "ico"), QSize(5, 3), true},
        {"picture.png", Encoded(sample, "png"), QSize(5, 3), true},
        {"photo.bmp", Encoded(sample, "jpeg"), QSize(5, 3), false},
        {"image.gif", Encoded(sample, "bmp"), QSize(5, 3), true},
        {"anim.jpg", gif, QSize(1, 1), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = folder.File(QString::fromUtf8(c.name));
        ASSERT_TRUE(WriteFile(path, c.bytes));
        QImage bitmap;
        EXPECT_TRUE(LoadPictureFile(path, bitmap));
        EXPECT_EQ(bitmap.size(), c.size);
        // Every successful load comes back as ARGB32, whatever the source format.
        EXPECT_EQ(bitmap.format(), QImage::Format_ARGB32);
        if (c.exactPixels) {
            EXPECT_EQ(bitmap.pixel(0, 0), qRgb(0, 0, 255));
            // (4, 2) is the bottom-right pixel of the 5 x 3 sample, which checks that rows were
            // not flipped.
            EXPECT_EQ(bitmap.pixel(4, 2), qRgb(200, 40, 10));
        }
    }
}

TEST(CommonFunctionsTest, LoadPictureFileDrawsTheInvalidPictureText)
{
    TempFolder folder;
    // A pinned font makes the expected size of the drawn text repeatable.
    const QFont font = testsupport::PinnedFont(9, true);
    const QString garbage = folder.File(QStringLiteral("garbage.png"));
    ASSERT_TRUE(WriteFile(garbage, QByteArray("this is no picture")));
    const QString empty = folder.File(QStringLiteral("empty.bmp"));
    ASSERT_TRUE(WriteFile(empty, QByteArray()));
    const QString truncated = folder.File(QStringLiteral("cut.png"));
    // Cut after 60 bytes, past the signature and header of a valid PNG.
    ASSERT_TRUE(WriteFile(truncated, Encoded(Sample(40, 40), "png").left(60)));

    // A missing file is tried along with the garbage, empty and cut files; each must return false
    // and replace the picture with the drawn text.
    for (const QString& path : {garbage, empty, truncated, folder.File(QStringLiteral("none"))}) {
        SCOPED_TRACE(path.toStdString());
        // Starting from a non-empty picture shows that the failure path overwrites it instead of
        // leaving it as it was.
        QImage bitmap = Sample(2, 2);
        EXPECT_FALSE(LoadPictureFile(path, bitmap, font));
        EXPECT_EQ(bitmap.size(), InvalidPictureSize(font));
        // black text on white
        bool dark = false;
        for (int y = 0; y < bitmap.height(); ++y)
            for (int x = 0; x < bitmap.width(); ++x)
                dark = dark || qGray(bitmap.pixel(x, y)) < 128;
        EXPECT_TRUE(dark);
        // The top-left pixel must be white, so the text is drawn inside a white fill.
        EXPECT_EQ(bitmap.pixel(0, 0), qRgb(255, 255, 255));
    }
}

TEST(CommonFunctionsTest, LoadPictureFileRefusesHostileSizesBeforeDecoding)
{
    TempFolder folder;
    struct Case
    {
        const char* name;
        QByteArray bytes;
    };
    // Each file is too short to decode, so refusal has to come from the declared size alone. 8000
    // x 6001 = 48,008,000 pixels, and 1 x 0x7FFFFFFF is 2,147,483,647 pixels in one column. The
    // negative heights must be measured by their absolute value.
    const Case cases[] = {
        // a few hundred bytes that would decode into gigabytes
        {"huge.png", HostilePng(60000, 60000)},
        {"huge.bmp", HostileBmp(50000, 50000)},
        // within what the image library itself allows, beyond the picture limit
        {"large.png", HostilePng(8000, 6001)},
        {"large.bmp", HostileBmp(8000, 6001)},
        {"tall.png", HostilePng(1, 0x7FFFFFFF)},
        // rows stored top-down (a negative height): the size must still be known and checked
        {"top-down.bmp", HostileBmp(8000, -6001)},
        {"top-down-huge.bmp", HostileBmp(50000, -50000)},
    };
    // Only the size of the drawn text is compared, and both sides use this same font.
    const QFont font(QStringLiteral("DejaVu Sans"), 10);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = folder.File(QString::fromUtf8(c.name));
        ASSERT_TRUE(WriteFile(path, c.bytes));
        QImage bitmap;
        EXPECT_FALSE(LoadPictureFile(path, bitmap, font));
        EXPECT_EQ(bitmap.size(), InvalidPictureSize(font));
    }
}

TEST(CommonFunctionsTest, LoadPictureFileHonoursThePixelLimit)
{
    TempFolder folder;
    const QString png = folder.File(QStringLiteral("big.png"));
    const QString jpeg = folder.File(QStringLiteral("big.jpg"));
    ASSERT_TRUE(WriteFile(png, Encoded(Sample(100, 50), "png")));
    ASSERT_TRUE(WriteFile(jpeg, Encoded(Sample(100, 50), "jpeg")));

    QImage bitmap;
    // 100 x 50 = 5000 pixels, so a limit of 5000 accepts the picture and 4999 refuses it.
    EXPECT_TRUE(LoadPictureFile(png, bitmap, QFont(), 5000));
    EXPECT_EQ(bitmap.size(), QSize(100, 50)); // exactly at the limit
    EXPECT_FALSE(LoadPictureFile(png, bitmap, QFont(), 4999));

    // a top-down bitmap is measured like any other
    const QString topDown = folder.File(QStringLiteral("top-down.bmp"));
    QByteArray bmp = HostileBmp(100, -50);
    // Appends the 100 x 3 x 50 = 15,000 bytes of pixels the header declares. Each 300-byte row is
    // already a multiple of four, so no row padding is needed.
    bmp.append(QByteArray(100 * 3 * 50, '\x40'));
    ASSERT_TRUE(WriteFile(topDown, bmp));
    EXPECT_TRUE(LoadPictureFile(topDown, bitmap, QFont(), 5000));
    EXPECT_EQ(bitmap.size(), QSize(100, 50));
    EXPECT_FALSE(LoadPictureFile(topDown, bitmap, QFont(), 4999));

    // a JPEG beyond the limit is decoded smaller instead of refused
    EXPECT_TRUE(LoadPictureFile(jpeg, bitmap, QFont(), 1250));
    // With 1250 pixels allowed, a quarter of 100 x 50, the result must fit the limit and still be
    // wider than tall.
    EXPECT_LE(qint64(bitmap.width()) * bitmap.height(), 1250);
    EXPECT_GT(bitmap.width(), bitmap.height());
}

TEST(CommonFunctionsTest, GetItalicOverhang)
{
    // A real italic face (not a slanted upright one), loaded from its file.
    const QString family = testsupport::LoadPinnedFamily(
        "/usr/share/fonts/truetype/liberation2/LiberationSerif-Regular.ttf");
    ASSERT_FALSE(testsupport::LoadPinnedFamily(
                     "/usr/share/fonts/truetype/liberation2/LiberationSerif-Italic.ttf")
                     .isEmpty());
    ASSERT_FALSE(family.isEmpty());
    QFont upright(family, 40);
    QFont italic = upright;
    italic.setItalic(true);
    // Upright text, empty text, and text ending in U+4E2D give no overhang.
    EXPECT_EQ(GetItalicOverhang(QStringLiteral("Af"), upright), 0);
    EXPECT_EQ(GetItalicOverhang(QString(), italic), 0);
    EXPECT_EQ(GetItalicOverhang(QStringLiteral("A") + QChar(0x4E2D), italic), 0);
    // an italic f leans out of its cell
    EXPECT_GT(GetItalicOverhang(QStringLiteral("Af"), italic), 0);
    // Af and f alone give the same overhang, so the leading A adds nothing.
    EXPECT_EQ(GetItalicOverhang(QStringLiteral("Af"), italic),
              GetItalicOverhang(QStringLiteral("f"), italic));
}

TEST(CommonFunctionsTest, FilterNumericKey)
{
    struct Case
    {
        const char* text;
        int caret;
        char key;
        bool accepted;
    };
    // A minus is accepted only at caret 0 of text that has none yet. A point is accepted only when
    // the text has none and the caret is not in front of a leading minus. Backspace passes, while
    // letters, spaces and control character 0x16 are refused.
    const Case cases[] = {
        {"12", 2, '5', true},     {"12", 2, '\b', true},  {"", 0, '-', true},
        {"12", 0, '-', true},     {"12", 1, '-', false},  {"-12", 0, '-', false},
        {"12", 2, '.', true},     {"1.2", 3, '.', false}, {"-12", 3, '.', true},
        {"-12", 0, '.', false},   {"12", 1, 'a', false},  {"12", 1, ' ', false},
        {"12", 1, '\x16', false},
    };
    QLineEdit edit;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text << " caret " << c.caret << " key " << int(c.key));
        edit.setText(QString::fromUtf8(c.text));
        edit.setCursorPosition(c.caret);
        QChar key = QLatin1Char(c.key);
        EXPECT_EQ(FilterNumericKey(edit, key), c.accepted);
        // A refused key is cleared to QChar(0) in place; an accepted one comes back unchanged.
        EXPECT_EQ(key, c.accepted ? QLatin1Char(c.key) : QChar(0));
    }
}

TEST(CommonFunctionsTest, NumericKeyFilterOnAnEdit)
{
    QLineEdit edit;
    // Presses sent to the edit pass through the installed filter. The a and the second point are
    // dropped, Home puts the caret at 0 so the minus is allowed, and backspace with the caret at 1
    // removes that minus.
    InstallNumericKeyFilter(&edit);
    edit.setFocus();
    const auto type = [&edit](Qt::Key key, const QString& text) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(&edit, &press);
    };
    type(Qt::Key_1, QStringLiteral("1"));
    type(Qt::Key_A, QStringLiteral("a"));
    type(Qt::Key_Period, QStringLiteral("."));
    type(Qt::Key_5, QStringLiteral("5"));
    type(Qt::Key_Period, QStringLiteral("."));
    type(Qt::Key_Home, QString());
    type(Qt::Key_Minus, QStringLiteral("-"));
    EXPECT_EQ(edit.text(), QStringLiteral("-1.5"));
    type(Qt::Key_Backspace, QStringLiteral("\b"));
    EXPECT_EQ(edit.text(), QStringLiteral("1.5"));
}

TEST(CommonFunctionsTest, ListFilesGivesFullPathsOfMatchingPlainFiles)
{
    TempFolder folder;
    // A mixed-case extension, a hidden file, a folder and a symbolic link all match *.scf. Only
    // the three plain files are expected, so matching ignores case, includes hidden files, and
    // skips folders and links.
    for (const char* name : {"b.SCF", "a.scf", "c.txt", ".hidden.scf"})
        ASSERT_TRUE(WriteFile(folder.File(QString::fromUtf8(name)), QByteArray("x")));
    ASSERT_TRUE(QDir(folder.Path()).mkdir(QStringLiteral("d.scf")));
    ASSERT_TRUE(
        QFile::link(folder.File(QStringLiteral("a.scf")), folder.File(QStringLiteral("link.scf"))));

    // The stale entry must be gone afterwards, so the list is cleared before filling; results are
    // sorted full paths.
    QStringList list{QStringLiteral("stale")};
    const QString prefix = folder.Path() + QLatin1Char('/');
    EXPECT_EQ(ListFiles(folder.Path(), QStringLiteral("*.scf"), list), 3);
    EXPECT_EQ(list,
              (QStringList{prefix + QStringLiteral(".hidden.scf"), prefix + QStringLiteral("a.scf"),
                           prefix + QStringLiteral("b.SCF")}));
    // A folder given with a trailing slash yields the same full paths, with no doubled slash.
    EXPECT_EQ(ListFiles(prefix, QStringLiteral("c.*"), list), 1);
    EXPECT_EQ(list, QStringList{prefix + QStringLiteral("c.txt")});
    // An empty folder argument finds nothing and still empties the list.
    EXPECT_EQ(ListFiles(QString(), QStringLiteral("*"), list), 0);
    EXPECT_TRUE(list.isEmpty());
}

TEST(CommonFunctionsTest, GetFileModifyTimeInTwoSecondSteps)
{
    TempFolder folder;
    const QString path = folder.File(QStringLiteral("file"));
    ASSERT_TRUE(WriteFile(path, QByteArray("x")));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // 05:06:07.800 comes back as 05:06:06: the milliseconds are dropped and the odd second is
    // rounded down to the even one.
    const QDateTime written(QDate(2020, 3, 4), QTime(5, 6, 7, 800));
    ASSERT_TRUE(file.setFileTime(written, QFileDevice::FileModificationTime));
    file.close();
    EXPECT_EQ(GetFileModifyTime(path), QDateTime(QDate(2020, 3, 4), QTime(5, 6, 6)));
    // A missing file gives an invalid QDateTime.
    EXPECT_FALSE(GetFileModifyTime(folder.File(QStringLiteral("missing"))).isValid());
}

TEST(CommonFunctionsTest, GetDiskSpace)
{
    TempFolder folder;
    // Both outputs start at 7, so the test can see whether a call wrote them.
    quint64 total = 7;
    quint64 free = 7;
    EXPECT_TRUE(GetDiskSpace(folder.Path(), total, free));
    EXPECT_GT(total, 0u);
    EXPECT_LE(free, total);

    total = free = 7;
    // On failure, whether the path is missing or empty, both outputs are left untouched.
    EXPECT_FALSE(GetDiskSpace(folder.File(QStringLiteral("no/such/drive")), total, free));
    EXPECT_FALSE(GetDiskSpace(QString(), total, free));
    EXPECT_EQ(total, 7u);
    EXPECT_EQ(free, 7u);
}
