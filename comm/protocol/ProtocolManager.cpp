// Card operations as frame exchanges, one fresh transport per frame.
#include "comm/protocol/ProtocolManager.h"

#include "comm/frames/ControlCardProtocol.h"
#include "comm/frames/FileProtocol.h"
#include "comm/frames/ProtocolHelper.h"
#include "comm/transports/LinkHold.h"
#include "comm/transports/LinkTiming.h"
#include "comm/transports/RegisterTransports.h"
#include "core/Exception.h"
#include "core/buffers/IBuffer.h"
#include "core/colony/ColonyClientInfo.h"
#include "core/log/TLogHandler.h"
#include "core/settings/TCommunicationParameter.h"
#include "core/settings/TGprsParameterInfo.h"
#include "core/settings/TMonitorInfo.h"
#include "core/settings/TNetWorkParameterInfo.h"
#include "core/language/TLanguageHandler.h"

#include <QUuid>

#include <exception>

namespace {

// The default factory, replaceable through mFactory: it creates a transport by class name from the
// process-wide registry.
std::unique_ptr<ProcessorBase> RegistryFactory(const QString& className,
                                               ProtocolParameterInfo* info, int timeoutMs)
{
    return ProcessorRegistry::Instance().Create(className, info, timeoutMs);
}

// Seconds of extra wait for "SAVE_CONTENT": 4 for every started 102,400 bytes of content.
int SaveExtraSeconds(qint64 totalBytes)
{
    // This is ceiling division. For example, 250,000 bytes makes 3 blocks and so 12 seconds, and 0
    // bytes makes 0 blocks and no extra wait.
    const qint64 blocks =
        (totalBytes + ProtocolManager::kSaveBlockBytes - 1) / ProtocolManager::kSaveBlockBytes;
    return int(blocks) * ProtocolManager::kSaveSecondsPerBlock;
}

} // namespace

ProtocolManager::ProtocolManager()
    : mFrameLength(ProtocolHelper::kDefaultFrameLength), mFactory(&RegistryFactory)
{}

ProtocolManager::~ProtocolManager() = default;

bool ProtocolManager::IsValidFrameLength(int frameLength)
{
    return TCommunicationParameter::IsValidFrameLength(frameLength);
}

// --- plumbing ------------------------------------------------------------------------------

std::unique_ptr<ProcessorBase> ProtocolManager::CreateProcessor(std::uint8_t linkType,
                                                                ProtocolParameterInfo* info,
                                                                int timeoutMs, bool& creationFailed)
{
    // creationFailed tells an exception while making the transport (CreateFail) apart from a
    // missing transport or one that failed to open (OpenPortFail).
    creationFailed = false;
    std::unique_ptr<ProcessorBase> processor;
    try {
        processor = mFactory(ProcessorClassName(linkType), info, timeoutMs);
        // A transport that cannot open is discarded without raising, which leaves creationFailed
        // false.
        if (processor && !processor->Open())
            processor.reset();
    } catch (const Exception& e) {
        TLogHandler::Log(e.Message());
        processor.reset();
        creationFailed = true;
    } catch (const std::exception& e) {
        TLogHandler::Log(QString::fromUtf8(e.what()));
        processor.reset();
        creationFailed = true;
    }
    // mCurrent is published under the same lock CancelCurrent takes, so a cancel either finds this
    // transport there or has already set mCancelled, which the next check catches.
    QMutexLocker lock(&mCurrentLock);
    mCurrent = processor.get();
    // A cancel that came while the transport was being made still reaches it.
    if (mCurrent && mCancelled.load())
        mCurrent->Cancel();
    // The caller owns the transport and must clear mCurrent under the lock before destroying it,
    // as SendBuffer and EndRun both do.
    return processor;
}

