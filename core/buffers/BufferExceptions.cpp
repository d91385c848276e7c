// Errors of the byte buffers and their fixed texts.
#include "core/buffers/BufferExceptions.h"
#include "core/language/TLanguageHandler.h"

namespace BufferTexts {

// Each text is asked of the current language handler under its key, with the literal passed along
// as the built-in text.
QString RangeText()
{
    return TLanguageHandler::Current().GetMessage(
        QStringLiteral("Comm.BufferRange"),
        QStringLiteral(u"指定的相对位置或长度超出可用容量范围。"));
}

QString NegativeCapacityText()
{
    return TLanguageHandler::Current().GetMessage(QStringLiteral("Comm.BufferNegativeCapacity"),
                                                  QStringLiteral(u"Capacity容量应该大于零。"));
}

QString SizeText()
{
    return TLanguageHandler::Current().GetMessage(
        QStringLiteral("Comm.BufferSize"),
        QStringLiteral(u"Capacity,最大可读内容应该大于等于零且小于其容量。"));
}

QString PositionText()
{
    return TLanguageHandler::Current().GetMessage(
        QStringLiteral("Comm.BufferPosition"),
        QStringLiteral(u"Fposition,读写位置应该大于等于零且小于等于其可读内容。"));
}

// Unlike the other texts, this one is a fixed literal and is not looked up through the language
// handler.
QString PartText()
{
    return QStringLiteral("IndexOutofRange");
}

QString AllocateText()
{
    return TLanguageHandler::Current().GetMessage(
        QStringLiteral("Comm.BufferAllocate"), QStringLiteral(u"size,分配的缓冲容量必须大于0。"));
}

// The two byte counts are handed to the handler's formatter for the two %d slots of the text.
QString TooLargeText(qint64 requestedBytes, qint64 maxBytes)
{
    return TLanguageHandler::Current().GetMessageFmt(
        QStringLiteral("Comm.BufferTooLarge"),
        QStringLiteral(u"分配缓冲容量 %d 字节超过所允许最大缓冲长度 %d 字节。"),
        {requestedBytes, maxBytes});
}

} // namespace BufferTexts

BufferException::BufferException(QString message, QString detail)
    : Exception(std::move(message), std::move(detail))
{}

// The read-only, released and invalid-mark errors use fixed literals as their messages and carry
// no detail.
BufferReadOnlyException::BufferReadOnlyException()
    : BufferException(QStringLiteral("Buffer ReadOnly"))
{}

BufferReleasedException::BufferReleasedException()
    : BufferException(QStringLiteral("BufferReleasedException"))
{}

BufferInvalidMarkException::BufferInvalidMarkException()
    : BufferException(QStringLiteral("BufferInvalidMarkException"))
{}

// Every range error shares one user text; only the detail tells the requests apart.
BufferRangeException::BufferRangeException(QString detail)
    : BufferException(BufferTexts::RangeText(), std::move(detail))
{}

BufferArgumentException::BufferArgumentException(QString message, QString detail)
    : BufferException(std::move(message), std::move(detail))
{}

// The numbers are kept as well as formatted into the text, so callers can read them without
// parsing the message.
BufferTooLargeException::BufferTooLargeException(qint64 requestedBytes, qint64 maxBytes)
    : BufferException(BufferTexts::TooLargeText(requestedBytes, maxBytes)),
      mRequestedBytes(requestedBytes), mMaxBytes(maxBytes)
{}
