// The tests' way to outside picture tools (netpbm, ImageMagick): run one and read the plain
// PNM text it prints.
#pragma once

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <vector>

namespace NetpbmTools {

// Runs a tool, feeding it `input` when given, and gives its output; fails the test on an error
// exit.
inline QByteArray RunTool(const QString& program, const QStringList& arguments,
                          const QByteArray& input = QByteArray())
{
    QProcess process;
    process.start(program, arguments);
    if (!input.isEmpty()) {
        process.write(input);
        process.closeWriteChannel();
    }
    EXPECT_TRUE(process.waitForFinished(30000)) << program.toStdString();
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    return process.readAllStandardOutput();
}

// The numbers of a plain PBM or PGM/PPM text after its header (magic, width, height and, but
// for a bitmap, maxval); a plain PBM may run its bits together.
inline std::vector<int> PlainValues(const QByteArray& text, bool bitmap)
{
    QList<QByteArray> tokens;
    for (const QByteArray& line : text.split('\n')) {
        const qsizetype comment = line.indexOf('#');
        const QByteArray data = comment < 0 ? line : line.left(comment);
        for (const QByteArray& token : data.simplified().split(' '))
            if (!token.isEmpty())
                tokens.append(token);
    }
    std::vector<int> values;
    for (int i = bitmap ? 3 : 4; i < tokens.size(); ++i) {
        if (bitmap)
            for (char c : tokens[i])
                values.push_back(c - '0');
        else
            values.push_back(tokens[i].toInt());
    }
    return values;
}

} // namespace NetpbmTools