std::unique_ptr<TProtocolResult> ProtocolManager::SendBuffer(std::uint8_t linkType,
                                                             ProtocolParameterInfo* info,
                                                             const IBuffer& frame, int delaySeconds)
{
    // After a cancel no transport is made, so every later frame of a run returns CancelSending
    // unsent.
    if (mCancelled.load())
        return std::make_unique<TProtocolResult>(ResultCodeType::CancelSending);

    bool creationFailed = false;
    // The timeout is the link delay plus mExtraSeconds, which is nonzero only while
    // SendContentFiles sends SAVE_CONTENT.
    std::unique_ptr<ProcessorBase> processor = CreateProcessor(
        linkType, info, LinkTiming::TimeoutMs(delaySeconds + mExtraSeconds), creationFailed);
    if (!processor) {
        // On GPRS any failure to get a transport is reported as SocketError; on other links the
        // two failures are told apart.
        if (linkType == TCommunicationParameter::kGprs)
            return std::make_unique<TProtocolResult>(ResultCodeType::SocketError);
        return std::make_unique<TProtocolResult>(creationFailed ? ResultCodeType::CreateFail
                                                                : ResultCodeType::OpenPortFail);
    }

    std::unique_ptr<TProtocolResult> result = processor->Execute(frame);
    {
        // mCurrent is cleared under the lock before the transport is destroyed, so CancelCurrent
        // never calls Cancel on a deleted transport.
        QMutexLocker lock(&mCurrentLock);
        mCurrent = nullptr;
    }
    processor.reset();
    // An exchange the user cancelled says so, whatever the wait left behind; a reply the card
    // got in before the cancel still counts as what it is.
    if (mCancelled.load() && !result->IsSuccess())
        result->SetState(ResultCodeType::CancelSending);
    return result;
}

std::unique_ptr<TProtocolResult> ProtocolManager::SendAndCheck(TMonitorInfo& screen, bool saveAfter,
                                                               bool status, const IBuffer& frame)
{
    TCommunicationParameter& link = screen.CommunicationParameter();
    std::unique_ptr<TProtocolResult> result =
        SendBuffer(link.ProtocolType(), screen.GetProtocolParameterInfo(), frame, link.Delay());
    // With status set, a successful reply body is read as the card's decimal status, and any
    // non-zero value turns the result into Fail. A body that is not a number raises with
    // StatusErrorText as the user text.
    if (status && result->IsSuccess()) {
        int cardStatus = 0;
        try {
            cardStatus = ProtocolHelper::BytesToInt(result->ReplyData());
        } catch (const Exception& e) {
            throw Exception(StatusErrorText(), e.Message());
        }
        result->SetStatusReply(cardStatus);
    }
    // After a successful send, and a status of 0, the parameter save replaces the result, so the
    // caller sees the save's outcome.
    if (result->IsSuccess() && saveAfter)
        result = SaveDisplayParams(screen);
    // The screen is stored as a context pointer and is not owned by the result.
    result->SetObjects({&screen});
    return result;
}

std::unique_ptr<TProtocolResult> ProtocolManager::SendToColonyServer(const ColonyClientInfo& client,
                                                                     const IBuffer& frame)
{
    // The server's settings live only for this call; the result's context objects stay empty.
    TNetWorkParameterInfo server(client.Ip, client.Port);
    return SendBuffer(TCommunicationParameter::kNetWork, &server, frame, client.Timeout);
}

void ProtocolManager::EndRun(TMonitorInfo& screen, TProtocolResult& result)
{
    // Reset first, so a run that skips the listen reports 0 ms.
    mClosingListenMs = 0;
    // There is no closing listen after a cancel, when the serial line is not held for the run, or
    // when mismatched replies are already known.
    if (mCancelled.load() || !LinkHold::KeepsSerial() || result.RepliesUnmatched())
        return;
    if (!result.IsSuccess() && result.CardStatus() == 0)
        return; // no reply decided it: nothing to doubt
    TCommunicationParameter& link = screen.CommunicationParameter();
    const int timeoutMs = LinkTiming::TimeoutMs(link.Delay());
    // Measured on the link clock the listen itself runs by, so a listen of one reply wait never
    // reads as a millisecond short of it.
    const qint64 listenStartMs = LinkTiming::NowMs();
    bool creationFailed = false;
    std::unique_ptr<ProcessorBase> processor = CreateProcessor(
        link.ProtocolType(), screen.GetProtocolParameterInfo(), timeoutMs, creationFailed);
    // This is only true when a transport was made and its listen, lasting one reply wait, reports
    // that more answers came.
    const bool extra = processor && processor->ListenAfterRun(timeoutMs);
    {
        QMutexLocker lock(&mCurrentLock);
        mCurrent = nullptr;
    }
    processor.reset();
    // Measured with the same clock as listenStartMs.
    mClosingListenMs = LinkTiming::NowMs() - listenStartMs;
    // A listen cut short proves nothing: the success is not told.
    if (mCancelled.load() && result.IsSuccess())
        result.SetState(ResultCodeType::CancelSending);
    if (extra) {
        TLogHandler::Log(QStringLiteral("The card answered more often than it was asked; the run "
                                        "fails where it ended"));
        // This sets Fail and zeroes the card status, whatever state the run ended with.
        result.SetRepliesUnmatched();
    }
}

