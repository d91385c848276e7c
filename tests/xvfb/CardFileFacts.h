// The key fields of the files a card received, read at their byte offsets with none of the
// program's card-file code, after the structure check of tests/content/CardFileStructure.h.
#pragma once

#include "tests/content/CardFileStructure.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <bit>

namespace xvfbcheck {

// A 16-byte name field: single-byte characters up to the first zero.
inline QString Name16(const QByteArray& file, int at)
{
    if (at + 16 > file.size())
        return QStringLiteral("<past the end>");
    const QByteArray field = file.mid(at, 16);
    return QString::fromLatin1(field.left(field.indexOf('\0') < 0 ? 16 : field.indexOf('\0')));
}

// The kind a card file of this name must be, from its extension ("ALL.SCF" is "SCF").
inline QByteArray KindOfName(const QString& name)
{
    return name.section(QLatin1Char('.'), -1).toUpper().toLatin1();
}

inline QStringList CardFileFacts(const QString& name, const QByteArray& file);

// The bytes of page `page` (from 0) of a text or picture region's content file: from the page's
// words up to the extent that follows them (the next page's words, or the border, come after).
// Empty when the file has no such page.
inline QByteArray PageWords(const QByteArray& file, int page)
{
    using CardFileStructure::U16;
    using CardFileStructure::U32;
    if (file.size() < 44 || U16(file, 10) != 1 || page < 0 || page >= U16(file, 32) ||
        44 + 12 * page + 12 > file.size())
        return {};
    const qint64 from = U32(file, 44 + 12 * page);
    const qint64 next = page + 1 < U16(file, 32) ? U32(file, 44 + 12 * (page + 1)) : U32(file, 24);
    if (from < 0 || next - 8 < from || next > file.size())
        return {};
    return file.mid(from, next - 8 - from);
}

// The member of that name of a container file (empty when it has none).
inline QByteArray ContainerMember(const QByteArray& file, const QString& name)
{
    using CardFileStructure::U16;
    using CardFileStructure::U32;
    for (int i = 0; file.size() >= 12 && i < U16(file, 10) && 12 + 20 * i + 20 <= file.size();
         ++i) {
        const qint64 at = U32(file, 12 + 20 * i);
        if (Name16(file, 12 + 20 * i + 4) == name && at + 10 <= file.size())
            return file.mid(at, U32(file, int(at) + 4));
    }
    return {};
}

// The lit pixels of a page: its set bits, in whatever plane and word order.
inline int LitPixels(const QByteArray& words)
{
    int lit = 0;
    for (const char byte : words)
        lit += std::popcount(quint8(byte));
    return lit;
}

// Row y of a one-plane page of `width` pixels (a multiple of 16) as the card shows it, "#" lit,
// "." dark: sixteen pixels a word, the first in the top bit of the word's first byte; with
// `swapped` the file holds each word's two bytes the other way round.
inline QString PlaneRow(const QByteArray& words, int width, int y, bool swapped)
{
    const int rowBytes = width / 8;
    QString row;
    if ((y + 1) * rowBytes > words.size())
        return row;
    for (int x = 0; x < width; ++x) {
        const int byte = y * rowBytes + (swapped ? (x / 8) ^ 1 : x / 8);
        row += (quint8(words[byte]) & (0x80 >> (x % 8))) ? u'#' : u'.';
    }
    return row;
}

// One line of the file's key fields (empty when the kind has none worth a line).
inline QString CardFileFact(const QString& name, const QByteArray& file)
{
    using CardFileStructure::U16;
    using CardFileStructure::U32;
    const QByteArray kind = KindOfName(name);
    if (file.size() < 12)
        return {};
    if (kind == "SCF" && file.size() >= 78) {
        const int body = 10;
        return QStringLiteral("%1: SCF %2x%3 colour byte 0x%4 address %5.%6.%7.%8 port %9")
            .arg(name)
            .arg(U16(file, body + 16))
            .arg(U16(file, body + 18))
            .arg(quint8(file[body + 24]), 2, 16, QLatin1Char('0'))
            .arg(quint8(file[body + 30]))
            .arg(quint8(file[body + 31]))
            .arg(quint8(file[body + 32]))
            .arg(quint8(file[body + 33]))
            .arg(U16(file, body + 48));
    }
    if (kind == "DCF" && file.size() >= 42) {
        const int body = 10;
        return QStringLiteral("%1: DCF flags 0x%2 brightness %3 clock %4-%5-%6 day %7 %8:%9:%10")
            .arg(name)
            .arg(U16(file, body), 0, 16)
            .arg(U16(file, body + 2))
            .arg(U16(file, body + 24))
            .arg(quint8(file[body + 26]))
            .arg(quint8(file[body + 27]))
            .arg(quint8(file[body + 28]))
            .arg(quint8(file[body + 29]))
            .arg(quint8(file[body + 30]))
            .arg(quint8(file[body + 31]));
    }
    if (kind == "RCF") {
        const int members = U16(file, 10);
        QStringList names;
        for (int i = 0; i < members; ++i)
            names << Name16(file, 12 + 20 * i + 4);
        return QStringLiteral("%1: RCF members %2: %3")
            .arg(name)
            .arg(members)
            .arg(names.join(u' '));
    }
    if (kind == "CCF") {
        const int programs = U16(file, 10);
        QStringList names;
        for (int i = 0; i < programs; ++i)
            names << Name16(file, 12 + 52 * i + 20) << Name16(file, 12 + 52 * i + 36);
        return QStringLiteral("%1: CCF programs %2: %3")
            .arg(name)
            .arg(programs)
            .arg(names.join(u' '));
    }
    if (kind == "PCF") {
        const int regions = U16(file, 10);
        QStringList names;
        for (int j = 0; j < regions; ++j)
            names << Name16(file, 20 + 16 * j);
        return QStringLiteral("%1: PCF regions %2: %3")
            .arg(name)
            .arg(regions)
            .arg(names.join(u' '));
    }
    if (kind == "ACF" && file.size() >= 44) {
        // Kind, then the region's rectangle X, Y, width, height.
        QString line = QStringLiteral("%1: ACF kind %2 at %3,%4 size %5x%6")
                           .arg(name)
                           .arg(U16(file, 10))
                           .arg(qint16(U16(file, 12)))
                           .arg(qint16(U16(file, 14)))
                           .arg(U16(file, 16))
                           .arg(U16(file, 18));
        // A text or picture region: its page count, how its first page is shown and how many
        // of its pixels are lit.
        if (U16(file, 10) == 1 && file.size() >= 44 + 12) {
            const int page = int(U32(file, 20));
            if (page + 12 <= file.size())
                line += QStringLiteral(" pages %1 first page effect %2 speed %3 stay %4 lit %5")
                            .arg(U16(file, 32))
                            .arg(quint8(file[page + 4]))
                            .arg(quint8(file[page + 6]))
                            .arg(quint8(file[page + 7]))
                            .arg(LitPixels(PageWords(file, 0)));
        }
        return line;
    }
    return {};
}

// The file's key fields, and for a container those of each member ("ALL.rcf/s_p0.pcf: ...").
inline QStringList CardFileFacts(const QString& name, const QByteArray& file)
{
    QStringList facts;
    const QString fact = CardFileFact(name, file);
    if (!fact.isEmpty())
        facts << fact;
    if (KindOfName(name) != "RCF" || file.size() < 12)
        return facts;
    for (int i = 0; i < CardFileStructure::U16(file, 10) && 12 + 20 * i + 20 <= file.size(); ++i) {
        const qint64 at = CardFileStructure::U32(file, 12 + 20 * i);
        if (at + 10 > file.size())
            break;
        const QByteArray member = file.mid(at, CardFileStructure::U32(file, int(at) + 4));
        const QString memberFact =
            CardFileFact(name + QLatin1Char('/') + Name16(file, 12 + 20 * i + 4), member);
        if (!memberFact.isEmpty())
            facts << memberFact;
    }
    return facts;
}

// The structure problems of a received file; none when it is sound.
inline QStringList CardFileProblems(const QString& name, const QByteArray& file)
{
    return CardFileStructure::Check(file, KindOfName(name));
}

} // namespace xvfbcheck
