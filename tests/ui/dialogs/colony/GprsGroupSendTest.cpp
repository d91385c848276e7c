// The GPRS group sends through the fake relay on 127.0.0.1: which screens go to which
// terminal, the capacity check, the clone master's qualification, each clone copy fitted to its
// terminal, the row statuses, and the files each terminal received compared byte for byte with
// a content build of its copy.
#include "send/GprsGroupSend.h"

#include "core/cardmodels/CardModelFile.h"
#include "core/cardmodels/TCardModelInfoHandler.h"
#include "model/project/RegionFactory.h"
#include "model/regions/TPictureRegionInfo.h"
#include "model/regions/TTextRegionInfo.h"
#include "tests/ui/dialogs/StatusBarLines.h"
#include "tests/ui/dialogs/colony/GprsColonyTestSupport.h"
#include "ui/RegisterProgramKinds.h"

#include <QHash>
#include <QImage>

#include <ostream>

// Declared in the global namespace next to QString, so gtest finds it by argument-dependent lookup
// and prints QString values as quoted UTF-8 text in failure messages.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

using Command = GprsColonyController::Command;

class GprsGroupSendTest : public GprsColonyTest
{
protected:
    void SetUp() override
    {
        GprsColonyTest::SetUp();
        // Program kinds are registered before RegionFactory::Create is called in AddRegion.
        RegisterProgramKinds();
        // The terminals' model writes its words least significant byte first.
        std::vector<TCardModelInfo> models;
        // The same name MA2 is written once for each colour mode from 1 to 3.
        for (int colorMode = 1; colorMode <= 3; ++colorMode) {
            TCardModelInfo model;
            model.Name = QStringLiteral("MA2");
            model.MaxWidth = 4096;
            model.MaxHeight = 1024;
            // 4096 * 1024 = 4194304 pixels, the full MaxWidth by MaxHeight area.
            model.MaxPixels = 4096 * 1024;
            model.ColorMode = colorMode;
            model.CapacityKB = 64;
            model.MaxPrograms = model.MaxRegions = 16;
            model.PictureEnabled = model.TextEnabled = true;
            model.MaxPicture = model.MaxText = 8;
            model.BigEndianWords = false;
            models.push_back(model);
        }
        const QString file = mFolder.File(QStringLiteral("CardModels.dll"));
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        // The encoded model list is written to the file the handler reads next.
        out.write(CardModelFile::Encode(models, 0x21));
        out.close();
        // The handler is kept for the whole test and released in TearDown before the base
        // fixture's tear-down.
        mModels = std::make_unique<TCardModelInfoHandler>(file);

        mPicture = mFolder.File(QStringLiteral("picture.png"));
        QImage image(40, 20, QImage::Format_ARGB32);
        image.fill(Qt::black);
        // Black 40x20 image with opaque red (ARGB 0xFFFF0000) at (0,0), (2,1), through (38,19),
        // one pixel per row.
        for (int i = 0; i < 20; ++i)
            image.setPixel(i * 2, i, 0xFFFF0000u);
        ASSERT_TRUE(image.save(mPicture));
    }
    void TearDown() override
    {
        mModels.reset();
        GprsColonyTest::TearDown();
    }

    static TProgramInfo* AddProgram(TLedFactory& screen)
    {
        const int w = screen.Settings().Width();
        const int h = screen.Settings().Height();
        // The constructor takes height before width, while SetSize below takes width first.
        auto program = std::make_unique<TProgramInfo>(nullptr, h, w);
        // The name uses the count before adding, giving P0, P1 and so on.
        program->SetName(QStringLiteral("P%1").arg(screen.Programs().Count()));
        program->SetSize(w, h);
        TProgramInfo* raw = program.get();
        screen.Programs().Add(std::move(program));
        return raw;
    }
    TRegionInfo* AddRegion(TLedFactory& screen, TProgramInfo& program, int type, QRect place)
    {
        std::unique_ptr<TRegionInfo> made = RegionFactory::Create(
            type, nullptr, screen.Settings().Height(), screen.Settings().Width());
        TRegionInfo* region = made.get();
        program.Regions().Add(std::move(made));
        // The name uses the count after adding, giving R1, R2 and so on.
        region->BaseInfo()->SetName(QStringLiteral("R%1").arg(program.Regions().Count()));
        region->BaseInfo()->SetX(place.x());
        region->BaseInfo()->SetY(place.y());
        region->BaseInfo()->SetWidth(place.width());
        region->BaseInfo()->SetHeight(place.height());
        // Only picture regions get the test image; a text region stays empty.
        if (auto* pictures = dynamic_cast<TPictureRegionInfo*>(region))
            pictures->AddRtfRegion(rtfPicture, mPicture, false, false);
        return region;
    }
    // A screen of `programs` programs, each one picture region filling it.
    TLedFactory* PictureScreen(const QString& name, int width, int height, int programs = 1)
    {
        TLedFactory* screen = mScreens.Add(name, width, height);
        // Index 0 of the scan sets the fixture loaded from the config.
        screen->Settings().SetScanSetIndex(0, mConfig.ScanSets());
        screen->Settings().ControlCardInfo().SetModel(QStringLiteral("MA2"));
        for (int i = 0; i < programs; ++i)
            AddRegion(*screen, *AddProgram(*screen), rtPicture, QRect(0, 0, width, height));
        // Called after all regions exist, with the screen's current colour mode.
        screen->ColorModeChanged(screen->Settings().ColorMode());
        return screen;
    }

