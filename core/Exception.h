// The one error type of the system: every error carries the text the user sees and,
// for the log, a technical detail.
#pragma once

#include <QString>

#include <exception>

class Exception : public std::exception
{
public:
    explicit Exception(QString message, QString detail = QString());

    // The user-visible text.
    const QString& Message() const noexcept { return mMessage; }
    // Extra text for the log (file names, codes); may be empty.
    const QString& Detail() const noexcept { return mDetail; }

    const char* what() const noexcept override { return mUtf8.constData(); }

private:
    QString mMessage;
    QString mDetail;
    QByteArray mUtf8;
};

// A kind was asked for by a name under which no class is registered.
class EClassNotFound : public Exception
{
public:
    explicit EClassNotFound(const QString& className);

    const QString& ClassName() const noexcept { return mClassName; }

private:
    QString mClassName;
};

// An operation the system declares but does not carry out.
class ENotImplemented : public Exception
{
public:
    explicit ENotImplemented(QString message = QStringLiteral("NotImplemented"));
};
