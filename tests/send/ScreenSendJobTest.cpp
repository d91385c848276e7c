// The whole send of a screen's content against the simulated card: what the card receives, in
// which order, byte for byte; the card query that fails, the version check of a scan-tool set,
// the capacity boundary, a download that fails after the screen was switched off; and what the
// outcome stores back into the user's screen.
#include "send/ScreenSendJob.h"

#include "content/cardfiles/SCFBinaryFile.h"
#include "core/helpers/ModelThread.h"
#include "model/project/RegionFactory.h"
#include "model/regions/TPictureRegionInfo.h"
#include "model/regions/TTextRegionInfo.h"
#include "tests/send/SendTestSupport.h"
#include "tests/support/RefusedRtf.h"
#include "tests/support/ShippedLanguage.h"
#include "ui/mainwindow/TSendActions.h"

#include <QFile>
#include <QHash>

#include <gtest/gtest.h>

#include <functional>

namespace {

using sendtest::CardOnLink;
using sendtest::Installation;
using sendtest::Link;

class ScreenSendJobTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mScreen = sendtest::MakeScreen(mInstallation.Folder().Path(), QStringLiteral("Hall"),
                                       mInstallation.Config().ScanSets());
        mScreen->SetOnModified([this](const void*) { ++mModified; });
    }

    // Runs the whole send of the user's screen on this thread.
    ScreenSendJob::Outcome Send(QStringList* statuses = nullptr, int* reports = nullptr)
    {
        ScreenSendJob job(ScreenSendJob::Prepare(*mScreen));
        job.OnStatus = [statuses](const QString& text) {
            if (statuses)
                *statuses << text;
        };
        job.OnProgress = [reports](int, int, int) {
            if (reports)
                ++*reports;
        };
        return job.Run();
    }

    // The content a build of the same screen makes, in the card model's word order.
    std::unique_ptr<RCFBinaryFile> ExpectedContent()
    {
        const ScreenSnapshot snapshot =
            ContentBuilder::TakeSnapshot(*mScreen, mInstallation.Config().ScanSets());
        ContentBuilder builder;
        return builder.Build(*snapshot, WordOrders{false, true});
    }

    Installation mInstallation;
    std::unique_ptr<TLedFactory> mScreen;
    int mModified = 0;
};

class ScreenSendJobLinkTest : public ScreenSendJobTest, public ::testing::WithParamInterface<Link>
{};

