// The log file: its name, line format, appending across starts and a log that cannot open.
#include "core/log/TLogHandler.h"

#include "core/config/InstallFolders.h"
#include "tests/support/TempFolder.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <QThread>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Returns an empty array when the file cannot be opened, so a missing log reads as no lines.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// The lines of a log file, each without its CR LF; fails when a line lacks the CR.
QStringList Lines(const QString& path)
{
    const QByteArray bytes = ReadAll(path);
    QStringList lines;
    // Splitting at LF leaves an empty last piece after the final line break; that piece is
    // skipped, not counted.
    for (const QByteArray& raw : bytes.split('\n')) {
        if (raw.isEmpty())
            continue;
        EXPECT_TRUE(raw.endsWith('\r')) << raw.constData();
        // The CR is chopped only when present, so a line that fails the check above is still
        // returned for the later checks.
        lines << QString::fromUtf8(raw.chopped(raw.endsWith('\r') ? 1 : 0));
    }
    return lines;
}

// Matches the leading stamp: date, time and milliseconds in brackets. A stamp alone is 25
// characters.
const QRegularExpression kStamp(
    QStringLiteral("^\\[(\\d{4})-(\\d{2})-(\\d{2}) (\\d{2}):(\\d{2}):(\\d{2})\\.(\\d{3})\\]"));

QString TextOf(const QString& line)
{
    const QRegularExpressionMatch m = kStamp.match(line);
    EXPECT_TRUE(m.hasMatch()) << line.toStdString();
    // The text is taken from right after the closing bracket, so a blank written between stamp and
    // text would show up as part of the text.
    return line.mid(m.capturedLength());
}

} // namespace

TEST(TLogHandlerTest, FileIsNamedAfterTheStartDateInsideLogs)
{
    TempFolder base;
    // The start date is passed in, so the file name 20260307.log is known in advance and does not
    // depend on the clock.
    TLogHandler log(base.Path(), QDate(2026, 3, 7));
    EXPECT_TRUE(log.IsOpen());
    EXPECT_EQ(log.FileName(), base.Path() + QStringLiteral("/logs/20260307.log"));
    EXPECT_TRUE(QFile::exists(log.FileName()));
}

TEST(TLogHandlerTest, LineIsTimeStampThenTextWithoutBlankAndUtf8)
{
    TempFolder base;
    const QString text = QString::fromUtf8("串口 COM3 打开失败");
    QString fileName;
    {
        TLogHandler log(base.Path(), QDate(2026, 3, 7));
        log.WriteLine(text);
        // Empty text still writes a line: the stamp alone.
        log.WriteLine(QString());
        fileName = log.FileName();
    }
    const QStringList lines = Lines(fileName);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(TextOf(lines[0]), text);
    EXPECT_EQ(TextOf(lines[1]), QString());
    EXPECT_EQ(lines[1].size(), 25); // "[yyyy-mm-dd hh:mm:ss.zzz]" alone
}

TEST(TLogHandlerTest, TwoStartsOnOneDayAppendAndAnotherDayMakesItsOwnFile)
{
    TempFolder base;
    const QDate day(2026, 3, 7);
    {
        TLogHandler first(base.Path(), day);
        first.WriteLine(QStringLiteral("first start"));
    }
    {
        TLogHandler second(base.Path(), day);
        second.WriteLine(QStringLiteral("second start"));
    }
    {
        TLogHandler nextDay(base.Path(), day.addDays(1));
        nextDay.WriteLine(QStringLiteral("next day"));
    }
    const QStringList sameDay = Lines(base.File(QStringLiteral("logs/20260307.log")));
    ASSERT_EQ(sameDay.size(), 2);
    EXPECT_EQ(TextOf(sameDay[0]), QStringLiteral("first start"));
    EXPECT_EQ(TextOf(sameDay[1]), QStringLiteral("second start"));
    const QStringList other = Lines(base.File(QStringLiteral("logs/20260308.log")));
    ASSERT_EQ(other.size(), 1);
    EXPECT_EQ(TextOf(other[0]), QStringLiteral("next day"));
}