void ProtocolManager::CancelCurrent()
{
    QMutexLocker lock(&mCurrentLock);
    // The flag is set before mCurrent is read, under the lock CreateProcessor publishes with, so a
    // transport made concurrently is cancelled either here or there.
    mCancelled.store(true);
    if (mCurrent) {
        mCurrent->Cancel();
        // Cleared so a second cancel does not cancel the same transport again.
        mCurrent = nullptr;
    }
}

void ProtocolManager::DoProgress(int packet, int count, int bytesLeft)
{
    // The progress callback is optional; without one, progress is not reported.
    if (OnProgress)
        OnProgress(packet, count, bytesLeft);
}

// --- card commands -----------------------------------------------------------------------------

std::unique_ptr<TProtocolResult> ProtocolManager::SendDisplay(TMonitorInfo& screen, quint16 code,
                                                              void (DisplayProtocol::*makeBody)(),
                                                              bool saveAfter, bool status)
{
    // makeBody picks which body the same protocol object builds. The codes used are 50 to set, 51
    // to query and 52 to save.
    DisplayProtocol protocol(code, &screen.DisplayInfo());
    (protocol.*makeBody)();
    const std::unique_ptr<IBuffer> frame = protocol.Build();
    return SendAndCheck(screen, saveAfter, status, *frame);
}

std::unique_ptr<TProtocolResult> ProtocolManager::SendCardText(TMonitorInfo& screen, quint16 code,
                                                               const QString& body, bool status)
{
    ControlCardProtocol protocol(code);
    protocol.SetBody(body);
    const std::unique_ptr<IBuffer> frame = protocol.Build();
    return SendAndCheck(screen, false, status, *frame);
}

std::unique_ptr<TProtocolResult> ProtocolManager::SetScreenSwitch(TMonitorInfo& screen)
{
    // Code 50 with the switch body, no parameter save, and the card's status parsed.
    return SendDisplay(screen, 50, &DisplayProtocol::MakeSwitchBody, false, true);
}

std::unique_ptr<TProtocolResult> ProtocolManager::SetTimingOnOff(TMonitorInfo& screen)
{
    // saveAfter is true, so a successful change is followed by SaveDisplayParams.
    return SendDisplay(screen, 50, &DisplayProtocol::MakeTimingBody, true, true);
}

std::unique_ptr<TProtocolResult> ProtocolManager::SetDateTime(TMonitorInfo& screen)
{
    return SendDisplay(screen, 50, &DisplayProtocol::MakeDateTimeBody, true, true);
}

std::unique_ptr<TProtocolResult> ProtocolManager::QueryDisplayParams(TMonitorInfo& screen)
{
    // A query has no status reply; the body is display text, parsed into DisplayInfo only on
    // success.
    auto result = SendDisplay(screen, 51, &DisplayProtocol::MakeQueryBody, false, false);
    if (result->IsSuccess())
        screen.DisplayInfo().ParseStatusText(ProtocolHelper::BytesToString(result->ReplyData()));
    return result;
}

std::unique_ptr<TProtocolResult> ProtocolManager::SetBrightnessAndSave(TMonitorInfo& screen)
{
    return SendDisplay(screen, 50, &DisplayProtocol::MakeBrightnessBody, true, true);
}

std::unique_ptr<TProtocolResult> ProtocolManager::SetBrightness(TMonitorInfo& screen)
{
    // Same frame as SetBrightnessAndSave, but with no parameter save afterwards.
    return SendDisplay(screen, 50, &DisplayProtocol::MakeBrightnessBody, false, true);
}

std::unique_ptr<TProtocolResult> ProtocolManager::ReadControlCardInfo(TMonitorInfo& screen)
{
    // Code 54 with the query body; the reply text goes into the screen's card info only on
    // success.
    ControlCardProtocol protocol(54);
    protocol.MakeQueryBody();
    const std::unique_ptr<IBuffer> frame = protocol.Build();
    auto result = SendAndCheck(screen, false, false, *frame);
    if (result->IsSuccess())
        screen.ControlCardInfo().ParseCardInfo(ProtocolHelper::BytesToString(result->ReplyData()));
    return result;
}

