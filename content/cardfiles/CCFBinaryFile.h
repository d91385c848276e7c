// The catalogue ("ALL.ccf"): when each program of a screen plays and the names of its program
// and background files. It takes plain values of the programs and returns the names it chooses;
// whoever owns the program objects stores them there.
#pragma once

#include "core/cardfiles/BinaryFileBase.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// When one program plays.
struct ProgramPlayValues
{
    // 0 in turn, 1 for a fixed length of HeartInterval seconds, any other between the two
    // date-times on the days of PlayWeekDays (bit 0 Sunday .. bit 6 Saturday).
    int PlayMode = 0;
    quint32 HeartInterval = 0;
    QDateTime StartDateTime;
    QDateTime EndDateTime;
    quint8 PlayWeekDays = 0;
};

class CCFBinaryFile : public BinaryFileBase
{
public:
    static QString FileName() { return QStringLiteral("ALL.ccf"); }
    static QString PcfFileName(int program) { return QStringLiteral("s_p%1.pcf").arg(program); }
    static QString BcfFileName(int program) { return QStringLiteral("s_p%1_b.bcf").arg(program); }
    static PLAYPARADCB PlayParaOf(const ProgramPlayValues& play);

    explicit CCFBinaryFile(QList<ProgramPlayValues> programs);

    // The names written for every program, in program order (the background name also for
    // programs without an animated background).
    QStringList PcfFileNames() const;
    QStringList BcfFileNames() const;

    // Not read back: raises "System.NotImplemented".
    void ReadBody(IBuffer&) override;

protected:
    void WriteBody(IBuffer& buffer) override;

private:
    QList<ProgramPlayValues> mPrograms;
};

