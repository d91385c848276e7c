// The serial-port component of the serial transport: one named device, opened exclusively,
// with the line settings below applied at open and whenever one changes while it is open.
//
// Over QSerialPort on Linux it honours what the system's terminals can do: data bits 5 .. 8,
// parity none, odd, even, mark and space, parity checking of input, one or two stop bits,
// hardware (CTS/RTS) and XON/XOFF flow control with their characters, DTR and RTS on or off,
// the read and write time-outs, and the line events the device reports. Left out because a
// terminal has no such thing: 1.5 stop bits, replacing a character on a parity error,
// stripping NUL bytes, DSR flow control and DSR sensitivity, continuing after XOFF, the XON
// and XOFF limits, DTR handshake and RTS toggling, and the sizes of the driver's queues.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QSerialPort;
class QTimer;

enum class TDtrControl
{
    DtrEnable,
    DtrDisable
};
// RtsHandshake is hardware flow control (the device drives RTS and follows CTS).
enum class TRtsControl
{
    RtsEnable,
    RtsDisable,
    RtsHandshake
};
enum class TByteSize
{
    _5 = 5,
    _6 = 6,
    _7 = 7,
    _8 = 8
};
enum class TParity
{
    None,
    Odd,
    Even,
    Mark,
    Space
};
enum class TStopBits
{
    _1,
    _2
};

// Lives on the thread that runs the exchange: received blocks, line events and device errors
// are delivered on that thread while it processes its events (the transport's reply wait
// does). Not thread-safe; create, use and destroy it on one thread.
class TComm : public QObject
{
    Q_OBJECT

public:
    // Open failures, as `PortOpenError` holds them.
    static const QString kAlreadyOpened;
    static const QString kOpenFailed;
    static const QString kNotCommHandle;

    // The line-event flags of OnModemStateChange.
    static constexpr int kCarrierDetectChanged = 8;
    static constexpr int kRing = 4;
    // How often the modem lines are read on a device that has them.
    static constexpr int kModemPollMs = 50;

    using ReceiveHandler = std::function<void(const QByteArray& block)>;
    using HangupHandler = std::function<void(const QString& reason)>;
    // The device's error (a QSerialPort::SerialPortError value) while receiving.
    using ReceiveErrorHandler = std::function<void(int errorFlags)>;
    // kCarrierDetectChanged and/or kRing.
    using ModemStateHandler = std::function<void(int state)>;
    using SendDataEmptyHandler = std::function<void()>;

    explicit TComm(QObject* parent = nullptr);
    ~TComm() override;

    TComm(const TComm&) = delete;
    TComm& operator=(const TComm&) = delete;

    // --- the device ----------------------------------------------------------------------
    // An absolute path, or a name under /dev/ ("ttyUSB0").
    const QString& CommName() const { return mCommName; }
    void SetCommName(const QString& name) { mCommName = name; }
    // The port number: writing n (n >= 1, other than the current one) names the device
    // "COM" followed by n.
    quint8 CommPort() const { return mCommPort; }
    void SetCommPort(quint8 port);

    bool PortOpen() const;
    // Opens (true) or closes (false) the port; false when the open failed.
    bool SetPortOpen(bool open);
    // Hands the open device over, leaving this component closed (none when it is not open):
    // a line kept open between two exchanges goes from one component to the next this way.
    std::unique_ptr<QSerialPort> TakePort();
    // Takes over an open device of this component's name (the caller's to match) instead of
    // opening it again: the line settings are applied (unless `appliedSignature`, the
    // LineSignature the device was last given, shows they are already its own) and bytes left
    // in it purged, as at an open, unless `keepInput`: then what the line brought since the
    // last component let it go stays, for DeliverWaiting. False (and the device is closed)
    // when it is not open or has failed. `modemLines` is whether the device showed modem lines
    // while it was last in use; unknown, they are read again (a device without them, such as a
    // pseudo-terminal, fails that reading with an error, at every frame of a run otherwise).
    bool AdoptPort(std::unique_ptr<QSerialPort> port, const QString& appliedSignature = QString(),
                   std::optional<bool> modemLines = std::nullopt, bool keepInput = false);
    // Every line setting in one text, to tell whether a device already has them.
    QString LineSignature() const;
    // The text of the last failed open; cleared at every open and close.
    const QString& PortOpenError() const { return mPortOpenError; }
    // The device's own account of the last failure (for the log).
    const QString& ErrorDetail() const { return mErrorDetail; }