TEST(TLogHandlerTest, ByteDumpIsUpperCaseHexSeparatedByBlanks)
{
    struct Case
    {
        QByteArray bytes;
        const char* text;
    };
    const Case cases[] = {
        {QByteArray("\x0A\xFF\x00", 3), "0A FF 00"},
        {QByteArray("\xab", 1), "AB"},
        {QByteArray(), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // HexText takes a pointer and a length; the empty case passes a length of zero.
        EXPECT_EQ(TLogHandler::HexText(c.bytes.constData(), static_cast<int>(c.bytes.size())),
                  QLatin1String(c.text));
    }
}

TEST(TLogHandlerTest, ProgramLogWritesIntoTheBaseFolderAndStopsWriting)
{
    TempFolder base;
    // Start takes its folder from the installation path, so the path is set first and cleared
    // afterwards for later tests.
    InstallFolders::SetAppPath(base.Path());
    TLogHandler::Start();
    TLogHandler::Log(QStringLiteral("started"));
    const char bytes[] = {0x0A, static_cast<char>(0xFF), 0x00};
    TLogHandler::LogBytes(bytes, 3);
    // A length of zero still logs a line with empty text; it is the third line read below.
    TLogHandler::LogBytes(bytes, 0);
    TLogHandler::Stop();
    // Written after Stop, so the file must still hold only three lines.
    TLogHandler::Log(QStringLiteral("after stop"));
    InstallFolders::SetAppPath(QString());

    // The program log is named after today's date, so the expected name is built the same way
    // here.
    const QString name = base.File(QStringLiteral("logs/")) +
                         QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) +
                         QStringLiteral(".log");
    const QStringList lines = Lines(name);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(TextOf(lines[0]), QStringLiteral("started"));
    EXPECT_EQ(TextOf(lines[1]), QStringLiteral("0A FF 00"));
    EXPECT_EQ(TextOf(lines[2]), QString());
}

TEST(TLogHandlerTest, LogThatCannotOpenSkipsEveryWrite)
{
    TempFolder base;
    // A plain file where the folder should be: the folder cannot be made, even by root.
    QFile blocker(base.File(QStringLiteral("logs")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    TLogHandler log(base.Path(), QDate(2026, 3, 7));
    EXPECT_FALSE(log.IsOpen());
    log.WriteLine(QStringLiteral("lost"));
    // The blocker file stays empty, so the lost line was written nowhere.
    EXPECT_EQ(ReadAll(base.File(QStringLiteral("logs"))), QByteArray());
}

TEST(TLogHandlerTest, LinesFromManyThreadsNeverInterleave)
{
    TempFolder base;
    QString fileName;
    const int kThreads = 4;
    const int kLines = 200;
    {
        TLogHandler log(base.Path(), QDate(2026, 3, 7));
        fileName = log.FileName();
        std::vector<QThread*> threads;
        for (int t = 0; t < kThreads; ++t) {
            // Each thread writes lines of 60 copies of its own letter. A line that mixes letters
            // or has another length shows that two writes interleaved.
            threads.push_back(QThread::create([&log, t] {
                const QString text = QString(60, QLatin1Char(static_cast<char>('a' + t)));
                for (int i = 0; i < kLines; ++i)
                    log.WriteLine(text);
            }));
            threads.back()->start();
        }
        // Every thread is joined before the handler leaves scope, so no write can outlive the log.
        for (QThread* thread : threads) {
            thread->wait();
            delete thread;
        }
    }
    const QStringList lines = Lines(fileName);
    ASSERT_EQ(lines.size(), kThreads * kLines);
    for (const QString& line : lines) {
        const QString text = TextOf(line);
        ASSERT_EQ(text.size(), 60);
        // Counting the first character across the whole text checks that all 60 characters are the
        // same.
        ASSERT_EQ(text.count(text.front()), 60) << text.toStdString();
    }
}
