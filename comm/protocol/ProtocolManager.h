// Turns card operations into frame exchanges: a fresh transport for every frame, status replies
// read as numbers, card replies parsed into the screen's settings, files cut into packets, the
// content download with its progress, and the colony server's requests.
//
// A manager belongs to the one thread that runs it and works on the screen it is given; the
// threads hand it their own copy of a screen, never the UI's object. Only CancelCurrent may be
// called from another thread.
#pragma once

#include "comm/frames/DisplayProtocol.h"
#include "comm/frames/TProtocolResult.h"
#include "comm/transports/ProcessorBase.h"

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QString>
#include <QStringList>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class ColonyClientInfo;
class IBuffer;
class ProtocolParameterInfo;
class TGprsParameterInfo;
class TMonitorInfo;

class ProtocolManager
{
public:
    // Packet number (from 1), packet count, bytes of the file not yet acknowledged (whole
    // frames are counted, so it goes below zero near the end of a file).
    using ProgressHandler = std::function<void(int packet, int count, int bytesLeft)>;
    // How a transport is made from its class name; the class registry unless a test sets one.
    using ProcessorFactory = std::function<std::unique_ptr<ProcessorBase>(
        const QString& className, ProtocolParameterInfo* parameterInfo, int timeoutMs)>;
    using FramePackets = std::vector<std::unique_ptr<IBuffer>>;

    // The delay of the card search and the GPRS status query, in seconds.
    static constexpr int kQueryDelaySeconds = 5;
    // Seconds added to the wait of "SAVE_CONTENT" for every started block of this many bytes.
    static constexpr int kSaveBlockBytes = 102400;
    static constexpr int kSaveSecondsPerBlock = 4;

    ProtocolManager();
    ProtocolManager(const ProtocolManager&) = delete;
    ProtocolManager& operator=(const ProtocolManager&) = delete;
    virtual ~ProtocolManager();

    ProgressHandler OnProgress;

    // Added to the link's delay of every transport made; not 0 only while "SAVE_CONTENT" is
    // exchanged.
    int ExtraSeconds() const { return mExtraSeconds; }
    // How long the closing listen of the last run took (0 when it had none), in milliseconds.
    qint64 ClosingListenMs() const { return mClosingListenMs; }
    // The frame length of the last packetising of this manager (512 until one is made).
    int FrameLength() const { return mFrameLength; }
    void SetProcessorFactory(ProcessorFactory factory) { mFactory = std::move(factory); }

    // --- card commands over the screen's link ----------------------------------------------
    // "S1" / "S0" from the screen's OpenScreen.
    virtual std::unique_ptr<TProtocolResult> SetScreenSwitch(TMonitorInfo& screen);
    virtual std::unique_ptr<TProtocolResult> SetTimingOnOff(TMonitorInfo& screen);
    virtual std::unique_ptr<TProtocolResult> SetDateTime(TMonitorInfo& screen);
    // On Success the reply is parsed into the screen's display settings.
    virtual std::unique_ptr<TProtocolResult> QueryDisplayParams(TMonitorInfo& screen);
    virtual std::unique_ptr<TProtocolResult> SetBrightnessAndSave(TMonitorInfo& screen);
    virtual std::unique_ptr<TProtocolResult> SetBrightness(TMonitorInfo& screen);
    // On Success the reply is parsed into the screen's card settings.
    virtual std::unique_ptr<TProtocolResult> ReadControlCardInfo(TMonitorInfo& screen);
    // The card query over the given link with a delay of 5 s; the result's Objects are
    // [link type, parameter info].
    virtual std::unique_ptr<TProtocolResult> GetControlCardInfo(std::uint8_t linkType,
                                                                ProtocolParameterInfo* info);
    // The terminal's status query over the GPRS link with a delay of 5 s; Objects [3, info].
    virtual std::unique_ptr<TProtocolResult> QueryGprsStatus(TGprsParameterInfo* info);
    virtual std::unique_ptr<TProtocolResult> ClearContent(TMonitorInfo& screen);
    virtual std::unique_ptr<TProtocolResult> SaveContent(TMonitorInfo& screen);
    virtual std::unique_ptr<TProtocolResult> SaveDisplayParams(TMonitorInfo& screen);
    // One file packet without data at offset 0; the reply is left to the caller.
    virtual std::unique_ptr<TProtocolResult> RequestFile(TMonitorInfo& screen, quint16 fileType,
                                                         const QString& name);
    virtual std::unique_ptr<TProtocolResult> ColonyLogin(const ColonyClientInfo& client);
    virtual std::unique_ptr<TProtocolResult> GetColonyCards(const ColonyClientInfo& client);