    // --- line settings (applied at once to an open port; false when the device refuses) ---
    quint32 BaudRate() const { return mBaudRate; }
    bool SetBaudRate(quint32 baudRate);
    TByteSize ByteSize() const { return mByteSize; }
    bool SetByteSize(TByteSize size);
    TParity Parity() const { return mParity; }
    bool SetParity(TParity parity);
    // Input bytes are checked against their parity bit.
    bool ParityCheck() const { return mParityCheck; }
    bool SetParityCheck(bool check);
    TStopBits StopBits() const { return mStopBits; }
    bool SetStopBits(TStopBits stopBits);
    // Output waits for CTS (hardware flow control, as RtsHandshake).
    bool Outx_CtsFlow() const { return mOutxCtsFlow; }
    bool SetOutx_CtsFlow(bool on);
    // Output stops at XOFF and goes on at XON; input sends XOFF and XON as it fills.
    bool Outx_XonXoffFlow() const { return mOutxXonXoffFlow; }
    bool SetOutx_XonXoffFlow(bool on);
    bool Inx_XonXoffFlow() const { return mInxXonXoffFlow; }
    bool SetInx_XonXoffFlow(bool on);
    quint8 XonChar() const { return mXonChar; }
    bool SetXonChar(quint8 character);
    quint8 XoffChar() const { return mXoffChar; }
    bool SetXoffChar(quint8 character);
    TDtrControl DtrControl() const { return mDtrControl; }
    bool SetDtrControl(TDtrControl control);
    TRtsControl RtsControl() const { return mRtsControl; }
    bool SetRtsControl(TRtsControl control);

    // --- time-outs, in milliseconds -------------------------------------------------------
    // A block of received bytes is handed over when InputLen bytes are there, when no
    // further byte came for ReadIntervalTimeout (0: at once, whatever has come), or when
    // ReadTotalTimeoutMultiplier x InputLen + ReadTotalTimeoutConstant passed since its first
    // byte (both 0: no such limit).
    quint32 ReadIntervalTimeout() const { return mReadIntervalTimeout; }
    void SetReadIntervalTimeout(quint32 ms) { mReadIntervalTimeout = ms; }
    quint32 ReadTotalTimeoutMultiplier() const { return mReadTotalTimeoutMultiplier; }
    void SetReadTotalTimeoutMultiplier(quint32 ms) { mReadTotalTimeoutMultiplier = ms; }
    quint32 ReadTotalTimeoutConstant() const { return mReadTotalTimeoutConstant; }
    void SetReadTotalTimeoutConstant(quint32 ms) { mReadTotalTimeoutConstant = ms; }
    // Queued output not written within WriteTotalTimeoutMultiplier x its bytes +
    // WriteTotalTimeoutConstant (both 0: no limit) is a failed write: the port closes and
    // OnRequestHangup runs.
    quint32 WriteTotalTimeoutMultiplier() const { return mWriteTotalTimeoutMultiplier; }
    void SetWriteTotalTimeoutMultiplier(quint32 ms) { mWriteTotalTimeoutMultiplier = ms; }
    quint32 WriteTotalTimeoutConstant() const { return mWriteTotalTimeoutConstant; }
    void SetWriteTotalTimeoutConstant(quint32 ms) { mWriteTotalTimeoutConstant = ms; }

    // --- reading ---------------------------------------------------------------------------
    // The size of the read buffer; 0 is stored as 1.
    int InBufferSize() const { return mInBufferSize; }
    void SetInBufferSize(int size) { mInBufferSize = size > 0 ? size : 1; }
    // The bytes each block asks for: 0 gives InBufferSize; more than InBufferSize is ignored.
    int InputLen() const { return mInputLen; }
    void SetInputLen(int length);