    // The operation column's texts of every terminal, in the order they were shown.
    void RecordStatuses(GprsColonyController& c)
    {
        // Using &c as the context drops the connection when the controller is destroyed. It must
        // be connected before Run to catch the first status.
        QObject::connect(
            &c.Rows(), &QStandardItemModel::itemChanged, &c, [this, &c](QStandardItem* item) {
                // Empty texts and other columns are ignored. Each terminal id collects its
                // operation texts in the order they were set, e.g. ["发送中", "成功"].
                if (item->column() == TColonyManager::kOperation && !item->text().isEmpty())
                    mStatuses[c.RowId(item->row())].append(item->text());
            });
    }

    // What the terminal must have received: a content build of its copy.
    void ExpectFilesOf(const simcard::SimulatedCard& terminal, ColonySendJob& expected)
    {
        // Builds the expected copy the same way, with the same config: installation data first,
        // then the build.
        GprsGroupSend::ReadInstallation(expected, mConfig);
        GprsGroupSend::Build(expected);
        // Stops here if the build failed, because Files would have nothing to compare.
        ASSERT_EQ(expected.Result, ColonySendJob::Outcome::Built) << expected.Error.toStdString();
        // ALL.SCF must match Files.Data. Each content name at index i must match ContentBytes at
        // the same index.
        EXPECT_EQ(terminal.ReceivedFile(QStringLiteral("ALL.SCF")), expected.Files.Data);
        const QStringList& names = *expected.Files.ContentNames;
        ASSERT_FALSE(names.isEmpty());
        for (int i = 0; i < names.size(); ++i) {
            SCOPED_TRACE(names[i].toStdString());
            EXPECT_EQ(terminal.ReceivedFile(names[i]), expected.Files.ContentBytes->at(i));
        }
        // The simulated card must have reported no problems during the transfer.
        EXPECT_TRUE(terminal.Problems().isEmpty()) << terminal.Problems().join(u'\n').toStdString();
    }

    std::unique_ptr<TCardModelInfoHandler> mModels;
    QString mPicture;
    QHash<QString, QStringList> mStatuses;
};