TEST_P(ScreenSendJobLinkTest, TheCardGetsTheConfigurationAndExactlyTheBuiltContent)
{
    CardOnLink card(GetParam(), mScreen->Settings());
    ASSERT_TRUE(card.Ready());
    mModified = 0;
    const int violations = ModelThread::Violations();
    QStringList statuses;
    int reports = 0;
    const ScreenSendJob::Outcome outcome = Send(&statuses, &reports);
    ASSERT_TRUE(outcome.Success) << outcome.StatusText.toStdString();

    EXPECT_EQ(
        statuses,
        QStringList(
            {QStringLiteral("正在连接控制卡，请稍候..."), QStringLiteral("正在生成屏参文件..."),
             QStringLiteral("正在生成内容数据..."), QStringLiteral("正在发送屏参文件..."),
             QStringLiteral("内容数据准备完毕，开始发送..."), QStringLiteral("发送成功。")}));
    EXPECT_EQ(outcome.StatusText, QStringLiteral("发送成功。"));

    // The card: the query, the configuration, then the content sequence with every member.
    const QStringList sequence = card.Card().RequestSequence();
    ASSERT_FALSE(sequence.isEmpty());
    EXPECT_TRUE(sequence.first().startsWith(QStringLiteral("54 ")))
        << sequence.first().toStdString();
    EXPECT_TRUE(sequence.contains(QStringLiteral("0:ALL.SCF@0")));
    EXPECT_TRUE(sequence.contains(QStringLiteral("20 CLEAR_CONTENT")));
    EXPECT_EQ(sequence.last(), QStringLiteral("50 S1"));

    SCFBinaryFile configuration(&mScreen->Settings(), false);
    EXPECT_EQ(card.Card().ReceivedFile(QStringLiteral("ALL.SCF")), configuration.MakeBytes());
    const std::unique_ptr<RCFBinaryFile> expected = ExpectedContent();
    ASSERT_GE(expected->Names().size(), 3);
    int packets = 0;
    for (qsizetype i = 0; i < expected->Names().size(); ++i) {
        SCOPED_TRACE(expected->Names()[i].toStdString());
        EXPECT_EQ(card.Card().ReceivedFile(expected->Names()[i]), expected->Members()[i]);
        packets += int(expected->Members()[i].size() / 468 + 1);
    }
    EXPECT_EQ(reports, packets);
    EXPECT_TRUE(card.Card().ReceivedFile(QStringLiteral("ALL.SEF")).isEmpty());
    EXPECT_TRUE(card.Card().Problems().isEmpty())
        << card.Card().Problems().join(u'\n').toStdString();

    // Nothing of the user's screen was touched until the outcome is applied on this thread.
    EXPECT_EQ(ModelThread::Violations(), violations);
    EXPECT_EQ(mModified, 0);
    mScreen->Settings().ControlCardInfo().SetCapacity(0);
    mScreen->Programs().GetItem(0)->Regions().GetItem(0)->SetFileName(QString());
    ScreenSendJob::ApplyOutcome(*mScreen, outcome);
    EXPECT_EQ(mScreen->Settings().ControlCardInfo().Capacity(), 1 << 20);
    EXPECT_EQ(mScreen->Settings().ControlCardInfo().Version(), QStringLiteral("3.1"));
    EXPECT_TRUE(mScreen->Settings().DisplayInfo().OpenScreen());
    EXPECT_EQ(mScreen->Programs().GetItem(0)->Regions().GetItem(0)->FileName(),
              expected->FileNames().RegionFileNames[0][0]);
    EXPECT_GT(mModified, 0);
}

INSTANTIATE_TEST_SUITE_P(Links, ScreenSendJobLinkTest, ::testing::Values(Link::Udp, Link::Serial),
                         [](const auto& info) {
                             return std::string(info.param == Link::Udp ? "Udp" : "Serial");
                         });

TEST_F(ScreenSendJobTest, ASilentCardFailsTheQueryAndNothingElseReachesIt)
{
    CardOnLink card(Link::Udp, mScreen->Settings());
    ASSERT_TRUE(card.Ready());
    card.Card().SetSilent(true);
    mModified = 0;
    QStringList statuses;
    const ScreenSendJob::Outcome outcome = Send(&statuses);
    EXPECT_FALSE(outcome.Success);
    // The failure names the step, as every later one does; then what to look at.
    EXPECT_EQ(statuses, QStringList({QStringLiteral("正在连接控制卡，请稍候..."),
                                     QStringLiteral("发送失败，错误原因：查询控制卡时控制卡没有回复。"),
                                     QStringLiteral("操作失败，请检查串口或网络是否正常。")}));
    EXPECT_EQ(outcome.FailureText, statuses[1]);
    EXPECT_EQ(outcome.StatusText, statuses.last());
    EXPECT_FALSE(outcome.CardInfo);
    EXPECT_FALSE(outcome.ContentStarted);
    ASSERT_GT(card.Card().RequestCount(), 0);
    EXPECT_EQ(card.Card().RequestCount(54), card.Card().RequestCount());

    const QString model = mScreen->Settings().ControlCardInfo().Model();
    ScreenSendJob::ApplyOutcome(*mScreen, outcome);
    EXPECT_EQ(mModified, 0);
    EXPECT_EQ(mScreen->Settings().ControlCardInfo().Model(), model);
}

