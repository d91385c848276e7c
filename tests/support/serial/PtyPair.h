// A pair of connected pseudo-terminals made by socat, for serial links in tests: what is written
// to one end arrives at the other. socat is started by the pair and ended by its process id.
#pragma once

#include "tests/support/TempFolder.h"

#include <QProcess>
#include <QString>

class PtyPair
{
public:
    // Starts socat; IsValid() tells whether both ends came up.
    PtyPair();
    ~PtyPair();

    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    bool IsValid() const { return mValid; }
    // socat's diagnostics, for a failure message.
    QString ErrorText() const { return mErrorText; }

    // The device paths of the two ends (symbolic links in a temporary folder).
    QString PortA() const { return mFolder.File(QStringLiteral("ttyA")); }
    QString PortB() const { return mFolder.File(QStringLiteral("ttyB")); }

    qint64 ProcessId() const { return mProcess.processId(); }
    // Ends socat as a cable pulled out would: both ends hang up.
    void Kill();

private:
    TempFolder mFolder;
    QProcess mProcess;
    bool mValid = false;
    QString mErrorText;
};
