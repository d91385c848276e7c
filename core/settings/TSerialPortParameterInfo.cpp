// Serial-port link settings and their row in `SerialPortParams`.
#include "core/settings/TSerialPortParameterInfo.h"

#include "core/Exception.h"
#include "core/database/DbQuery.h"
#include "core/database/Tdm.h"

// The platform is chosen at compile time by Q_OS_WIN, not at run time.
QString TSerialPortParameterInfo::DefaultPortName()
{
#ifdef Q_OS_WIN
    return QStringLiteral("COM1");
#else
    return QStringLiteral("ttyS0");
#endif
}

// The base part, port name and baud rate are copied; the copy has no handler, so its setters
// notify nobody.
TSerialPortParameterInfo::TSerialPortParameterInfo(const TSerialPortParameterInfo& other)
    : ProtocolParameterInfo(other), mPortName(other.mPortName), mBaudRate(other.mBaudRate)
{}

void TSerialPortParameterInfo::DoChange()
{
    if (mOnChange)
        mOnChange(this);
}

void TSerialPortParameterInfo::SetPortName(const QString& value)
{
    mPortName = value;
    DoChange();
}

void TSerialPortParameterInfo::SetBaudRate(int value)
{
    mBaudRate = value;
    DoChange();
}

void TSerialPortParameterInfo::Assign(const TSerialPortParameterInfo& other)
{
    // The handler runs twice, and on the first call it sees the new port name with the old baud
    // rate.
    SetPortName(other.mPortName);
    SetBaudRate(other.mBaudRate);
}

void TSerialPortParameterInfo::SaveToDb(int id) const
{
    // The bound values follow the column list in order: id, port name, baud rate.
    dm.ExecSQL(
        QStringLiteral("insert into SerialPortParams (ID, PortName, BaudRate) values (?, ?, ?)"),
        {id, mPortName, mBaudRate});
}

void TSerialPortParameterInfo::LoadFromDb(int id)
{
    try {
        DbQuery query(dm.Connection(),
                      QStringLiteral("select * from SerialPortParams where ID = ?"), {id});
        // When no row has this id, both values stay as they were.
        if (!query.Next())
            return;
        // Both columns are read into locals before either field is set, so a failing read leaves
        // the old pair intact.
        const QString portName = query.Text(QStringLiteral("PortName"));
        const int baudRate = query.Int(QStringLiteral("BaudRate"));
        // Plain assignment, so loading fires no change event.
        mPortName = portName;
        mBaudRate = baudRate;
    } catch (const Exception& e) {
        // Logged with table and id and not rethrown.
        Tdm::LogReadError(QStringLiteral("SerialPortParams"), id, e);
    }
}