TEST_F(GprsGroupSendTest, RegularSendGoesToTheTerminalOfEachCheckedScreenOnly)
{
    TLedFactory* east = PictureScreen(QStringLiteral("东门"), 64, 16);
    PictureScreen(QStringLiteral("西门"), 64, 16);
    // No groups are written, so every terminal has group 0. Terminal 1003 is tied to 旧屏, which no
    // project screen has.
    WriteGroups({}, {Terminal(QStringLiteral("1001"), QStringLiteral("东门"), 0),
                     Terminal(QStringLiteral("1002"), QStringLiteral("西门"), 0),
                     Terminal(QStringLiteral("1003"), QStringLiteral("旧屏"), 0)});
    simcard::SimulatedCard& first = Online(QStringLiteral("1001"));
    simcard::SimulatedCard& second = Online(QStringLiteral("1002"));
    simcard::SimulatedCard& third = Online(QStringLiteral("1003"));
    const auto c = Make();
    RecordStatuses(*c);
    // The third terminal names a screen the project does not have.
    Check(*c, {QStringLiteral("1001"), QStringLiteral("1003")});
    // The count before the send, so only the send's own marks are measured.
    const int modified = mScreens.ModifiedCount();

    StatusBarLines statusBar;
    c->Run(Command::RegularSend);
    // Run returns only after the send has ended.
    EXPECT_FALSE(c->IsBusy());
    EXPECT_TRUE(mBoxes.Shown().isEmpty());
    // The main window's status bar keeps the send's end with the screen that was sent.
    ASSERT_EQ(statusBar.Lines().size(), 1);
    EXPECT_TRUE(statusBar.Lines()[0].first.contains(QStringLiteral("东门：GPRS集群发送管理，成功")));
    // The flag is false for this success and true in the failing sends below.
    EXPECT_FALSE(statusBar.Lines()[0].second);
    EXPECT_EQ(second.RequestCount(), 0);
    // Neither unchecked 1002 nor screenless 1003 gets any request. Terminal 1003 gets no status
    // either.
    EXPECT_EQ(third.RequestCount(), 0);
    EXPECT_EQ(mStatuses.value(QStringLiteral("1001")),
              (QStringList{QStringLiteral("发送中"), QStringLiteral("成功")}));
    EXPECT_FALSE(mStatuses.contains(QStringLiteral("1003")));
    // The screen keeps its terminal's id as its card id, and the project knows it changed.
    EXPECT_EQ(east->Settings().CardId(), QStringLiteral("1001"));
    EXPECT_EQ(mScreens.ModifiedCount(), modified + 1);
    // The configuration file first, then the content download.
    const QStringList sequence = first.RequestSequence();
    ASSERT_FALSE(sequence.isEmpty());
    // The sequence opens with ALL.SCF, includes a clear-content step and ends with S1.
    EXPECT_EQ(sequence.first(), QStringLiteral("0:ALL.SCF@0"));
    EXPECT_TRUE(sequence.contains(QStringLiteral("20 CLEAR_CONTENT")));
    EXPECT_EQ(sequence.constLast(), QStringLiteral("50 S1"));

    // The expected job is built from the same screen, card and id list the send used.
    auto expected = GprsGroupSend::MakeJob(*east, *c->Groups().FindCardById(QStringLiteral("1001")),
                                           {QStringLiteral("1001")}, mConfig.ScanSets());
    EXPECT_FALSE(expected->BigEndianWords);
    EXPECT_EQ(expected->Screen->Settings().CommunicationParameter().Delay(), 20);
    ExpectFilesOf(first, *expected);

    // A second send changes no card id, so the project is not marked again.
    c->Run(Command::RegularSend);
    // The count is still modified + 1.
    EXPECT_EQ(mScreens.ModifiedCount(), modified + 1);
}

TEST_F(GprsGroupSendTest, ARegularSendOverAnyCardsCapacitySendsNothing)
{
    PictureScreen(QStringLiteral("东门"), 64, 16);
    PictureScreen(QStringLiteral("西门"), 64, 16);
    WriteGroups({}, {Terminal(QStringLiteral("1001"), QStringLiteral("东门"), 0),
                     Terminal(QStringLiteral("1002"), QStringLiteral("西门"), 0, 64, 16, 100)});
    simcard::SimulatedCard& first = Online(QStringLiteral("1001"));
    simcard::SimulatedCard& second = Online(QStringLiteral("1002"));
    const auto c = Make();
    RecordStatuses(*c);
    c->SetSelectAll(true);

    StatusBarLines statusBar;
    c->Run(Command::RegularSend);
    EXPECT_FALSE(c->IsBusy());
    ASSERT_EQ(statusBar.Lines().size(), 1);
    EXPECT_TRUE(statusBar.Lines()[0].first.endsWith(QStringLiteral("失败")));
    EXPECT_TRUE(statusBar.Lines()[0].second);
    // A single message names only the screen that exceeds its capacity.
    ASSERT_EQ(mBoxes.Shown().size(), 1);
    EXPECT_EQ(mBoxes.Last().text,
              QStringLiteral("执行命令失败，名称为西门的屏幕生成的数据大小超出了卡容量大小。"));
    // Even 1001, whose data fits, gets no request. Capacities are checked for every terminal
    // before anything is sent.
    EXPECT_EQ(first.RequestCount(), 0);
    EXPECT_EQ(second.RequestCount(), 0);
    // No terminal gets a status, because the send stops before any of them starts.
    EXPECT_TRUE(mStatuses.isEmpty());
    // The copy already built for the first screen went with the one that failed.
    EXPECT_EQ(ColonySendJob::Alive(), 0);
}