std::unique_ptr<TProtocolResult> ProtocolManager::GetControlCardInfo(std::uint8_t linkType,
                                                                     ProtocolParameterInfo* info)
{
    TLogHandler::Log(QStringLiteral("GetControlCardInfo start."));
    ControlCardProtocol protocol(54);
    protocol.MakeQueryBody();
    const std::unique_ptr<IBuffer> frame = protocol.Build();
    // Without a screen there is no link delay, so the fixed query delay is used.
    auto result = SendBuffer(linkType, info, *frame, kQueryDelaySeconds);
    // The context is the link type as an int and the settings pointer, which the caller keeps.
    result->SetObjects({int(linkType), info});
    TLogHandler::Log(QStringLiteral("GetControlCardInfo end."));
    return result;
}

std::unique_ptr<TProtocolResult> ProtocolManager::QueryGprsStatus(TGprsParameterInfo* info)
{
    ControlCardProtocol protocol(54);
    protocol.MakeGprsQueryBody();
    const std::unique_ptr<IBuffer> frame = protocol.Build();
    auto result = SendBuffer(TCommunicationParameter::kGprs, info, *frame, kQueryDelaySeconds);
    result->SetObjects({int(TCommunicationParameter::kGprs), info});
    return result;
}

std::unique_ptr<TProtocolResult> ProtocolManager::ClearContent(TMonitorInfo& screen)
{
    // Code 20 with a status reply, so a non-zero card status fails.
    return SendCardText(screen, 20, QStringLiteral("CLEAR_CONTENT"), true);
}

std::unique_ptr<TProtocolResult> ProtocolManager::SaveContent(TMonitorInfo& screen)
{
    return SendCardText(screen, 21, QStringLiteral("SAVE_CONTENT"), true);
}

std::unique_ptr<TProtocolResult> ProtocolManager::SaveDisplayParams(TMonitorInfo& screen)
{
    // saveAfter is false here, so a save does not trigger another save.
    return SendDisplay(screen, 52, &DisplayProtocol::MakeSaveBody, false, true);
}

std::unique_ptr<TProtocolResult> ProtocolManager::RequestFile(TMonitorInfo& screen,
                                                              quint16 fileType, const QString& name)
{
    // Offset 0 and no data: only the file type and name are sent as the request.
    FileProtocol protocol(fileType, 0, QByteArray(), name);
    const std::unique_ptr<IBuffer> frame = protocol.Build();
    return SendAndCheck(screen, false, false, *frame);
}

std::unique_ptr<TProtocolResult> ProtocolManager::ColonyLogin(const ColonyClientInfo& client)
{
    // Code 84 logs in and code 82 asks for the card list; both carry the client's password.
    ColonyProtocol protocol(84);
    protocol.MakeLoginBody(client.Password);
    const std::unique_ptr<IBuffer> frame = protocol.Build();
    return SendToColonyServer(client, *frame);
}

std::unique_ptr<TProtocolResult> ProtocolManager::GetColonyCards(const ColonyClientInfo& client)
{
    ColonyProtocol protocol(82);
    protocol.MakeCardListBody(client.Password);
    const std::unique_ptr<IBuffer> frame = protocol.Build();
    return SendToColonyServer(client, *frame);
}

// --- files ---------------------------------------------------------------------------------------

ProtocolManager::FramePackets ProtocolManager::MakeFilePackets(const QByteArray& bytes,
                                                               const QString& name,
                                                               bool addressOrder, int size,
                                                               int frameLength, quint16 fileType)
{
    // The frame length is checked before mFrameLength changes, so a refused call leaves it as it
    // was.
    if (!IsValidFrameLength(frameLength))
        throw Exception(TCommunicationParameter::FrameLengthErrorText(frameLength),
                        QStringLiteral("file %1").arg(name));
    // Only the first size bytes are packetised; a size larger than the data, or negative, is
    // refused.
    if (size < 0 || size > bytes.size())
        throw Exception(TLanguageHandler::Current().GetMessageFmt(
                            QStringLiteral("Comm.FileWrongLength"),
                            QStringLiteral(u"文件 %s 的长度 %d 字节不对。"), {name, size}),
                        QStringLiteral("size %1 of %2 bytes").arg(size).arg(bytes.size()));
    mFrameLength = frameLength;
    const int chunk = ProtocolHelper::GetPacketDataSize(frameLength);

    FramePackets frames;
    // For example, size 1000 with frame length 512 gives a chunk of 468 and 3 packets, at offsets
    // 0, 468 and 936, with 64 bytes in the last.
    const int count = (size + chunk - 1) / chunk;
    // The extra slot is for a possible empty end packet.
    frames.reserve(std::size_t(count) + 1);
    const auto add = [&](int offset, int length) {
        // Each packet carries its offset in the file, so the card can place it.
        FileProtocol packet(fileType, quint32(offset), bytes.mid(offset, length), name);
        packet.SetAddressOrder(addressOrder);
        frames.push_back(packet.Build());
    };
    for (int k = 0; k < count; ++k) {
        const int offset = k * chunk;
        add(offset, qMin(chunk, size - offset));
    }
    // The end of a file whose last packet was full (or of an empty file).
    if (size % chunk == 0)
        add(size, 0);
    return frames;
}