TEST_F(ScreenSendJobTest, ContentOfExactlyTheFreeCapacityIsSentAndOneByteMoreIsRefusedFirst)
{
    CardOnLink card(Link::Udp, mScreen->Settings());
    ASSERT_TRUE(card.Ready());
    const qint64 size = ExpectedContent()->GetContentSize();

    card.SetCardInfo("3", size - 1);
    QStringList statuses;
    ScreenSendJob::Outcome outcome = Send(&statuses);
    EXPECT_FALSE(outcome.Success);
    EXPECT_EQ(outcome.StatusText, QStringLiteral("发送失败，发送的内容大小超出卡得剩余容量。"));
    EXPECT_EQ(outcome.ContentBytes, size);
    // Refused before any file: the card saw the query only.
    EXPECT_EQ(card.Card().RequestCount(54), card.Card().RequestCount());
    EXPECT_FALSE(statuses.contains(QStringLiteral("正在发送屏参文件...")));

    card.Card().ClearRecords();
    card.SetCardInfo("3", size);
    outcome = Send();
    EXPECT_TRUE(outcome.Success) << outcome.StatusText.toStdString();
}

TEST_F(ScreenSendJobTest, AScanToolSetNeedsACardOfVersionThree)
{
    struct Case
    {
        const char* version;
        bool sent;
        const char* status; // the last status when not sent
    };
    const Case cases[] = {
        {"2.9", false, "当前产品版本过低，不支持该扫描方式！"},
        {"3", true, nullptr},
        {"", true, nullptr},
        {"3.2", true, nullptr},
        {"abc", false, "发送失败，错误原因：控制卡的版本号“abc”不是有效的数字。"},
        {"nan", false, "发送失败，错误原因：控制卡的版本号“nan”不是有效的数字。"},
        {"inf", false, "发送失败，错误原因：控制卡的版本号“inf”不是有效的数字。"},
    };
    mScreen->Settings().SetScanSetIndex(Installation::kExternalSetIndex,
                                        mInstallation.Config().ScanSets());
    ASSERT_GE(mScreen->Settings().ScanSet().Index, 0);
    CardOnLink card(Link::Udp, mScreen->Settings());
    ASSERT_TRUE(card.Ready());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        card.Card().ClearRecords();
        card.SetCardInfo(c.version, 1 << 20);
        QStringList statuses;
        const ScreenSendJob::Outcome outcome = Send(&statuses);
        EXPECT_EQ(outcome.Success, c.sent) << outcome.StatusText.toStdString();
        if (!c.sent) {
            EXPECT_EQ(outcome.StatusText, QString::fromUtf8(c.status));
            EXPECT_EQ(card.Card().RequestCount(54), card.Card().RequestCount());
            continue;
        }
        // The scan extension follows the configuration, as file type 10: the set's .SEF file
        // (560 bytes) from its offset 10 on, behind a header of its own: "SEF", 1, the length
        // 560 little-endian, two zero bytes.
        EXPECT_TRUE(statuses.contains(QStringLiteral("正在发送屏参扩展文件...")));
        QFile set(mInstallation.Config().GetScanSetSefFileName(Installation::kExternalSetIndex));
        ASSERT_TRUE(set.open(QIODevice::ReadOnly));
        const QByteArray setFile = set.readAll();
        ASSERT_EQ(setFile.size(), 560);
        EXPECT_EQ(card.Card().ReceivedFile(QStringLiteral("ALL.SEF")).toHex().toStdString(),
                  (QByteArray("SEF\x01\x30\x02\x00\x00\x00\x00", 10) + setFile.mid(10))
                      .toHex()
                      .toStdString());
        // Between the configuration and the content download.
        const QStringList sequence = card.Card().RequestSequence();
        const qsizetype extension = sequence.indexOf(QStringLiteral("10:ALL.SEF@0"));
        ASSERT_GE(extension, 0) << sequence.join(u'|').toStdString();
        const qsizetype configuration = sequence.indexOf(QStringLiteral("0:ALL.SCF@0"));
        EXPECT_GE(configuration, 0);
        EXPECT_LT(configuration, extension);
        EXPECT_LT(extension, sequence.indexOf(QStringLiteral("20 CLEAR_CONTENT")));
    }
}

