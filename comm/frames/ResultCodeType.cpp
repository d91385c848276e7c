// Names of the result states.
#include "comm/frames/ResultCodeType.h"

QString ResultCodeTypeName(ResultCodeType state)
{
    // Each enumerator has its own case.
    switch (state) {
    case ResultCodeType::Success:
        return QStringLiteral("Success");
    case ResultCodeType::Fail:
        return QStringLiteral("Fail");
    case ResultCodeType::UnauthorizedAccessReplyPacket:
        return QStringLiteral("UnauthorizedAccessReplyPacket");
    case ResultCodeType::OpenPortFail:
        return QStringLiteral("OpenPortFail");
    case ResultCodeType::CancelSending:
        return QStringLiteral("CancelSending");
    case ResultCodeType::CreateFail:
        return QStringLiteral("CreateFail");
    case ResultCodeType::SocketError:
        return QStringLiteral("SocketError");
    case ResultCodeType::ColonyNotExists:
        return QStringLiteral("ColonyNotExists");
    case ResultCodeType::ColonyOffline:
        return QStringLiteral("ColonyOffline");
    case ResultCodeType::ColonyBusy:
        return QStringLiteral("ColonyBusy");
    }
    // Reached only for a number cast into the enum outside 0 to 9.
    return QString();
}

QString ResultCodeTypeLanguageKey(ResultCodeType state)
{
    // For example, OpenPortFail gives "Comm.OpenPortFail", while an unlisted value gives just
    // "Comm.", whose lookup falls back to the default text.
    return QStringLiteral("Comm.") + ResultCodeTypeName(state);
}
