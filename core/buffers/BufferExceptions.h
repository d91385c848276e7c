// Errors of the byte buffers: every card file and every frame is assembled in a buffer, so
// each failed read or write raises one of these before anything has changed.
#pragma once

#include "core/Exception.h"

#include <QString>

// Common base of the buffer errors, so a caller can catch them as one kind.
class BufferException : public Exception
{
public:
    explicit BufferException(QString message, QString detail = QString());
};

// A write to a read-only buffer.
class BufferReadOnlyException : public BufferException
{
public:
    BufferReadOnlyException();
};

// A read, write or pin of a buffer whose storage has been released.
class BufferReleasedException : public BufferException
{
public:
    BufferReleasedException();
};

// Reset without a mark.
class BufferInvalidMarkException : public BufferException
{
public:
    BufferInvalidMarkException();
};

// A read or write that would pass the content size or the capacity, or a capacity beyond the
// storage. The detail names the request for the log.
class BufferRangeException : public BufferException
{
public:
    explicit BufferRangeException(QString detail = QString());
};

// An argument outside what the operation accepts (negative capacity, size above capacity,
// position above size, a part longer than its source, an allocation of no bytes).
class BufferArgumentException : public BufferException
{
public:
    explicit BufferArgumentException(QString message, QString detail = QString());
};

// A card file or frame larger than the largest buffer the builders may ask for.
class BufferTooLargeException : public BufferException
{
public:
    BufferTooLargeException(qint64 requestedBytes, qint64 maxBytes);

    qint64 RequestedBytes() const noexcept { return mRequestedBytes; }
    qint64 MaxBytes() const noexcept { return mMaxBytes; }

private:
    qint64 mRequestedBytes;
    qint64 mMaxBytes;
};

namespace BufferTexts {
// The system's fixed texts of the buffer errors.
QString RangeText();
QString NegativeCapacityText();
QString SizeText();
QString PositionText();
QString PartText();
QString AllocateText();
QString TooLargeText(qint64 requestedBytes, qint64 maxBytes);
} // namespace BufferTexts