std::unique_ptr<TProtocolResult>
ProtocolManager::SendFrames(TMonitorInfo* screen, const ColonyClientInfo* client,
                            const FramePackets& frames, const QString& name,
                            const std::function<void(int)>& acknowledged)
{
    // A serial line stays open from one packet to the next; every UDP frame has its own socket.
    const LinkHold keepLink;
    const int count = int(frames.size());
    std::unique_ptr<TProtocolResult> result;
    for (std::size_t k = 0; k < frames.size(); ++k) {
        // Screen packets go through SendAndCheck with status parsing, so a non-zero card status
        // stops the transfer. With no screen, client must be set.
        result = screen ? SendAndCheck(*screen, false, true, *frames[k])
                        : SendToColonyServer(*client, *frames[k]);
        result->SetStep(TransferStep::FilePacket, name, int(k) + 1, count);
        // The transfer stops at the first failure, and the result names the file and the packet,
        // counted from 1.
        if (!result->IsSuccess())
            return result;
        if (acknowledged)
            acknowledged(int(k));
    }
    // An empty list of frames yields a default result, whose state is Fail.
    return result ? std::move(result) : std::make_unique<TProtocolResult>();
}

std::unique_ptr<TProtocolResult> ProtocolManager::SendFile(TMonitorInfo& screen, quint16 fileType,
                                                           const QByteArray& bytes, int size,
                                                           const QString& name)
{
    // Screen files use card address order (false).
    const FramePackets frames = MakeFilePackets(
        bytes, name, false, size, screen.CommunicationParameter().FrameLength(), fileType);
    // Held here too, so the line is still the run's for its closing listen.
    const LinkHold keepLink;
    std::unique_ptr<TProtocolResult> result = SendFrames(&screen, nullptr, frames, name, {});
    // The closing listen runs on the final result while the line is still held.
    EndRun(screen, *result);
    return result;
}

std::unique_ptr<TProtocolResult> ProtocolManager::SendBinaryFile(TMonitorInfo& screen,
                                                                 quint16 fileType,
                                                                 const IBuffer& buffer,
                                                                 const QString& name)
{
    // Only the bytes up to the buffer's position are taken as the file.
    const QByteArray bytes = buffer.BytesAt(0, buffer.Position());
    return SendFile(screen, fileType, bytes, int(bytes.size()), name);
}

std::unique_ptr<TProtocolResult>
ProtocolManager::SendBinaryFiles(TMonitorInfo& screen, quint16 fileType,
                                 const QList<const IBuffer*>& buffers, const QStringList& names)
{
    QList<int> sizes;
    QList<QByteArray> files;
    for (const IBuffer* buffer : buffers) {
        files << buffer->BytesAt(0, buffer->Position());
        sizes << int(files.last().size());
    }
    return SendContentFiles(screen, fileType, sizes, files, names);
}