TEST_F(ScreenSendJobTest, ARichTextTheReaderRefusesFailsTheSendWithItsReason)
{
    CardOnLink card(Link::Udp, mScreen->Settings());
    ASSERT_TRUE(card.Ready());
    const QString file = mInstallation.Folder().File(QStringLiteral("tables.rtf"));
    sendtest::WriteFile(file, RefusedRtf());
    auto* picture =
        static_cast<TPictureRegionInfo*>(mScreen->Programs().GetItem(0)->Regions().GetItem(0));
    picture->DeleteCurrent();
    ASSERT_EQ(picture->Entries().Count(), 0);
    picture->AddRtfRegion(rtfRtf, file, false, false);

    // The check before a send takes the refused text for content, not for an empty region...
    EXPECT_TRUE(TSendActions::RegionHasContent(*picture));
    int content = 0;
    EXPECT_EQ(TSendActions::CountEmptyRegions(*mScreen, content), 0);
    EXPECT_FALSE(picture->Empty());

    // ...so the send fails with the reader's reason and sends no page in its place.
    QStringList statuses;
    const ScreenSendJob::Outcome outcome = Send(&statuses);
    EXPECT_FALSE(outcome.Success);
    EXPECT_TRUE(outcome.FailureText.contains(QStringLiteral("50000")))
        << outcome.FailureText.toStdString();
    EXPECT_FALSE(outcome.Built);
    EXPECT_FALSE(outcome.ContentStarted);
    EXPECT_TRUE(card.Card().ReceivedFile(QStringLiteral("ALL.SCF")).isEmpty());
}

TEST_F(ScreenSendJobTest, ATextRegionWhoseStoredTextIsRefusedFailsTheSendWithTheReason)
{
    CardOnLink card(Link::Udp, mScreen->Settings());
    ASSERT_TRUE(card.Ready());
    TProgramInfo& program = *mScreen->Programs().GetItem(0);
    std::unique_ptr<TRegionInfo> made = RegionFactory::Create(rtText, nullptr, 16, 64);
    auto* text = static_cast<TTextRegionInfo*>(made.get());
    program.Regions().Add(std::move(made));
    text->BaseInfo()->SetName(QStringLiteral("T"));
    text->BaseInfo()->SetWidth(32);
    text->BaseInfo()->SetHeight(16);
    // A stored text from a project written elsewhere: the region keeps it though its preview
    // cannot show it, and the send says why rather than sending a blank page.
    const QString refused = QString::fromLatin1(RefusedRtf());
    ASSERT_NO_THROW(text->SetRtf(refused));
    EXPECT_EQ(text->Rtf(), refused);

    const ScreenSendJob::Outcome outcome = Send();
    EXPECT_FALSE(outcome.Success);
    EXPECT_TRUE(outcome.FailureText.contains(QStringLiteral("50000")))
        << outcome.FailureText.toStdString();
    EXPECT_TRUE(card.Card().ReceivedFile(QStringLiteral("ALL.SCF")).isEmpty());
}