    // --- files ---------------------------------------------------------------------------------
    // The packets of one file in order; the first result that is not Success ends it.
    virtual std::unique_ptr<TProtocolResult> SendFile(TMonitorInfo& screen, quint16 fileType,
                                                      const QByteArray& bytes, int size,
                                                      const QString& name);
    // SendFile with the buffer's bytes up to its position.
    virtual std::unique_ptr<TProtocolResult> SendBinaryFile(TMonitorInfo& screen, quint16 fileType,
                                                            const IBuffer& buffer,
                                                            const QString& name);
    // SendContentFiles with each buffer's bytes up to its position, in list order.
    virtual std::unique_ptr<TProtocolResult> SendBinaryFiles(TMonitorInfo& screen, quint16 fileType,
                                                             const QList<const IBuffer*>& buffers,
                                                             const QStringList& names);
    // The content download: screen off, "CLEAR_CONTENT", every file's packets, "SAVE_CONTENT"
    // with its extra seconds, screen on. The first step that fails ends it, and the screen
    // stays off. Over a serial line, a run that succeeded or that a card's status ended is
    // listened to for one more reply wait before it reports: a reply nobody asked for shows
    // that the card's answers could not be matched to the frames, and the run fails as the
    // step it ended at, saying so (TProtocolResult::RepliesUnmatched). Every result names its
    // step (and file and packet). A cancel ends the step in progress at once, the screen-on
    // included, and nothing more is sent; the result is that step's, so it still tells how far
    // the card acknowledged the download.
    virtual std::unique_ptr<TProtocolResult>
    SendContentFiles(TMonitorInfo& screen, quint16 fileType, const QList<int>& sizes,
                     const QList<QByteArray>& files, const QStringList& names);
    // The bytes as one file named by the first 15 characters of a new GUID's text.
    virtual std::unique_ptr<TProtocolResult>
    PostColonyData(const ColonyClientInfo& client, const QByteArray& bytes, quint16 fileType);
    // The packets with the colony frame length in colony address order.
    virtual std::unique_ptr<TProtocolResult> PostColonyFile(const ColonyClientInfo& client,
                                                            quint16 fileType,
                                                            const QByteArray& bytes,
                                                            const QString& name);

    // The file's frames: chunks of frame length - 44 bytes, and an empty packet at the end
    // when the size is a multiple of the chunk (0 included). A frame length other than 256,
    // 512 or 1024, or a size outside the bytes, is refused with an Exception.
    FramePackets MakeFilePackets(const QByteArray& bytes, const QString& name, bool addressOrder,
                                 int size, int frameLength, quint16 fileType);

    // --- plumbing ------------------------------------------------------------------------------
    // The transport of the link type, opened; none when it cannot be made (`creationFailed`
    // tells that making or opening it raised) or when the manager is cancelled.
    std::unique_ptr<ProcessorBase> CreateProcessor(std::uint8_t linkType,
                                                   ProtocolParameterInfo* info, int timeoutMs,
                                                   bool& creationFailed);
    // One frame over a fresh transport with a wait of (delay + ExtraSeconds) seconds.
    std::unique_ptr<TProtocolResult> SendBuffer(std::uint8_t linkType, ProtocolParameterInfo* info,
                                                const IBuffer& frame, int delaySeconds);
    // One frame over the screen's link. With `status`, a Success reply is read as the card's
    // status number (not a number: Exception "Error Message"); with `saveAfter`, a Success is
    // followed by "SAVE_DISPLAY_PARA", whose result replaces the first.
    std::unique_ptr<TProtocolResult> SendAndCheck(TMonitorInfo& screen, bool saveAfter, bool status,
                                                  const IBuffer& frame);
    // One frame to the colony server over UDP, its Timeout as the delay.
    std::unique_ptr<TProtocolResult> SendToColonyServer(const ColonyClientInfo& client,
                                                        const IBuffer& frame);

    // Cancels the exchange in progress and every later one of this manager: the flag stays
    // set, so a cancel between two exchanges is not lost. Callable from any thread.
    void CancelCurrent();
    bool IsCancelled() const { return mCancelled.load(); }

    void DoProgress(int packet, int count, int bytesLeft);

    // Text of the exception raised when a status reply is not a number.
    static QString StatusErrorText() { return QStringLiteral("Error Message"); }
    // The frame lengths a screen may use.
    static bool IsValidFrameLength(int frameLength);

private:
    std::unique_ptr<TProtocolResult> SendFrames(TMonitorInfo* screen,
                                                const ColonyClientInfo* client,
                                                const FramePackets& frames, const QString& name,
                                                const std::function<void(int)>& acknowledged);
    // The closing listen of a run over the screen's link, while the run's hold keeps a serial
    // line: for a success or a card's status (the results a reply decided), one reply wait of
    // the screen; a reply that nothing asked for turns the result into a failure that says so.
    void EndRun(TMonitorInfo& screen, TProtocolResult& result);
    std::unique_ptr<TProtocolResult> SendDisplay(TMonitorInfo& screen, quint16 code,
                                                 void (DisplayProtocol::*makeBody)(),
                                                 bool saveAfter, bool status);
    std::unique_ptr<TProtocolResult> SendCardText(TMonitorInfo& screen, quint16 code,
                                                  const QString& body, bool status);

    int mExtraSeconds = 0;
    qint64 mClosingListenMs = 0;
    int mFrameLength;
    ProcessorFactory mFactory;
    std::atomic<bool> mCancelled{false};
    // Guards mCurrent: a cancel from another thread reaches the transport only while it lives.
    QMutex mCurrentLock;
    ProcessorBase* mCurrent = nullptr;
};