    // Sleeps on the device up to `ms` milliseconds and hands over what arrives at once (the
    // handlers run inside the call); false when nothing came or the port is not open.
    bool WaitForData(int ms);
    // Hands over, as received blocks, the bytes already waiting in the port and the device
    // (a line taken over with its input kept), without waiting for more.
    void DeliverWaiting();
    // Discards every received byte not yet delivered: the device's queue, the port's buffer
    // and a block held back by the read time-outs. The count of bytes discarded.
    qint64 EmptyInput();

    // --- writing ---------------------------------------------------------------------------
    // Queues the bytes for the device and starts writing them; false when the port is not
    // open, there is nothing to write or the device refused the bytes.
    bool QueueOutput(const QByteArray& bytes);
    bool QueueOutput(const char* bytes, int count);
    // The last text written to Output; writing a text sends its bytes in the legacy code
    // page (an empty text sends nothing).
    const QString& Output() const { return mOutput; }
    void SetOutput(const QString& text);

    // --- the modem lines -------------------------------------------------------------------
    // True while the open device reports its modem lines (a pseudo-terminal has none: it
    // then never raises OnModemStateChange).
    bool ModemLinesAvailable() const { return mModemLinesAvailable; }
    // The flags of OnModemStateChange between two readings of the lines (carrier detect and
    // ring indicator): carrier detect changed, and/or the ring indicator came on.
    static int ModemStateChange(bool carrierBefore, bool ringBefore, bool carrierNow, bool ringNow);

    // --- events ----------------------------------------------------------------------------
    // Received bytes, in blocks of at most InputLen.
    ReceiveHandler OnReceiveData;
    // The device went away (adapter unplugged, the other end hung up), failed or could not
    // write in time; the port is closed before the handler runs.
    HangupHandler OnRequestHangup;
    ReceiveErrorHandler OnReceiveError;
    ModemStateHandler OnModemStateChange;
    // Everything queued has been handed to the device.
    SendDataEmptyHandler OnSendDataEmpty;

private:
    // Settings, purge, notifications and modem-line polling of a newly opened device.
    void Attach(bool applySettings, std::optional<bool> modemLines = std::nullopt,
                bool keepInput = false);
    bool ApplyLineSettings();
    bool ApplyTerminalFlags();
    bool Reapply();
    void ReadArrived();
    void DeliverPending();
    void BytesWritten();
    // Everything queued is with the device: OnSendDataEmpty, from the thread's events.
    void SendDataDrained();
    void PollModemLines();
    void HandleError(int error);
    void HangUp(const QString& reason);
    bool WriteWouldBlock() const;
    // Drops what is pending, the timers and the port's connections to this line; the port stays.
    void DetachPort();
    void CloseNow();
    int BlockSize() const;

    QString mCommName;
    quint8 mCommPort = 1;
    quint32 mBaudRate = 9600;
    TByteSize mByteSize = TByteSize::_8;
    TParity mParity = TParity::None;
    bool mParityCheck = false;
    TStopBits mStopBits = TStopBits::_1;
    bool mOutxCtsFlow = false;
    bool mOutxXonXoffFlow = false;
    bool mInxXonXoffFlow = false;
    quint8 mXonChar = 17;
    quint8 mXoffChar = 19;
    TDtrControl mDtrControl = TDtrControl::DtrDisable;
    TRtsControl mRtsControl = TRtsControl::RtsDisable;
    quint32 mReadIntervalTimeout = 100;
    quint32 mReadTotalTimeoutMultiplier = 0;
    quint32 mReadTotalTimeoutConstant = 0;
    quint32 mWriteTotalTimeoutMultiplier = 0;
    quint32 mWriteTotalTimeoutConstant = 0;
    int mInBufferSize = 2048;
    int mInputLen = 1;
    QString mOutput;
    QString mPortOpenError;
    QString mErrorDetail;

    std::unique_ptr<QSerialPort> mPort;
    QByteArray mPending; // received, not yet handed over
    std::unique_ptr<QTimer> mIntervalTimer;
    std::unique_ptr<QTimer> mTotalTimer;
    std::unique_ptr<QTimer> mWriteTimer;
    std::unique_ptr<QTimer> mModemTimer;
    bool mModemLinesAvailable = false;
    bool mCarrier = false;
    bool mRing = false;
};