TEST_F(ScreenSendJobTest, ADownloadThatFailsAfterTheScreenWentOffSaysWhereAndThatItIsOff)
{
    enum class Stop
    {
        Clearing,
        AfterFirstPacket,
        Saving
    };
    struct Case
    {
        Stop stop;
        const char* reason;
    };
    // The reason is the step the engine's result names, not a guess from the progress.
    const Case cases[] = {
        {Stop::Clearing, "清除内容时控制卡没有回复"},
        // The catalogue is one packet; the program file's first packet gets no answer.
        {Stop::AfterFirstPacket, "发送文件 s_p0.pcf 的第 1 个包（共 1 个）时控制卡没有回复"},
        {Stop::Saving, "保存内容时控制卡没有回复"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.stop));
        CardOnLink card(Link::Udp, mScreen->Settings());
        ASSERT_TRUE(card.Ready());
        simcard::Fault drop;
        drop.kind = simcard::FaultKind::Drop;
        for (int i = 0; i < 8 && c.stop != Stop::AfterFirstPacket; ++i)
            card.Card().QueueFaultFor(c.stop == Stop::Clearing ? 20 : 21, drop);
        mScreen->Settings().DisplayInfo().SetOpenScreen(true);

        ScreenSendJob job(ScreenSendJob::Prepare(*mScreen));
        QStringList statuses;
        job.OnStatus = [&statuses](const QString& text) { statuses << text; };
        job.OnProgress = [&](int, int, int) {
            if (c.stop == Stop::AfterFirstPacket)
                card.Card().SetSilent(true);
        };
        const ScreenSendJob::Outcome outcome = job.Run();
        EXPECT_FALSE(outcome.Success);
        EXPECT_TRUE(outcome.ContentStarted);
        EXPECT_TRUE(outcome.ScreenLeftOff);
        ASSERT_GE(statuses.size(), 2);
        EXPECT_EQ(statuses[statuses.size() - 2],
                  QStringLiteral("发送失败，错误原因：%1。").arg(QString::fromUtf8(c.reason)))
            << statuses[statuses.size() - 2].toStdString();
        EXPECT_EQ(outcome.StatusText,
                  QStringLiteral("控制卡的屏幕已关闭，其内容不完整，请检查连接后重新发送。"));
        EXPECT_TRUE(card.Card().RequestSequence().contains(QStringLiteral("50 S0")));

        // The user's screen learns that its card's screen is off; the names are not stored.
        const QString name = mScreen->Programs().GetItem(0)->Regions().GetItem(0)->FileName();
        ScreenSendJob::ApplyOutcome(*mScreen, outcome);
        EXPECT_FALSE(mScreen->Settings().DisplayInfo().OpenScreen());
        EXPECT_EQ(mScreen->Programs().GetItem(0)->Regions().GetItem(0)->FileName(), name);
    }
}