TEST_F(GprsGroupSendTest, CloneMasterQualification)
{
    struct Case
    {
        const char* name;
        std::function<void(TLedFactory&)> make;
        bool qualifies;
    };
    // Expected to qualify: programs with no region, or one picture region covering the whole 64x16
    // screen. A text region, two pictures or a picture one row short do not.
    const Case cases[] = {
        {"one full-size picture per program",
         [this](TLedFactory& s) {
             for (int i = 0; i < 2; ++i)
                 AddRegion(s, *AddProgram(s), rtPicture, QRect(0, 0, 64, 16));
         },
         true},
        {"a program without regions", [](TLedFactory& s) { AddProgram(s); }, true},
        {"a text region",
         [this](TLedFactory& s) { AddRegion(s, *AddProgram(s), rtText, QRect(0, 0, 64, 16)); },
         false},
        {"two pictures",
         [this](TLedFactory& s) {
             TProgramInfo* p = AddProgram(s);
             AddRegion(s, *p, rtPicture, QRect(0, 0, 32, 16));
             AddRegion(s, *p, rtPicture, QRect(32, 0, 32, 16));
         },
         false},
        {"a picture short of the area",
         [this](TLedFactory& s) { AddRegion(s, *AddProgram(s), rtPicture, QRect(0, 0, 64, 15)); },
         false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Each case's screen is named after the case, so the clone send below can pick "a text
        // region" by name.
        TLedFactory* master = mScreens.Add(QString::fromUtf8(k.name), 64, 16);
        k.make(*master);
        EXPECT_EQ(GprsGroupSend::QualifiesForCloneSend(*master), k.qualifies);
    }

    // A master that does not qualify is refused before anything is sent.
    WriteGroups({}, {Terminal(QStringLiteral("1001"), QStringLiteral("x"), 0)});
    simcard::SimulatedCard& terminal = Online(QStringLiteral("1001"));
    const auto c = Make();
    c->SetSelectAll(true);
    c->SetCloneScreen(QStringLiteral("a text region"));
    c->Run(Command::CloneSend);
    // The text-region master gets the clone-mode message, and terminal 1001 gets no request.
    ASSERT_EQ(mBoxes.Shown().size(), 1);
    EXPECT_EQ(
        mBoxes.Last().text,
        QStringLiteral("在子屏自适应主屏模式下，只能创建一个图文区域，而且区域大小必须为屏幕可用"
                       "的最大尺寸。"));
    EXPECT_EQ(terminal.RequestCount(), 0);
    // Clearing the boxes makes Last refer only to the next run.
    mBoxes.Clear();
    c->SetCloneScreen(QStringLiteral("no such screen"));
    c->Run(Command::CloneSend);
    // An unknown clone screen gets the prompt to choose an item.
    EXPECT_EQ(mBoxes.Last().text, QStringLiteral("请选择需要执行命令的条目。"));
}

TEST_F(GprsGroupSendTest, CloneSendFitsEachCopyToItsTerminal)
{
    TLedFactory* master = PictureScreen(QStringLiteral("主屏"), 256, 64);
    // The master's card id is the first terminal's id.
    master->Settings().SetCardId(QStringLiteral("1001"));
    WriteGroups({}, {Terminal(QStringLiteral("1001"), QStringLiteral("主屏"), 0, 256, 64),
                     Terminal(QStringLiteral("1002"), QStringLiteral("小屏"), 0, 128, 32),
                     Terminal(QStringLiteral("1003"), QStringLiteral("离线"), 0, 128, 32)});
    simcard::SimulatedCard& own = Online(QStringLiteral("1001"));
    simcard::SimulatedCard& small = Online(QStringLiteral("1002"));
    // Terminal 1003 is known to the relay but offline and has no simulated card.
    mRelay.AddTerminal(QStringLiteral("1003"), FakeGprsRelay::TerminalState::Offline);
    const auto c = Make();
    RecordStatuses(*c);
    c->SetSelectAll(true);
    c->SetCloneScreen(QStringLiteral("主屏"));

    StatusBarLines statusBar;
    c->Run(Command::CloneSend);
    EXPECT_FALSE(c->IsBusy());
    // The terminal that was not reached fails the send, by its id, screen and status.
    ASSERT_EQ(mBoxes.Shown().size(), 1);
    // The message lists each failed terminal as id（screen name）：status after a header line,
    // separated by \r\n.
    EXPECT_EQ(mBoxes.Last().text, QStringLiteral("以下终端发送失败：\r\n1003（离线）：不在线"));
    ASSERT_EQ(statusBar.Lines().size(), 1);
    EXPECT_TRUE(statusBar.Lines()[0].first.contains(QStringLiteral("主屏：GPRS集群发送管理，失败")))
        << statusBar.Lines()[0].first.toStdString();
    EXPECT_TRUE(statusBar.Lines()[0].second);
    EXPECT_EQ(ColonySendJob::Alive(), 0);
    // Both reachable terminals succeed even though 1003 fails.
    for (const char* id : {"1001", "1002"}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(mStatuses.value(QString::fromLatin1(id)),
                  (QStringList{QStringLiteral("发送中"), QStringLiteral("成功")}));
    }
    EXPECT_EQ(mStatuses.value(QStringLiteral("1003")),
              (QStringList{QStringLiteral("发送中"), QStringLiteral("不在线")}));
    // The master stays as it was.
    EXPECT_EQ(master->Settings().Width(), 256);
    // Width stays 256 and the region 256 wide, so the send changed copies and left the master
    // untouched.
    EXPECT_EQ(master->Programs().GetItem(0)->Regions().GetItem(0)->GetWidth(), 256);

    const QStringList all{QStringLiteral("1001"), QStringLiteral("1002"), QStringLiteral("1003")};
    // Each copy is made with all three ids and then adjusted with master card id 1001, the way the
    // send did.
    auto ownCopy = GprsGroupSend::MakeJob(
        *master, *c->Groups().FindCardById(QStringLiteral("1001")), all, mConfig.ScanSets());
    GprsGroupSend::AdjustCloneCopy(*ownCopy, *c->Groups().FindCardById(QStringLiteral("1001")),
                                   QStringLiteral("1001"), mConfig.ScanSets());
    EXPECT_EQ(ownCopy->Screen->Settings().Width(), 256);
    ExpectFilesOf(own, *ownCopy);

    const TColonyCardInfo& smallCard = *c->Groups().FindCardById(QStringLiteral("1002"));
    auto smallCopy = GprsGroupSend::MakeJob(*master, smallCard, all, mConfig.ScanSets());
    GprsGroupSend::AdjustCloneCopy(*smallCopy, smallCard, QStringLiteral("1001"),
                                   mConfig.ScanSets());
    const TLedFactory& copy = *smallCopy->Screen;
    // Fitted to the 128x32 terminal: the size, card id and modem id come from terminal 1002. The
    // full-screen region is resized to 0,0,128,32.
    EXPECT_EQ(copy.Settings().Width(), 128);
    EXPECT_EQ(copy.Settings().Height(), 32);
    EXPECT_EQ(copy.Settings().CardId(), QStringLiteral("1002"));
    EXPECT_EQ(copy.Settings().CommunicationParameter().Gprs().ModemId(), QStringLiteral("1002"));
    const TRegionInfo* region = copy.Programs().GetItem(0)->Regions().GetItem(0);
    EXPECT_EQ(QRect(region->GetX(), region->GetY(), region->GetWidth(), region->GetHeight()),
              QRect(0, 0, 128, 32));
    ExpectFilesOf(small, *smallCopy);
    // The two terminals received different ALL.SCF files, because each copy was fitted to its own
    // terminal.
    EXPECT_NE(small.ReceivedFile(QStringLiteral("ALL.SCF")),
              own.ReceivedFile(QStringLiteral("ALL.SCF")));
}

TEST_F(GprsGroupSendTest, AContentFailureShowsScreenParamFailAndTheNextTerminalFollows)
{
    TLedFactory* master = PictureScreen(QStringLiteral("主屏"), 64, 16);
    master->Settings().SetCardId(QStringLiteral("1001"));
    // The terminal names a and b are not screens. The clone send uses the master for every
    // terminal.
    WriteGroups({}, {Terminal(QStringLiteral("1001"), QStringLiteral("a"), 0, 64, 16),
                     Terminal(QStringLiteral("1002"), QStringLiteral("b"), 0, 64, 16)});
    Online(QStringLiteral("1001")).SetStatus(20, 1); // refuses to clear its content
    simcard::SimulatedCard& next = Online(QStringLiteral("1002"));
    const auto c = Make();
    RecordStatuses(*c);
    c->SetSelectAll(true);
    c->SetCloneScreen(QStringLiteral("主屏"));
    c->Run(Command::CloneSend);
    EXPECT_EQ(mStatuses.value(QStringLiteral("1001")),
              (QStringList{QStringLiteral("发送中"), QStringLiteral("屏参失败")}));
    EXPECT_EQ(mStatuses.value(QStringLiteral("1002")),
              (QStringList{QStringLiteral("发送中"), QStringLiteral("成功")}));
    // Terminal 1002 still got its files after 1001 failed.
    EXPECT_FALSE(next.ReceivedFile(QStringLiteral("ALL.SCF")).isEmpty());
    ASSERT_EQ(mBoxes.Shown().size(), 1);
    EXPECT_EQ(mBoxes.Last().text, QStringLiteral("以下终端发送失败：\r\n1001（a）：屏参失败"));
}

TEST_F(GprsGroupSendTest, ARegularSendSucceedsOnlyWhenEveryTerminalGotItsFiles)
{
    for (const char* name : {"东门", "西门", "南门"})
        PictureScreen(QString::fromUtf8(name), 64, 16);
    WriteGroups({}, {Terminal(QStringLiteral("1001"), QStringLiteral("东门"), 0),
                     Terminal(QStringLiteral("1002"), QStringLiteral("西门"), 0),
                     Terminal(QStringLiteral("1003"), QStringLiteral("南门"), 0)});
    // Three outcomes in one send: 1001 succeeds, 1002 is offline, and 1003 fails at clearing
    // content.
    Online(QStringLiteral("1001"));
    mRelay.AddTerminal(QStringLiteral("1002"), FakeGprsRelay::TerminalState::Offline);
    Online(QStringLiteral("1003")).SetStatus(20, 1); // refuses to clear its content
    const auto c = Make();
    RecordStatuses(*c);
    c->SetSelectAll(true);

    StatusBarLines statusBar;
    c->Run(Command::RegularSend);
    EXPECT_FALSE(c->IsBusy());
    // Failures at single terminals don't request a stop. The next test shows that an unreachable
    // relay does.
    EXPECT_FALSE(c->StopRequested());
    EXPECT_EQ(mStatuses.value(QStringLiteral("1001")),
              (QStringList{QStringLiteral("发送中"), QStringLiteral("成功")}));
    ASSERT_EQ(statusBar.Lines().size(), 1);
    EXPECT_TRUE(statusBar.Lines()[0].first.endsWith(QStringLiteral("GPRS集群发送管理，失败")))
        << statusBar.Lines()[0].first.toStdString();
    EXPECT_TRUE(statusBar.Lines()[0].second);
    ASSERT_EQ(mBoxes.Shown().size(), 1);
    EXPECT_EQ(mBoxes.Last().icon, MessageBoxService::Icon::Warning);
    // Only the failed terminals are listed, in order, separated by \r\n.
    EXPECT_EQ(mBoxes.Last().text, QStringLiteral("以下终端发送失败：\r\n1002（西门）：不在线\r\n"
                                                 "1003（南门）：屏参失败"));
}

TEST_F(GprsGroupSendTest, AnUnreachableRelayStopsAGroupSendAfterItsFirstTerminal)
{
    PictureScreen(QStringLiteral("东门"), 64, 16);
    PictureScreen(QStringLiteral("西门"), 64, 16);
    WriteGroups({}, {Terminal(QStringLiteral("1001"), QStringLiteral("东门"), 0),
                     Terminal(QStringLiteral("1002"), QStringLiteral("西门"), 0)});
    const auto c = Make();
    RecordStatuses(*c);
    c->SetSelectAll(true);
    // The terminals' links were read with the relay's port; now it is gone.
    for (TColonyCardInfo* card : c->Groups().Cards())
        card->GprsParameter().SetPort(1);
    c->Run(Command::RegularSend);
    // The connection failure at 1001 requests a stop, so 1002 never gets a status.
    EXPECT_TRUE(c->StopRequested());
    EXPECT_EQ(mStatuses.value(QStringLiteral("1001")),
              (QStringList{QStringLiteral("发送中"), QStringLiteral("连接失败")}));
    EXPECT_FALSE(mStatuses.contains(QStringLiteral("1002")));
    ASSERT_EQ(mBoxes.Shown().size(), 1);
    EXPECT_EQ(mBoxes.Last().text, QStringLiteral("无法连接集群服务器。"));
}

} // namespace
