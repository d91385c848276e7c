// What the program asks of the desktop: opening a document with the program the system
// chose for it, and starting an outside program. One replaceable service, so tests can answer
// without anything being opened or started.
#pragma once

#include <QString>
#include <QStringList>

class QUrl;

class DesktopService
{
public:
    virtual ~DesktopService() = default;

    // Opens the document with the system's program for it; false when the system refused.
    virtual bool OpenUrl(const QUrl& url) = 0;
    // Starts the program with an argument list (never through a shell) and does not wait for
    // it; false when it could not be started.
    virtual bool StartDetached(const QString& program, const QStringList& arguments,
                               const QString& workingFolder = QString()) = 0;

    // The service in use: the real one unless another was installed.
    static DesktopService& Current();
    // Installs `service` (not owned); null puts the real one back. Returns the previous one.
    static DesktopService* Install(DesktopService* service);
};