// The card refuses each request of the send in turn: the send ends there, names the step, sends
// nothing after it, and leaves the card's screen as the step found it: untouched before the
// download, on when the card kept it on, off from the screen-off onwards.
TEST_F(ScreenSendJobTest, EachRequestTheCardRefusesEndsTheSendThereAndNamesIt)
{
    using simcard::SimulatedCard;
    const auto status3 = [](int code) {
        return [code](SimulatedCard& card, int) { card.SetStatus(code, 3); };
    };
    const auto status3At = [](int code, int occurrence) {
        return [code, occurrence](SimulatedCard& card, int) {
            card.SetReplyBodyAt(code, occurrence, "3");
        };
    };
    // The first packet of a content file is the n-th file packet of the download (n counted
    // from a good send, below).
    const auto refuseFile = [](SimulatedCard& card, int firstPacket) {
        card.SetReplyBodyAt(4, firstPacket, "3");
    };
    struct Case
    {
        const char* step;
        std::function<void(SimulatedCard&, int)> refuse;
        const char* file;    // the content file whose first packet is refused, or none
        const char* request; // the card's record of the refused request: the last it got
        const char* reason;
        bool externalSet;  // the scan tool's set, so the send has an ALL.SEF
        bool screenLeftOff;
    };
    const Case cases[] = {
        {"the query",
         [](SimulatedCard& card, int) {
             simcard::Fault garbled;
             garbled.kind = simcard::FaultKind::BadChecksum;
             for (int i = 0; i < 8; ++i)
                 card.QueueFaultFor(54, garbled);
         },
         nullptr, "54 P,V,D,d,w,b,T,I,i,S,W,H,c,g,", "查询控制卡时控制卡的回复已损坏，无法识别", false, false},
        {"ALL.SCF", status3(0), nullptr, "0:ALL.SCF@0",
         "发送文件 ALL.SCF 的第 1 个包（共 1 个）时控制卡回复了状态 3", false, false},
        {"ALL.SEF", status3(10), nullptr, "10:ALL.SEF@0",
         "发送文件 ALL.SEF 的第 1 个包（共 2 个）时控制卡回复了状态 3", true, false},
        {"the screen-off", status3At(50, 1), nullptr, "50 S0", "关闭屏幕时控制卡回复了状态 3",
         false, false},
        {"the clear", status3(20), nullptr, "20 CLEAR_CONTENT", "清除内容时控制卡回复了状态 3",
         false, true},
        {"the catalogue", refuseFile, "ALL.ccf", "4:ALL.ccf@0",
         "发送文件 ALL.ccf 的第 1 个包（共 1 个）时控制卡回复了状态 3", false, true},
        {"the program", refuseFile, "s_p0.pcf", "4:s_p0.pcf@0",
         "发送文件 s_p0.pcf 的第 1 个包（共 1 个）时控制卡回复了状态 3", false, true},
        {"the picture", refuseFile, "p0_r0.acf", "4:p0_r0.acf@0",
         "发送文件 p0_r0.acf 的第 1 个包（共 1 个）时控制卡回复了状态 3", false, true},
        {"the clock", refuseFile, "p0_r1.acf", "4:p0_r1.acf@0",
         "发送文件 p0_r1.acf 的第 1 个包（共 3 个）时控制卡回复了状态 3", false, true},
        {"the save", status3(21), nullptr, "21 SAVE_CONTENT", "保存内容时控制卡回复了状态 3",
         false, true},
        {"the screen-on", status3At(50, 2), nullptr, "50 S1", "打开屏幕时控制卡回复了状态 3",
         false, true},
    };

    // Where each content file begins among the download's file packets, from the card's record
    // of a good send; the table's names are the files a send of this screen makes.
    QHash<QString, int> firstPacket;
    QStringList files;
    {
        CardOnLink card(Link::Udp, mScreen->Settings());
        ASSERT_TRUE(card.Ready());
        ASSERT_TRUE(Send().Success);
        int packets = 0;
        for (const QString& request : card.Card().RequestSequence()) {
            if (!request.startsWith(QStringLiteral("4:")))
                continue;
            ++packets;
            if (request.endsWith(QStringLiteral("@0"))) {
                files << request.mid(2).chopped(2);
                firstPacket.insert(files.last(), packets);
            }
        }
    }
    QStringList tableFiles;
    for (const Case& c : cases) {
        if (c.file)
            tableFiles << QString::fromUtf8(c.file);
    }
    ASSERT_EQ(files, tableFiles);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        mScreen->Settings().SetScanSetIndex(c.externalSet ? Installation::kExternalSetIndex : 0,
                                            mInstallation.Config().ScanSets());
        mScreen->Settings().DisplayInfo().SetOpenScreen(true);
        CardOnLink card(Link::Udp, mScreen->Settings());
        ASSERT_TRUE(card.Ready());
        c.refuse(card.Card(), c.file ? firstPacket.value(QString::fromUtf8(c.file)) : 0);
        QStringList statuses;
        const ScreenSendJob::Outcome outcome = Send(&statuses);

        EXPECT_FALSE(outcome.Success);
        EXPECT_EQ(outcome.FailureText.toStdString(),
                  std::string("发送失败，错误原因：") + c.reason + "。");
        const QStringList sequence = card.Card().RequestSequence();
        ASSERT_FALSE(sequence.isEmpty());
        EXPECT_EQ(sequence.last().toStdString(), c.request);
        EXPECT_EQ(outcome.ScreenLeftOff, c.screenLeftOff);
        if (c.screenLeftOff)
            EXPECT_EQ(outcome.StatusText,
                      QStringLiteral("控制卡的屏幕已关闭，其内容不完整，请检查连接后重新发送。"));
        else if (!outcome.CardInfo)
            EXPECT_EQ(outcome.StatusText, QStringLiteral("操作失败，请检查串口或网络是否正常。"));
        else
            EXPECT_EQ(outcome.StatusText, outcome.FailureText);

        const QString name = mScreen->Programs().GetItem(0)->Regions().GetItem(0)->FileName();
        ScreenSendJob::ApplyOutcome(*mScreen, outcome);
        EXPECT_EQ(mScreen->Settings().DisplayInfo().OpenScreen(), !c.screenLeftOff);
        EXPECT_EQ(mScreen->Programs().GetItem(0)->Regions().GetItem(0)->FileName(), name);
    }
}

