// The system's error types.
#include "core/Exception.h"

// The UTF-8 copy is made once here, so what() returns a pointer that lives as long as the
// exception.
Exception::Exception(QString message, QString detail)
    : mMessage(std::move(message)), mDetail(std::move(detail)), mUtf8(mMessage.toUtf8())
{
}

// The name is part of the message and is also kept apart for ClassName().
EClassNotFound::EClassNotFound(const QString& className)
    : Exception(QStringLiteral("Class %1 not found").arg(className)), mClassName(className)
{
}

ENotImplemented::ENotImplemented(QString message) : Exception(std::move(message))
{
}
