// The five operations of the GPRS relay link under connection handles, as the GPRS transport
// uses them, plus the payload helpers of the relay message. Handles are > 0; any thread may
// call, and one connection may be sent on from one thread while another receives on it.
#pragma once

#include <QByteArray>
#include <QString>

class GprsHelper2
{
public:
    // Connects to the relay: a handle > 0, or 0 when the relay cannot be reached in time.
    static int Init(const QString& host, int port, int timeoutMs);
    // 0 when the relay accepted the login; any other value refuses it.
    static int Authenticate(int handle, const QString& account, const QString& password,
                            int timeoutMs);
    // One relay message: > 0 sent; 0 not sent yet, try again; < 0 the connection failed and
    // must be closed and made again.
    static int SendMessage(int handle, const QByteArray& message);
    // Waits up to `waitMs` for a message: > 0 received; 0 none; < 0 the connection failed.
    static int ReceiveMessage(int handle, QByteArray& message, int waitMs);
    static void Close(int handle);

    // Connections made and not yet closed.
    static int OpenConnections();

    // The payload bytes of a message (its length from offset 34, its data from offset 36);
    // empty for a message whose length runs past the payload area.
    static QByteArray UnpackMessage(const QByteArray& message);
    // A 1492-byte array holding the frame at its start, zeros after.
    static QByteArray PackPayload(const QByteArray& frame);
};
