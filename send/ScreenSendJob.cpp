// The send of a screen's content to its card, step by step.
#include "send/ScreenSendJob.h"

#include "comm/frames/ResultCodeType.h"
#include "content/cardfiles/RCFBinaryFile.h"
#include "content/cardfiles/SCFBinaryFile.h"
#include "content/cardfiles/SEFBinaryFile.h"
#include "content/cardfiles/ScanSetFiles.h"
#include "core/Exception.h"
#include "core/cardfiles/CardFileKinds.h"
#include "core/cardmodels/TCardModelInfoHandler.h"
#include "core/config/TSystemConfigHandler.h"
#include "core/language/TLanguageHandler.h"
#include "core/language/TextSection.h"
#include "core/log/TLogHandler.h"
#include "model/project/TLedFactory.h"

#include <QLocale>

#include <cmath>

namespace {

// A reason goes into "发送失败，错误原因：%s。", which ends the sentence itself.
QString Reason(QString text)
{
    // Trims the text, then strips every trailing ideographic full stop (U+3002) and ASCII period,
    // because the template it goes into supplies its own "。". For example, "连接超时。." becomes
    // "连接超时".
    text = text.trimmed();
    while (text.endsWith(QChar(0x3002)) || text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text;
}

// The card query comes before the download and its result names no step of it; its reason is
// worded as those of the download's steps are.
QString QueryFailureReason(const TProtocolResult& result)
{
    const TLanguageHandler& language = TLanguageHandler::Current();
    const QString step =
        language.GetMessage(QStringLiteral("Comm.StepCardQuery"), QStringLiteral("查询控制卡"));
    // An unauthorized-access reply state, with a reply that was not garbled and no error text, is
    // read as silence from the card. It is worded as "查询控制卡时控制卡没有回复", the same way FailureReason
    // words a download step.
    if (result.State() == ResultCodeType::UnauthorizedAccessReplyPacket && !result.ReplyGarbled() &&
        result.ErrorText().trimmed().isEmpty())
        return language.GetMessageFmt(QStringLiteral("Comm.StepNoReply"),
                                      QStringLiteral("%s时控制卡没有回复"), {step});
    // The result's own error text wins; the state's text is the fallback when the error text is
    // blank.
    const QString what = result.ErrorText().trimmed().isEmpty() ? result.StateText()
                                                                : result.ErrorText();
    return language.GetMessageFmt(QStringLiteral("Comm.StepFailed"), QStringLiteral("%s时%s"),
                                  {step, Reason(what)});
}

// Copies the model, version, capacity, id, colour count, grey scale and each reply value listed in
// kReplyValueKeys. No other field of the card info is copied.
void CopyCardInfo(const TControlCardInfo& from, TControlCardInfo& to)
{
    // Through the setters, so the project knows its screen changed.
    to.SetModel(from.Model());
    to.SetVersion(from.Version());
    to.SetCapacity(from.Capacity());
    to.SetId(from.Id());
    to.SetColorCount(from.ColorCount());
    to.SetGreyScale(from.GreyScale());
    for (char key : TControlCardInfo::kReplyValueKeys)
        to.SetReplyValue(key, from.ReplyValue(key));
}

} // namespace

ScreenSendJob::Input ScreenSendJob::Prepare(const TLedFactory& screen,
                                            const TSystemConfigHandler* handler)
{
    Input input;
    if (!handler)
        handler = TSystemConfigHandler::Instance();
    // With no handler, the snapshot is taken against an empty scan-set list.
    input.Snapshot =
        ContentBuilder::TakeSnapshot(screen, handler ? handler->ScanSets() : QList<TScanSetInfo>());
    const TMonitorInfo& settings = screen.Settings();
    // The set counts as the scan tool's only when the screen names a scan-set index and the set it
    // resolves to also has an index of 0 or more.
    input.ExternalScanSet = settings.ScanSetIndex() >= 0 && settings.ScanSet().Index >= 0;
    // Without a handler, IsColonyCard stays false and PelvarFirstIndex stays -1. For an external
    // set, only the error is recorded, so the send fails later, in ConfigurationBytes.
    if (!handler) {
        if (input.ExternalScanSet)
            input.ScanSetError =
                TLanguageHandler::Current().GetMessage(QStringLiteral("Comm.ScanSetNotFound"),
                                                       QStringLiteral(u"找不到显示屏的扫描方式。"));
        return input;
    }
    input.IsColonyCard = handler->IsColonyCardName(settings.Name());
    input.PelvarFirstIndex = handler->PelvarFirstIndex();
    // A built-in set needs no .SCF or .SEF file, so nothing further is read.
    if (!input.ExternalScanSet)
        return input;
    // A read failure is stored rather than raised, so Prepare still hands over a usable Input. If
    // ReadScf raises, HasScanExtension is never set and stays false.
    try {
        input.ScanSetScf =
            ScanSetFiles::ReadScf(*handler, settings.ScanSetIndex(), &input.ScanSetScfName);
        input.HasScanExtension = ScanSetFiles::HasScanExtension(settings, *handler);
        if (input.HasScanExtension)
            input.ScanSetSefName = ScanSetFiles::SefFileName(*handler, settings.ScanSetIndex());
    } catch (const Exception& e) {
        input.ScanSetError = e.Message();
    }
    return input;
}

// Starts with its own ProtocolManager; SetManager can swap it before Run.
ScreenSendJob::ScreenSendJob(Input input)
    : mInput(std::move(input)), mManager(std::make_unique<ProtocolManager>())
{
}

ScreenSendJob::~ScreenSendJob() = default;

void ScreenSendJob::SetManager(std::unique_ptr<ProtocolManager> manager)
{
    mManager = std::move(manager);
}

// Raises the stored scan-set error before anything is built. Because Run calls this before any
// file goes out, a missing .SCF file leaves the card untouched.
QByteArray ScreenSendJob::ConfigurationBytes(const Input& input, TMonitorInfo& settings)
{
    SCFBinaryFile configuration(&settings, input.IsColonyCard);
    configuration.SetPelvarFirstIndex(input.PelvarFirstIndex);
    if (input.ExternalScanSet) {
        if (!input.ScanSetError.isEmpty())
            throw Exception(input.ScanSetError);
        configuration.SetScanSetFile(input.ScanSetScf, input.ScanSetScfName);
    }
    return configuration.MakeBytes();
}

QByteArray ScreenSendJob::ScanExtensionBytes(const Input& input, TMonitorInfo& settings)
{
    // With no scan extension the result is empty, and Run then skips that kind when sending.
    if (!input.HasScanExtension)
        return QByteArray();
    return SEFBinaryFile(&settings, input.ScanSetSefName).MakeBytes();
}

// Maps the result's transfer step to translated words. Only a file packet carries details: the
// file name, the packet number and the packet count. TransferStep::None yields an empty string.
QString ScreenSendJob::StepText(const TProtocolResult& result)
{
    const TLanguageHandler& language = TLanguageHandler::Current();
    switch (result.Step()) {
    case TransferStep::ScreenOff:
        return language.GetMessage(QStringLiteral("Comm.StepScreenOff"), QStringLiteral("关闭屏幕"));
    case TransferStep::ClearContent:
        return language.GetMessage(QStringLiteral("Comm.StepClearContent"),
                                   QStringLiteral("清除内容"));
    case TransferStep::FilePacket:
        return language.GetMessageFmt(QStringLiteral("Comm.StepFilePacket"),
                                      QStringLiteral("发送文件 %s 的第 %d 个包（共 %d 个）"),
                                      {result.StepFile(), result.StepPacket(),
                                       result.StepPacketCount()});
    case TransferStep::SaveContent:
        return language.GetMessage(QStringLiteral("Comm.StepSaveContent"),
                                   QStringLiteral("保存内容"));
    case TransferStep::ScreenOn:
        return language.GetMessage(QStringLiteral("Comm.StepScreenOn"), QStringLiteral("打开屏幕"));
    case TransferStep::None:
        break;
    }
    return QString();
}

// Checks in this order: a non-blank error text; no step, which gives the plain state text; a
// non-zero card status; an ungarbled unauthorized-access reply, meaning no reply; otherwise the
// step plus the state text. For example, step ClearContent, card status 0 and state text "超时。"
// give "清除内容时超时".
QString ScreenSendJob::FailureReason(const TProtocolResult& result)
{
    if (!result.ErrorText().trimmed().isEmpty())
        return Reason(result.ErrorText());
    const TLanguageHandler& language = TLanguageHandler::Current();
    const QString stateText = Reason(result.StateText());
    const QString step = StepText(result);
    if (step.isEmpty())
        return stateText;
    if (result.CardStatus() != 0)
        return language.GetMessageFmt(QStringLiteral("Comm.StepCardStatus"),
                                      QStringLiteral("%s时控制卡回复了状态 %d"),
                                      {step, result.CardStatus()});
    if (result.State() == ResultCodeType::UnauthorizedAccessReplyPacket && !result.ReplyGarbled())
        return language.GetMessageFmt(QStringLiteral("Comm.StepNoReply"),
                                      QStringLiteral("%s时控制卡没有回复"), {step});
    return language.GetMessageFmt(QStringLiteral("Comm.StepFailed"), QStringLiteral("%s时%s"),
                                  {step, stateText});
}

double ScreenSendJob::ReadVersion(const QString& version)
{
    bool ok = false;
    // Reading with the C locale makes "3.1" parse as 3.1 even where the user's locale uses a
    // decimal comma. Leading and trailing spaces are trimmed first.
    const double value = QLocale::c().toDouble(version.trimmed(), &ok);
    // "nan" and "inf" read as numbers, but no comparison with a version can hold for them.
    if (!ok || !std::isfinite(value))
        throw Exception(TLanguageHandler::Current().GetMessageFmt(
                            QStringLiteral("Comm.InvalidCardVersion"),
                            QStringLiteral(u"控制卡的版本号“%s”不是有效的数字"), {version}),
                        QStringLiteral("card version is not a number"));
    return value;
}

void ScreenSendJob::Status(const QString& key, const QString& defaultText,
                           const QVariantList& arguments)
{
    // Uses the plain text when there are no arguments and the formatted text otherwise. The result
    // is kept in mLastStatus so that Failed and the success path can copy it into the Outcome.
    const TextSection messages = TextSection::Messages();
    mLastStatus = arguments.isEmpty() ? messages.Text(key, defaultText)
                                      : messages.Format(key, defaultText, arguments);
    if (OnStatus)
        OnStatus(mLastStatus);
}

// Each call shows its status and overwrites StatusText. FailureText is only set while it is still
// empty, so it keeps the first reason. After a failed query, FailureText therefore holds the
// query's reason and StatusText holds the "check the serial port or network" hint.
bool ScreenSendJob::Failed(Outcome& outcome, const QString& key, const QString& defaultText,
                           const QVariantList& arguments)
{
    Status(key, defaultText, arguments);
    outcome.Success = false;
    outcome.StatusText = mLastStatus;
    if (outcome.FailureText.isEmpty())
        outcome.FailureText = mLastStatus;
    return false;
}

ScreenSendJob::Outcome ScreenSendJob::Run()
{
    Outcome outcome;
    TMonitorInfo& settings = Screen().Settings();
    const QString sendFailKey = QStringLiteral("Comm.SendDataFileFail");
    const QString sendFailText = QStringLiteral("发送失败，错误原因：%s。");
    try {
        Status(QStringLiteral("Comm.ProtocolTestStart"), QStringLiteral("正在连接控制卡，请稍候..."));
        // The query is the first exchange with the card. If it fails, the outcome is returned with
        // no CardInfo and nothing is built.
        std::unique_ptr<TProtocolResult> result = mManager->ReadControlCardInfo(settings);
        if (!result->IsSuccess()) {
            // What failed, as every other step says it; then what to look at.
            Failed(outcome, sendFailKey, sendFailText, {QueryFailureReason(*result)});
            Failed(outcome, QStringLiteral("Comm.ProtocolFail"),
                   QStringLiteral("操作失败，请检查串口或网络是否正常。"));
            return outcome;
        }
        const TControlCardInfo& card = settings.ControlCardInfo();
        // The card's answer is copied into the outcome before the version check, so ApplyOutcome
        // stores it even when the send is then refused.
        outcome.CardInfo = std::make_unique<TControlCardInfo>(card);

        // A scan set of the scan tool needs a card of version 3 or later; a card that reports
        // no version is taken to be one.
        if (mInput.ExternalScanSet && !card.Version().trimmed().isEmpty() &&
            ReadVersion(card.Version()) < kExternalScanSetVersion) {
            Failed(outcome, QStringLiteral("Comm.ProtocolInvalidVersion"),
                   QStringLiteral("当前产品版本过低，不支持该扫描方式！"));
            return outcome;
        }

        // The pixel words in the order of the card's model.
        bool bigEndianWords = false;
        // Without a card-model handler, the words stay in little-endian order.
        if (const TCardModelInfoHandler* models = TCardModelInfoHandler::Instance())
            bigEndianWords = models->FindCardModel(card.Model(), 1, 0).BigEndianWords;

        Status(QStringLiteral("Comm.MakingMonitorFile"), QStringLiteral("正在生成屏参文件..."));
        // The configuration and the scan extension are built before the content. A throw from
        // either happens before any file has gone to the card.
        const QByteArray configurationBytes = ConfigurationBytes(mInput, settings);
        const QByteArray extensionBytes = ScanExtensionBytes(mInput, settings);

        Status(QStringLiteral("Comm.MakingDataFile"), QStringLiteral("正在生成内容数据..."));
        ContentBuilder builder;
        const std::unique_ptr<RCFBinaryFile> container =
            builder.Build(Screen(), WordOrders{false, bigEndianWords});
        outcome.Built = true;
        outcome.FileNames = container->FileNames();
        outcome.MissingFiles = builder.MissingFiles();
        outcome.ContentBytes = container->GetContentSize();
        // Cleared first so that a second Run does not append to the sizes from the first.
        mContentFileSizes.clear();
        for (const QByteArray& member : container->Members())
            mContentFileSizes << member.size();
        // Missing source files only produce a status message; the send still goes ahead without
        // them.
        if (!outcome.MissingFiles.isEmpty())
            Status(QStringLiteral("Comm.MissingContentFiles"),
                   QStringLiteral("以下文件未找到，发送的内容中不含它们：%s"),
                   {outcome.MissingFiles.join(QStringLiteral("，"))});
        // The check is strictly "less than", so content exactly equal to the capacity is sent. For
        // example, a capacity of 1,000,000 with 1,200,000 content bytes fails here, before any
        // file is sent.
        if (card.Capacity() < outcome.ContentBytes) {
            Failed(outcome, QStringLiteral("Comm.DataFileOutofCapacity"),
                   QStringLiteral("发送失败，发送的内容大小超出卡得剩余容量。"));
            return outcome;
        }

        // What each kind of a send over a link is here: whether it goes, the status shown as it
        // starts and, for a single file, its bytes; the content goes as the container's members.
        struct KindSend
        {
            bool Sent;
            QString StatusKey;
            QString StatusText;
            QByteArray Bytes;
        };
        // The screen configuration always goes. The scan extension goes only when the set has one.
        // Content goes as the container's members. Any other kind in kOverLink is marked not sent
        // and skipped.
        const auto sendOf = [&](const CardFileKind* kind) -> KindSend {
            if (kind == &CardFileKinds::kScreenConfiguration)
                return {true, QStringLiteral("Comm.SendingMonitorFile"),
                        QStringLiteral("正在发送屏参文件..."), configurationBytes};
            if (kind == &CardFileKinds::kScanExtension)
                return {mInput.HasScanExtension, QStringLiteral("Comm.SendingMonitorExFile"),
                        QStringLiteral("正在发送屏参扩展文件..."), extensionBytes};
            return {kind == &CardFileKinds::kContent, QStringLiteral("Comm.SendingDataFile"),
                    QStringLiteral("内容数据准备完毕，开始发送..."), QByteArray()};
        };
        bool allSent = true;
        // Files go in the order of kOverLink, so the card receives the configuration before the
        // content exactly when that list puts it first.
        for (const CardFileKind* kind : CardFileKinds::kOverLink) {
            const KindSend send = sendOf(kind);
            if (!send.Sent)
                continue;
            Status(send.StatusKey, send.StatusText);
            // A single file that fails ends the send at once. The screen's on/off state is not
            // recorded for it, because ContentStarted is still false at that point.
            if (kind != &CardFileKinds::kContent) {
                result = mManager->SendFile(settings, kind->FileType(), send.Bytes,
                                            int(send.Bytes.size()), kind->LinkFileName());
                if (!result->IsSuccess()) {
                    Failed(outcome, sendFailKey, sendFailText, {FailureReason(*result)});
                    return outcome;
                }
                continue;
            }
            QList<int> sizes;
            for (const QByteArray& member : container->Members())
                sizes << int(member.size());
            // The progress handler is attached only for the content download. It is cleared after
            // the call, and in both catch handlers, so the manager never calls back after Run
            // returns.
            mManager->OnProgress = OnProgress;
            // Set before the call, so an exception thrown inside the download still counts as a
            // started download and the screen's state is read.
            outcome.ContentStarted = true;
            result = mManager->SendContentFiles(settings, kind->FileType(), sizes,
                                                container->Members(), container->Names());
            mManager->OnProgress = nullptr;
            if (!result->IsSuccess()) {
                // After a failed download, the snapshot's display info tells whether the screen
                // was turned back on.
                outcome.ScreenLeftOff = !settings.DisplayInfo().OpenScreen();
                // Only a failure at a file packet has a packet number and packet count; any other
                // step leaves both at 0.
                if (result->Step() == TransferStep::FilePacket) {
                    outcome.StoppedPacket = result->StepPacket();
                    outcome.StoppedPacketCount = result->StepPacketCount();
                }
                Failed(outcome, sendFailKey, sendFailText, {FailureReason(*result)});
                // A failed download does not return here. Clearing allSent keeps the success text
                // from being shown at the end.
                allSent = false;
            }
        }
        if (allSent) {
            Status(QStringLiteral("Comm.SendDataFileSuccess"), QStringLiteral("发送成功。"));
            outcome.Success = true;
            outcome.StatusText = mLastStatus;
        }
    } catch (const Exception& e) {
        mManager->OnProgress = nullptr;
        // Logs the screen's name with the exception's message and detail; the user sees only the
        // message.
        TLogHandler::Log(QStringLiteral("send of screen %1: %2 %3")
                               .arg(settings.Name(), e.Message(), e.Detail()));
        if (outcome.ContentStarted)
            outcome.ScreenLeftOff = !settings.DisplayInfo().OpenScreen();
        Failed(outcome, sendFailKey, sendFailText, {Reason(e.Message())});
    } catch (const std::exception& e) {
        mManager->OnProgress = nullptr;
        if (outcome.ContentStarted)
            outcome.ScreenLeftOff = !settings.DisplayInfo().OpenScreen();
        Failed(outcome, sendFailKey, sendFailText, {Reason(QString::fromLocal8Bit(e.what()))});
    }
    // When the screen was left off, a final hint replaces StatusText. FailureText still holds the
    // download's own reason.
    if (!outcome.Success && outcome.ScreenLeftOff)
        Failed(outcome, QStringLiteral("Comm.ScreenLeftOff"),
               QStringLiteral("控制卡的屏幕已关闭，其内容不完整，请检查连接后重新发送。"));
    return outcome;
}

// Runs on the UI thread against the user's screen, not the snapshot.
void ScreenSendJob::ApplyOutcome(TLedFactory& screen, const Outcome& outcome)
{
    TMonitorInfo& settings = screen.Settings();
    if (outcome.CardInfo)
        CopyCardInfo(*outcome.CardInfo, settings.ControlCardInfo());
    // The screen's on/off flag changes only when the download began. Before that point the send
    // never switched the screen off.
    if (outcome.ContentStarted)
        settings.DisplayInfo().SetOpenScreen(!outcome.ScreenLeftOff);
    // File names are applied only after a successful send that actually built content.
    if (outcome.Success && outcome.Built)
        ContentBuilder::ApplyFileNames(screen, outcome.FileNames);
}
