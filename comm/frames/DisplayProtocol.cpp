// Display command bodies.
#include "comm/frames/DisplayProtocol.h"

#include "core/Exception.h"
#include "core/buffers/IBuffer.h"
#include "core/settings/TDisplayInfo.h"
#include "core/language/TLanguageHandler.h"

DisplayProtocol::DisplayProtocol(quint16 code, const TDisplayInfo* displayInfo)
    : ProtocolBase(code), mDisplayInfo(displayInfo)
{
}

void DisplayProtocol::SetBody(const QString& body)
{
    mBody = body;
    mBodyBytes = body.toUtf8();
    SetBodyLength(int(qMin<qsizetype>(mBodyBytes.size(), 0x7FFFFFFF)));
}

const TDisplayInfo& DisplayProtocol::Display() const
{
    if (mDisplayInfo == nullptr)
        throw Exception(
            TLanguageHandler::Current().GetMessage(QStringLiteral("Comm.NoDisplaySettings"),
                                                   QStringLiteral(u"显示参数为空。")),
            QStringLiteral("display command %1 made without display settings").arg(Code()));
    return *mDisplayInfo;
}

void DisplayProtocol::MakeSwitchBody()
{
    SetBody(QStringLiteral("S%1").arg(Display().OpenScreen() ? 1 : 0));
}

void DisplayProtocol::MakeTimingBody()
{
    SetBody(Display().GetScreenTimerText());
}

void DisplayProtocol::MakeDateTimeBody()
{
    SetBody(DateTimeText(Display().Timing()));
}

void DisplayProtocol::MakeBrightnessBody()
{
    SetBody(QStringLiteral("l%1,L%2,").arg(Display().AutoBright() ? 1 : 0).arg(Display().BrightValue()));
}

void DisplayProtocol::MakeQueryBody()
{
    SetBody(QStringLiteral("D,T,S,l,L,N,F,"));
}

void DisplayProtocol::MakeSaveBody()
{
    SetBody(QStringLiteral("SAVE_DISPLAY_PARA"));
}

QString DisplayProtocol::DateTimeText(const QDateTime& timing)
{
    // A clock never set is the zero date-time, as the card expects from it.
    const QDateTime value = timing.isValid() ? timing : TDisplayInfo::ZeroDateTime();
    const QDate date = value.date();
    const QTime time = value.time();
    return QStringLiteral("D%1-%2-%3-%4,T%5:%6:%7,")
        .arg(date.year())
        .arg(date.month())
        .arg(date.day())
        .arg(date.dayOfWeek() % 7) // Qt counts Monday 1 .. Sunday 7; the card Sunday 0
        .arg(time.hour())
        .arg(time.minute())
        .arg(time.second());
}

std::unique_ptr<IBuffer> DisplayProtocol::AllocateBuffer()
{
    SetBodyLength(int(qMin<qsizetype>(mBodyBytes.size(), 0x7FFFFFFF)));
    return ProtocolBase::AllocateBuffer();
}

void DisplayProtocol::WriteBody(IBuffer& buffer)
{
    buffer.PutRawBytes(reinterpret_cast<const quint8*>(mBodyBytes.constData()), mBodyBytes.size());
}