// The words after "发送失败，错误原因：" come from the result: its error text when it has one,
// else its step with what went wrong there, in both shipped languages.
TEST(ScreenSendJobReasonTest, TheReasonNamesTheStepAndWhatTheCardDid)
{
    const auto make = [](ResultCodeType state, int cardStatus, TransferStep step,
                         const QString& file = {}, int packet = 0, int count = 0) {
        TProtocolResult result(state);
        if (cardStatus != 0)
            result.SetStatusReply(cardStatus);
        result.SetStep(step, file, packet, count);
        return result;
    };
    struct Case
    {
        const char* what;
        TProtocolResult result;
        const char* chinese;
        const char* english;
    };
    TProtocolResult withText = make(ResultCodeType::OpenPortFail, 0, TransferStep::ClearContent);
    withText.SetErrorText(QStringLiteral("串口 COM3 不存在。"));
    TProtocolResult garbled =
        make(ResultCodeType::UnauthorizedAccessReplyPacket, 0, TransferStep::ScreenOn);
    garbled.SetReplyGarbled(true);
    TProtocolResult unmatched =
        make(ResultCodeType::Fail, 1, TransferStep::FilePacket, QStringLiteral("s_p0.pcf"), 2, 5);
    unmatched.SetRepliesUnmatched();
    const Case cases[] = {
        {"a silent packet",
         make(ResultCodeType::UnauthorizedAccessReplyPacket, 0, TransferStep::FilePacket,
              QStringLiteral("s_p0.pcf"), 2, 5),
         "发送文件 s_p0.pcf 的第 2 个包（共 5 个）时控制卡没有回复",
         "the card did not reply while sending file s_p0.pcf, packet 2 of 5"},
        {"a refused save", make(ResultCodeType::Fail, 3, TransferStep::SaveContent),
         "保存内容时控制卡回复了状态 3",
         "while saving the content, the card answered with status 3"},
        {"a port that would not open at the screen-off",
         make(ResultCodeType::OpenPortFail, 0, TransferStep::ScreenOff),
         "关闭屏幕时无法打开通讯端口",
         "while switching the screen off: The port could not be opened"},
        {"a result of no transfer", make(ResultCodeType::SocketError, 0, TransferStep::None),
         "网络连接错误", "Network error"},
        {"an error text of its own", withText, "串口 COM3 不存在", "串口 COM3 不存在"},
        {"a garbled reply", garbled, "打开屏幕时控制卡的回复已损坏，无法识别",
         "while switching the screen on: The card's reply was garbled and could not be read"},
        {"more answers than frames", unmatched,
         "发送文件 s_p0.pcf 的第 2 个包（共 5 个）时控制卡回复的次数多于请求的次数，"
         "无法确定回复对应哪一帧",
         "while sending file s_p0.pcf, packet 2 of 5: The card answered more often than it was "
         "asked, so its replies could not be matched to the frames"},
    };
    for (const int language : {2052, 1033}) {
        ShippedLanguage shipped(language);
        ASSERT_TRUE(shipped.IsActive());
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (language == 1033 ? " en" : " zh"));
            EXPECT_EQ(ScreenSendJob::FailureReason(c.result).toStdString(),
                      language == 1033 ? c.english : c.chinese);
        }
    }
}

} // namespace
