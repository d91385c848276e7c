// The catalogue.
#include "content/cardfiles/CCFBinaryFile.h"

#include "core/Exception.h"
#include "core/cardfiles/DataStructBinaryWriter.h"
#include "core/language/TLanguageHandler.h"

namespace {

// Bytes per program entry. With the 16-bit count first, three programs make a body of 2 + 3 × 52 =
// 158 bytes.
constexpr qint64 kCatalogueEntry = 52;

DATETIMEPARADCB PlayTimeOf(const QDateTime& value, quint8 weekDays)
{
    // An invalid date-time keeps only the week days, with every date and time field zero.
    if (!value.isValid())
        return DATETIMEPARADCB::CreateFull(0, 0, 0, weekDays, 0, 0, 0);
    return DATETIMEPARADCB::Create(weekDays, value, value);
}

} // namespace

// Catalogue ---------------------------------------------------------------------------------

PLAYPARADCB CCFBinaryFile::PlayParaOf(const ProgramPlayValues& play)
{
    PLAYPARADCB para;
    // Mode 0 keeps every field at its default, mode 1 sets only the length, and any other mode is
    // timed.
    if (play.PlayMode == 0)
        return para;
    if (play.PlayMode == 1) {
        para.Times.Length = play.HeartInterval;
        return para;
    }
    // Only bits 0 to 6, Sunday to Saturday, are kept, so 0xFF becomes 0x7F.
    const quint8 weekDays = play.PlayWeekDays & 0x7F;
    para.Times.Start = PlayTimeOf(play.StartDateTime, weekDays);
    para.Times.End = PlayTimeOf(play.EndDateTime, weekDays);
    para.Timed = 1;
    return para;
}

CCFBinaryFile::CCFBinaryFile(QList<ProgramPlayValues> programs)
    : BinaryFileBase(QByteArrayLiteral("CCF")), mPrograms(std::move(programs))
{
    SetContentSize(2 + kCatalogueEntry * mPrograms.size());
}

QStringList CCFBinaryFile::PcfFileNames() const
{
    QStringList names;
    for (int i = 0; i < mPrograms.size(); ++i)
        names << PcfFileName(i);
    return names;
}

QStringList CCFBinaryFile::BcfFileNames() const
{
    QStringList names;
    for (int i = 0; i < mPrograms.size(); ++i)
        names << BcfFileName(i);
    return names;
}

void CCFBinaryFile::ReadBody(IBuffer&)
{
    throw ENotImplemented(QStringLiteral("System.NotImplemented"));
}

void CCFBinaryFile::WriteBody(IBuffer& buffer)
{
    // Checked before any byte is written, since the count goes out in 16 bits. 65536 programs
    // raise here.
    if (mPrograms.size() > 0xFFFF)
        throw Exception(TLanguageHandler::Current().GetMessageFmt(
            QStringLiteral("Comm.TooManyPrograms"), QStringLiteral(u"节目数 %s 超过 65535。"),
            {QString::number(mPrograms.size())}));
    buffer.PutInt16(quint32(mPrograms.size()));
    // Each entry writes the names PcfFileName and BcfFileName give, so they match PcfFileNames and
    // BcfFileNames for the same index.
    for (int i = 0; i < mPrograms.size(); ++i) {
        DataStructBinaryWriter::WritePlayPara(buffer, PlayParaOf(mPrograms[i]));
        DataStructBinaryWriter::WriteName16(buffer, PcfFileName(i));
        DataStructBinaryWriter::WriteName16(buffer, BcfFileName(i));
    }
}

