// The program's diagnostic log: logs/yyyymmdd.log in the base folder, one time-stamped line
// per event, appended to what the file of the day already holds. Any thread may log.
#pragma once

#include <QByteArray>
#include <QDate>
#include <QFile>
#include <QMutex>
#include <QString>

class TLogHandler
{
public:
    // Opens (or creates) <base folder>/logs/<date as yyyymmdd>.log and moves to its end. When
    // the folder or the file cannot be made or opened, every write is skipped.
    // The date is the program clock's (NowSource) unless one is given.
    explicit TLogHandler(const QString& baseFolder, const QDate& startDate = QDate());
    ~TLogHandler();

    TLogHandler(const TLogHandler&) = delete;
    TLogHandler& operator=(const TLogHandler&) = delete;

    // Starts the program's log in the base folder, for the day of the call; a second call
    // does nothing. Stop closes it; until Start and after Stop the class functions write
    // nothing.
    static void Start();
    static void Stop();

    // One line of text in the program's log.
    static void Log(const QString& text);
    static void LogText(const QString& text);
    // One line holding the bytes as two upper-case hex digits each, separated by blanks.
    static void LogBytes(const void* data, int count);
    static void LogBytes(const QByteArray& data);
    static void WriteHex(const void* data, int count);

    // The text of a byte dump line: "0A FF 00".
    static QString HexText(const void* data, int count);

    // Writes "[yyyy-mm-dd hh:mm:ss.zzz]" and the text as one line.
    void WriteLine(const QString& text);

    bool IsOpen() const { return mFile.isOpen(); }
    const QString& FileName() const { return mFileName; }

private:
    QMutex mLock;
    QString mFileName;
    QFile mFile;
};