std::unique_ptr<TProtocolResult>
ProtocolManager::SendContentFiles(TMonitorInfo& screen, quint16 fileType, const QList<int>& sizes,
                                  const QList<QByteArray>& files, const QStringList& names)
{
    // The three lists are matched by index, so their lengths must be equal.
    if (sizes.size() != files.size() || names.size() != files.size())
        throw Exception(TLanguageHandler::Current().GetMessage(
                            QStringLiteral("Comm.FilesSizesNamesMismatch"),
                            QStringLiteral(u"要发送的文件、长度和名称的个数不一致。")),
                        QStringLiteral("%1 files, %2 sizes, %3 names")
                            .arg(files.size())
                            .arg(sizes.size())
                            .arg(names.size()));
    const int frameLength = screen.CommunicationParameter().FrameLength();
    // Refuse a bad frame length before the screen is switched off.
    if (!IsValidFrameLength(frameLength))
        throw Exception(TCommunicationParameter::FrameLengthErrorText(frameLength));

    // A serial line stays open from the first frame of the download to its last; every UDP
    // frame has its own socket.
    const LinkHold keepLink;
    // The previous screen state is kept to restore it after a refusal.
    const bool wasOpen = screen.DisplayInfo().OpenScreen();
    // The wanted state is set in DisplayInfo before the switch command is sent.
    screen.DisplayInfo().SetOpenScreen(false);
    std::unique_ptr<TProtocolResult> result = SetScreenSwitch(screen);
    result->SetStep(TransferStep::ScreenOff);
    if (!result->IsSuccess()) {
        EndRun(screen, *result);
        // A card that answered with a refusal kept its screen as it was; a silent one may
        // have switched it off, and so may one whose answers could not be matched.
        if (result->CardStatus() != 0)
            screen.DisplayInfo().SetOpenScreen(wasOpen);
        return result;
    }
    // The old content is cleared only after the screen is confirmed off.
    result = ClearContent(screen);
    result->SetStep(TransferStep::ClearContent);
    if (!result->IsSuccess()) {
        EndRun(screen, *result);
        return result;
    }

    qint64 total = 0;
    for (qsizetype i = 0; i < files.size(); ++i) {
        const int size = sizes.at(i);
        // Declared sizes are summed to size the SAVE_CONTENT wait.
        total += size;
        const FramePackets frames =
            MakeFilePackets(files.at(i), names.at(i), false, size, frameLength, fileType);
        const int count = int(frames.size());
        qint64 sent = 0;
        // k is zero-based, so progress reports packet numbers from 1.
        result = SendFrames(&screen, nullptr, frames, names.at(i), [&](int k) {
            sent += frames[std::size_t(k)]->Position();
            DoProgress(k + 1, count, int(size - sent));
        });
        // The download stops at the first file that fails, with the failing packet recorded in the
        // result.
        if (!result->IsSuccess()) {
            EndRun(screen, *result);
            return result;
        }
    }

    // For example, 250,000 bytes in total adds 12 seconds to the SAVE_CONTENT wait only.
    mExtraSeconds = SaveExtraSeconds(total);
    try {
        result = SaveContent(screen);
    } catch (...) {
        // This is reset even when SaveContent raises, so later frames do not inherit the longer
        // wait.
        mExtraSeconds = 0;
        throw;
    }
    mExtraSeconds = 0;
    result->SetStep(TransferStep::SaveContent);
    if (!result->IsSuccess()) {
        EndRun(screen, *result);
        return result;
    }

    // The screen is marked on before the switch command, which is sent with the new state.
    screen.DisplayInfo().SetOpenScreen(true);
    result = SetScreenSwitch(screen);
    result->SetStep(TransferStep::ScreenOn);
    EndRun(screen, *result);
    // The card did not confirm the screen going on: as far as anyone knows it is still off.
    if (!result->IsSuccess())
        screen.DisplayInfo().SetOpenScreen(false);
    return result;
}

std::unique_ptr<TProtocolResult> ProtocolManager::PostColonyData(const ColonyClientInfo& client,
                                                                 const QByteArray& bytes,
                                                                 quint16 fileType)
{
    // "{" + eight hex digits + "-" + four hex digits + "-".
    const QString name = QUuid::createUuid().toString(QUuid::WithBraces).left(15);
    // A new random name for each post.
    return PostColonyFile(client, fileType, bytes, name);
}

std::unique_ptr<TProtocolResult> ProtocolManager::PostColonyFile(const ColonyClientInfo& client,
                                                                 quint16 fileType,
                                                                 const QByteArray& bytes,
                                                                 const QString& name)
{
    // Colony uploads use colony address order (true), the whole byte array and the fixed 512-byte
    // frame length, whatever mFrameLength was.
    const FramePackets frames = MakeFilePackets(bytes, name, true, int(bytes.size()),
                                                ProtocolHelper::GetColonyFrameLength(), fileType);
    // There is no screen and no closing listen for the colony server.
    return SendFrames(nullptr, &client, frames, name, {});
}
