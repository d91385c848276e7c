// A screen's link settings and their row in `ConnunicationParams`.
#include "core/settings/TCommunicationParameter.h"

#include "core/database/DbQuery.h"
#include "core/database/EDatabaseError.h"
#include "core/database/Tdm.h"
#include "core/log/TLogHandler.h"
#include "core/settings/LinkTypes.h"
#include "core/language/TLanguageHandler.h"

TCommunicationParameter::TCommunicationParameter(const TCommunicationParameter& other)
    : mDelay(other.mDelay), mFrameLength(other.mFrameLength), mProtocolType(other.mProtocolType),
      mSerialPort(other.mSerialPort), mNetWork(other.mNetWork), mGprs(other.mGprs)
{}

// The handler is called only when one was given, so objects built by the copy constructor stay
// silent.
void TCommunicationParameter::DoChange()
{
    if (mOnChange)
        mOnChange(this);
}

void TCommunicationParameter::SetDelay(int seconds)
{
    mDelay = seconds;
    DoChange();
}

void TCommunicationParameter::SetFrameLength(int bytes)
{
    mFrameLength = bytes;
    DoChange();
}

bool TCommunicationParameter::IsValidFrameLength(int bytes)
{
    return bytes == 256 || bytes == 512 || bytes == 1024;
}

QString TCommunicationParameter::FrameLengthErrorText(int bytes)
{
    return TLanguageHandler::Current().GetMessageFmt(
        QStringLiteral("Comm.InvalidFrameLength"),
        QStringLiteral(u"帧长度 %s 字节无效，只能是 256、512 或 1024 字节。"),
        {QString::number(bytes)});
}

void TCommunicationParameter::SetProtocolType(std::uint8_t value)
{
    mProtocolType = value;
    DoChange();
}

// The three link settings get the same handler, so it is called with whichever object changed.
// That is this object for delay, frame length and kind, and a link settings object for its own
// fields.
void TCommunicationParameter::SetOnChange(const TChangeHandler& handler)
{
    mOnChange = handler;
    mSerialPort.SetOnChange(handler);
    mNetWork.SetOnChange(handler);
    mGprs.SetOnChange(handler);
}

// The three setters fire the handler for delay, frame length and kind even when a value is
// unchanged; after them, each link settings object copies itself.
void TCommunicationParameter::Assign(const TCommunicationParameter& other)
{
    SetDelay(other.mDelay);
    SetFrameLength(other.mFrameLength);
    SetProtocolType(other.mProtocolType);
    mSerialPort.Assign(other.mSerialPort);
    mNetWork.Assign(other.mNetWork);
    mGprs.Assign(other.mGprs);
}

void TCommunicationParameter::SetSearchDefaults()
{
    mNetWork.SetBroadcast();
    mDelay = kDefaultDelaySeconds;
    mFrameLength = kDefaultFrameLength;
}

// A kind without a row in LinkTypes gives an empty text.
QString TCommunicationParameter::GetPortText() const
{
    const TLinkTypeInfo* type = LinkTypes::Find(mProtocolType);
    return type ? type->PortText(*this) : QString();
}

// Each link settings row is written first, under the next free id of its own table, so this row
// can name those three ids. The ids are always taken fresh, never reused from a load.
void TCommunicationParameter::SaveToDb(int id) const
{
    const int serialPortId = dm.GetNextId(QStringLiteral("SerialPortParams"));
    mSerialPort.SaveToDb(serialPortId);
    const int netWorkId = dm.GetNextId(QStringLiteral("NetWorkParams"));
    mNetWork.SaveToDb(netWorkId);
    const int gprsId = dm.GetNextId(QStringLiteral("GprsParams"));
    mGprs.SaveToDb(gprsId);
    dm.ExecSQL(QStringLiteral("insert into ConnunicationParams (ID, Delay, FrameLength, "
                              "ProtocolType, SerialPortParamId, NetWorkParamId, GprsParamId) "
                              "values (?, ?, ?, ?, ?, ?, ?)"),
               {id, mDelay, mFrameLength, mProtocolType, serialPortId, netWorkId, gprsId});
}

// Every column is read into locals and copied into the fields only after the kind passes its range
// check, so a bad row leaves the fields as they were.
void TCommunicationParameter::LoadFromDb(int id)
{
    int serialPortId = 0;
    int netWorkId = 0;
    int gprsId = 0;
    try {
        DbQuery query(dm.Connection(),
                      QStringLiteral("select * from ConnunicationParams where ID = ?"), {id});
        // With no row, the current values stay and the three link settings are not read either.
        if (!query.Next())
            return;
        const int delay = query.Int(QStringLiteral("Delay"));
        const int frameLength = query.Int(QStringLiteral("FrameLength"));
        const int protocolType = query.Int(QStringLiteral("ProtocolType"));
        // The range check keeps the uint8_t cast below from wrapping: a stored 300 would otherwise
        // become kind 44.
        if (protocolType < 0 || protocolType > 255)
            throw EDatabaseError(QStringLiteral("link kind %1").arg(protocolType));
        serialPortId = query.Int(QStringLiteral("SerialPortParamId"));
        netWorkId = query.Int(QStringLiteral("NetWorkParamId"));
        gprsId = query.Int(QStringLiteral("GprsParamId"));
        mDelay = delay;
        // A stored frame length no link takes is refused; the default stays.
        if (IsValidFrameLength(frameLength))
            mFrameLength = frameLength;
        else
            TLogHandler::Log(FrameLengthErrorText(frameLength) +
                             QStringLiteral(" (ConnunicationParams %1)").arg(id));
        mProtocolType = static_cast<std::uint8_t>(protocolType);
    } catch (const Exception& e) {
        // The return also skips the three link settings, so they keep their values too.
        Tdm::LogReadError(QStringLiteral("ConnunicationParams"), id, e);
        return;
    }
    // These calls are outside the try, so only errors of this row are logged under
    // ConnunicationParams. The ids come from the row just read.
    mSerialPort.LoadFromDb(serialPortId);
    mNetWork.LoadFromDb(netWorkId);
    mGprs.LoadFromDb(gprsId);
}
