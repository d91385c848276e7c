// A reader of the card files written from the format tables alone, apart from the writers:
// it checks what every file must satisfy (header, lengths, fixed fields, value ranges) and is
// run on every card file a test makes. Golden files are read from annotated hex fixtures.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace CardFileStructure {

inline int U16(const QByteArray& bytes, int at)
{
    return quint8(bytes[at]) | (quint8(bytes[at + 1]) << 8);
}

inline qint64 U32(const QByteArray& bytes, int at)
{
    return qint64(U16(bytes, at)) | (qint64(U16(bytes, at + 2)) << 16);
}

inline bool AllZero(const QByteArray& bytes, int from, int count)
{
    for (int i = from; i < from + count; ++i)
        if (bytes[i] != 0)
            return false;
    return true;
}

// The problems found in a file that should be of the given kind; none when it is sound.
inline QStringList Check(const QByteArray& file, const QByteArray& signature)
{
    QStringList problems;
    const auto problem = [&](const QString& text) { problems << text; };
    if (file.size() < 10)
        return {QStringLiteral("shorter than its header")};
    if (file.left(3) != signature)
        problem(QStringLiteral("signature %1").arg(QString::fromLatin1(file.left(3))));
    if (file[3] != 1)
        problem(QStringLiteral("format byte %1").arg(int(file[3])));
    if (U32(file, 4) != file.size())
        problem(QStringLiteral("header length %1, file %2").arg(U32(file, 4)).arg(file.size()));
    if (U16(file, 8) != 0)
        problem(QStringLiteral("bytes 8..9 not zero"));
    const QByteArray body = file.mid(10);

    if (signature == "SCF") {
        if (body.size() != 68)
            return problems << QStringLiteral("body of %1 bytes, not 68").arg(body.size());
        if (!AllZero(body, 0, 16))
            problem(QStringLiteral("body 0..15 not zero"));
        const int colour = quint8(body[24]) & 7;
        const int grey = quint8(body[24]) >> 3;
        if (colour < 1 || colour > 3)
            problem(QStringLiteral("colour mode %1").arg(colour));
        if (grey != 0 && grey != 5 && grey != 8)
            problem(QStringLiteral("grey code %1").arg(grey));
        // A built-in set's file has the address tails and the spare fields zero; a scan-tool
        // set's file carries the set's own bytes there.
        if (!(U16(body, 28) & 0x10)) {
            for (int at : {34, 40, 46})
                if (!AllZero(body, at, 2))
                    problem(QStringLiteral("address tail at body %1 not zero").arg(at));
            if (!AllZero(body, 50, 16))
                problem(QStringLiteral("body 50..65 not zero"));
        }
    } else if (signature == "DCF") {
        if (body.size() != 32)
            return problems << QStringLiteral("body of %1 bytes, not 32").arg(body.size());
        if (U16(body, 0) & ~0x1F8)
            problem(QStringLiteral("flags %1").arg(U16(body, 0), 0, 16));
        if (U16(body, 4) != 0x3FF0 || U16(body, 6) != 0x3FF0)
            problem(QStringLiteral("the two 0x3FF0 words"));
        for (int at : {8, 16, 24}) {
            if (at != 24 && !AllZero(body, at, 5))
                problem(QStringLiteral("date part of the time at body %1").arg(at));
            if (quint8(body[at + 5]) > 23 || quint8(body[at + 6]) > 59 ||
                quint8(body[at + 7]) > 59)
                problem(QStringLiteral("time at body %1").arg(at));
        }
        if (quint8(body[26]) > 12 || quint8(body[27]) > 31 || quint8(body[28]) > 6)
            problem(QStringLiteral("clock date"));
    } else if (signature != "SEF") {
        problem(QStringLiteral("unknown kind"));
    }
    return problems;
}

inline void ExpectSound(const QByteArray& file, const char* signature)
{
    const QStringList problems = Check(file, QByteArray(signature));
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QStringLiteral("; ")).toStdString();
}

// An annotated hex fixture: hex bytes before '#' on each line.
inline QByteArray ReadHexFixture(const QString& name)
{
    QFile file(QStringLiteral(DORVESSA_FIXTURES_DIR "/content/") + name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    QByteArray bytes;
    for (QByteArray line : file.readAll().split('\n')) {
        const qsizetype comment = line.indexOf('#');
        if (comment >= 0)
            line.truncate(comment);
        for (const QByteArray& token : line.simplified().split(' ')) {
            if (token.isEmpty())
                continue;
            bool ok = false;
            bytes.append(char(token.toInt(&ok, 16)));
            EXPECT_TRUE(ok && token.size() == 2) << name.toStdString() << ": " << token.data();
        }
    }
    return bytes;
}

} // namespace CardFileStructure
