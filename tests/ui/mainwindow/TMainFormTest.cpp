// The main window as the program starts it: start-up failures, the first start and its default
// screen, a start with a broken last project, the lists, the status codes, the language switch,
// the commands and the closing prompt.
#include "ui/mainwindow/TMainForm.h"

#include "core/config/TSystemConfigHandler.h"
#include "core/helpers/StatusPoster.h"
#include "core/language/TLanguageHandler.h"
#include "model/project/TProjectHandler.h"
#include "model/regions/TRegionInfo.h"
#include "tests/ui/mainwindow/MainFormTestSupport.h"
#include "ui/controls/TFlashBorderComboBox.h"
#include "ui/frames/TFrameMonitor.h"
#include "ui/mainwindow/TMainCommandTable.h"
#include "ui/mainwindow/TRegionPanel.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QApplication>
#include <QDialog>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <QDomDocument>
#include <QRegularExpression>
#include <QSet>
#include <QTabWidget>
#include <QAbstractButton>
#include <QFile>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace mainformtest;

namespace {

// The screens of a project file, read back apart from the window.
std::vector<std::pair<QString, QSize>> ScreensOfFile(const QString& fileName)
{
    // Opens the file through the shared project handler into a list that belongs to no window.
    // Returns each screen's name and size in file order.
    TLedFactoryList screens;
    GetProjectHandler().OpenProject(screens, fileName, {});
    std::vector<std::pair<QString, QSize>> result;
    for (TLedFactory* screen : screens)
        result.emplace_back(screen->Settings().Name(),
                            QSize(screen->Settings().Width(), screen->Settings().Height()));
    return result;
}

} // namespace

// Each start-up failure must leave Created() false and show exactly one message with its own text
// and icon. It must neither change an existing project file nor create a new one.
TEST(TMainFormStartup, FailuresShowTheirMessageAndOpenNothing)
{
    struct Case
    {
        const char* name;
        bool configFails;
        bool emptyModels;
        MessageBoxService::Icon icon;
        const char16_t* text;
    };
    const Case cases[] = {
        {"configuration fails to load", true, false, MessageBoxService::Icon::Warning,
         u"初始化失败！"},
        {"empty card-model table", false, true, MessageBoxService::Icon::Error,
         u"加载系统配置失败！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Installation installation;
        // A project that is there already stays byte for byte as it was.
        const QByteArray before = QByteArrayLiteral("not a project, and it must stay so");
        WriteBytes(installation.ProjectFile(), before);
        if (c.emptyModels)
            installation.SetCardModels({});
        FakeMessageBoxService boxes;
        TMainFormOptions options = QuietOptions();
        // A LoadConfigs that returns false makes the configuration step fail.
        if (c.configFails)
            options.LoadConfigs = [](TSystemConfigHandler&) { return false; };
        {
            // Services and form are scoped, so they are destroyed before the file checks below.
            ProgramServices services(2052);
            TMainForm form(services, options);
            EXPECT_FALSE(form.Created());
            ASSERT_EQ(boxes.Shown().size(), 1);
            EXPECT_EQ(boxes.Last().text, QString::fromUtf16(c.text));
            EXPECT_EQ(boxes.Last().icon, c.icon);
            EXPECT_EQ(boxes.Last().caption, QStringLiteral(u"Zelnor图文编辑软件"));
            // Showing it anyway opens and writes nothing.
            form.show();
            QCoreApplication::processEvents();
            EXPECT_TRUE(form.Screens().IsEmpty());
        }
        EXPECT_EQ(ReadBytes(installation.ProjectFile()), before);
        // The project folder holds only the file written above.
        EXPECT_EQ(installation.ProjectFiles(), QStringList{QStringLiteral("Dorvessa.pvz")});
    }
}

// On a first start, the window must build one default screen with no message and write it to the
// default project file. It must also store that file as the last project and show it in the
// caption.
TEST(TMainFormStartup, FirstStartWritesTheDefaultProject)
{
    struct Case
    {
        int maxWidth;
        int maxHeight;
        QSize expected;
    };
    // The stored size is 1024 x 128 held within the model's maximum. 4096 x 1024 leaves 1024 x
    // 128, while 512 x 64 lowers it to 512 x 64.
    const Case cases[] = {
        {4096, 1024, QSize(1024, 128)},
        // Record 0 of the card-model table allows less: the screen is lowered to it.
        {512, 64, QSize(512, 64)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maxWidth);
        Installation installation;
        TCardModelInfo model = RoomyModel(QStringLiteral("MA2"));
        model.MaxWidth = c.maxWidth;
        model.MaxHeight = c.maxHeight;
        installation.SetCardModels({model});
        FakeMessageBoxService boxes;
        ProgramServices services(2052);
        TMainForm form(services, QuietOptions());
        ASSERT_TRUE(form.Created());
        form.show();
        EXPECT_TRUE(boxes.Shown().isEmpty());
        EXPECT_EQ(form.ProjectFileName(), installation.ProjectFile());
        // The default project is written, yet the window counts as unmodified.
        EXPECT_FALSE(form.Modified());
        ASSERT_EQ(form.Screens().Count(), 1);
        EXPECT_EQ(form.CurrentScreen(), form.Screens()[0]);
        EXPECT_EQ(form.Screens()[0]->Settings().ControlCardInfo().Model(), QStringLiteral("MA2"));
        EXPECT_EQ(form.Screens()[0]->Settings().ControlCardInfo().Capacity(), 1024 * 1024);
        // Reading the file back without the window shows what was actually written.
        const auto stored = ScreensOfFile(installation.ProjectFile());
        ASSERT_EQ(stored.size(), 1u);
        EXPECT_EQ(stored[0].first, QStringLiteral(u"显示屏1"));
        EXPECT_EQ(stored[0].second, c.expected);
        // A fresh config handler reads the stored name, so it must have been saved and not only
        // held in memory.
        TSystemConfigHandler config;
        EXPECT_EQ(config.LoadLastProjectFileName(), installation.ProjectFile());
        EXPECT_EQ(form.windowTitle(),
                  QStringLiteral(u"Zelnor图文编辑软件 - 显示屏1 - ") + installation.ProjectFile());
    }
}

TEST(TMainFormStartup, ABrokenLastProjectIsReportedAndNeverSavedOver)
{
    Installation installation;
    const QString broken = installation.ProjectFile(QStringLiteral("broken.pvz"));
    // 4096 copies of a single byte, which do not form a readable project.
    const QByteArray bytes = QByteArray(4096, '\x5A');
    WriteBytes(broken, bytes);
    {
        // This handler finishes writing the setting before the window reads it.
        TSystemConfigHandler config;
        config.SaveLastProjectFileName(broken);
    }
    FakeMessageBoxService boxes;
    FakeFileDialogService files;
    ProgramServices services(2052);
    TMainForm form(services, QuietOptions());
    form.show();
    // The broken file gives one warning at start-up.
    ASSERT_EQ(boxes.Shown().size(), 1);
    EXPECT_EQ(boxes.Last().icon, MessageBoxService::Icon::Warning);
    // The window keeps the file's name and gets the default screen, unsaved.
    EXPECT_EQ(form.ProjectFileName(), broken);
    ASSERT_EQ(form.Screens().Count(), 1);
    EXPECT_FALSE(form.Modified());
    // The broken file's bytes are untouched after the start.
    EXPECT_EQ(ReadBytes(broken), bytes);

    // Saving offers another file; cancelling that writes nothing.
    boxes.Answer(QMessageBox::Yes);
    files.AnswerCancel();
    EXPECT_FALSE(form.ActionSaveProjectExecute());
    EXPECT_EQ(ReadBytes(broken), bytes);
    // Another file takes the project; the broken one stays as it was.
    const QString other = installation.ProjectFile(QStringLiteral("other.pvz"));
    boxes.Answer(QMessageBox::Yes);
    files.Answer(other);
    // With another file chosen, the save succeeds, the window moves to that file, and the new file
    // holds the default screen.
    EXPECT_TRUE(form.ActionSaveProjectExecute());
    EXPECT_EQ(form.ProjectFileName(), other);
    EXPECT_EQ(ScreensOfFile(other).size(), 1u);
    EXPECT_EQ(ReadBytes(broken), bytes);
}

namespace {

// The bytes of a project file holding one screen named `screenName` with a program and two
// text regions, saved by a window of an installation of its own.
QByteArray ProjectBytes(const QString& screenName)
{
    // Each call has its own installation, so the saved file is read back before the installation
    // goes. The window is then destroyed as unmodified.
    Installation installation;
    FakeMessageBoxService boxes;
    ProgramServices services(2052);
    TMainForm form(services, QuietOptions());
    form.show();
    TLedFactory& screen = *form.Screens()[0];
    // The screen name set here is what the start-up tests use to tell the projects apart.
    screen.Settings().SetName(screenName);
    TProgramInfo* program = AddProgram(form, screen, QStringLiteral("program"));
    AddRegion(form, *program, 0, QStringLiteral("a"));
    AddRegion(form, *program, 0, QStringLiteral("b"), 32, 0);
    const QString file = installation.ProjectFile(QStringLiteral("made.pvz"));
    // Saved through the shared handler directly rather than through the window's save command.
    GetProjectHandler().SaveProject(form.Screens(), file);
    form.SetModified(false);
    return ReadBytes(file);
}

QByteArray EmptyProjectBytes()
{
    // A project with no screens; its file still has bytes, which the test asserts.
    Installation installation;
    const QString file = installation.ProjectFile(QStringLiteral("empty.pvz"));
    TLedFactoryList none;
    GetProjectHandler().SaveProject(none, file);
    return ReadBytes(file);
}

// The language menu's index of the shipped file whose name ends so; -1 where none does.
int LanguageIndex(const TLanguageHandler& language, const char* fileEnd)
{
    // The search starts at 1, so index 0 is never returned; a result of -1 fails the callers'
    // ASSERT_GT(..., 0).
    for (int i = 1; i < language.LanguageFiles().size(); ++i) {
        if (language.LanguageFiles()[i].endsWith(QLatin1String(fileEnd)))
            return i;
    }
    return -1;
}

} // namespace

// Each case writes project files and a last-project setting, starts the window, and checks the
// messages, the file opened and the first screen shown. Every file present before the start must
// stay byte for byte the same. Only a start with no default file may add one.
TEST(TMainFormStartup, StartingNeverWritesOverAProjectFileThatIsThere)
{
    // Reference bytes: two real projects told apart by screen name, a block of one repeated byte,
    // and a project with no screens.
    const QByteArray defaultProject = ProjectBytes(QStringLiteral("default"));
    const QByteArray otherProject = ProjectBytes(QStringLiteral("other"));
    const QByteArray broken = QByteArray(2048, '\x5A');
    const QByteArray empty = EmptyProjectBytes();
    ASSERT_FALSE(defaultProject.isEmpty());
    ASSERT_FALSE(empty.isEmpty());
    struct File
    {
        const char* name;
        const QByteArray* bytes;
    };
    struct Case
    {
        const char* name;
        // Stored as the last project; a name starting with "/" is taken as it stands.
        QString lastProject;
        std::vector<File> files;
        int messages;
        // The file the window works on and the screen it shows first.
        const char* openedFile;
        const char16_t* shownScreen;
        // The start-up wrote the default project file (it did not exist).
        bool writesDefault;
    };
    // Example: when other.pvz is missing and the default file is unreadable, two messages come.
    // The window takes the default file's name but shows a fresh default screen, and writes
    // nothing.
    const Case cases[] = {
        {"last project moved away, default holds a project",
         QStringLiteral("other.pvz"),
         {{"Dorvessa.pvz", &defaultProject}},
         1,
         "Dorvessa.pvz",
         u"default",
         false},
        {"last project on a missing drive",
         QStringLiteral("/nowhere/mounted/other.pvz"),
         {{"Dorvessa.pvz", &defaultProject}},
         1,
         "Dorvessa.pvz",
         u"default",
         false},
        {"last project moved away, default unreadable",
         QStringLiteral("other.pvz"),
         {{"Dorvessa.pvz", &broken}},
         2,
         "Dorvessa.pvz",
         u"显示屏1",
         false},
        {"last project moved away, no default",
         QStringLiteral("other.pvz"),
         {},
         1,
         "Dorvessa.pvz",
         u"显示屏1",
         true},
        {"a last project of blanks",
         QStringLiteral("   "),
         {{"Dorvessa.pvz", &defaultProject}},
         0,
         "Dorvessa.pvz",
         u"default",
         false},
        {"last project there",
         QStringLiteral("other.pvz"),
         {{"Dorvessa.pvz", &defaultProject}, {"other.pvz", &otherProject}},
         0,
         "other.pvz",
         u"other",
         false},
        {"last project holds no screen",
         QStringLiteral("empty.pvz"),
         {{"Dorvessa.pvz", &defaultProject}, {"empty.pvz", &empty}},
         0,
         "empty.pvz",
         u"显示屏1",
         false},
        {"last project unreadable",
         QStringLiteral("other.pvz"),
         {{"Dorvessa.pvz", &defaultProject}, {"other.pvz", &broken}},
         1,
         "other.pvz",
         u"显示屏1",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Installation installation;
        for (const File& file : c.files)
            WriteBytes(installation.ProjectFile(QLatin1String(file.name)), *file.bytes);
        // Written through a temporary handler before the window starts, since the window reads the
        // setting while it starts.
        TSystemConfigHandler().SaveLastProjectFileName(c.lastProject);
        FakeMessageBoxService boxes;
        {
            ProgramServices services(2052);
            TMainForm form(services, QuietOptions());
            form.show();
            ASSERT_EQ(boxes.Shown().size(), c.messages);
            // The first message must name the stored file when any message came and the stored
            // name differs from the file opened. An unreadable last project that is still the file
            // opened skips this check.
            if (c.messages > 0 && c.lastProject.trimmed() != QLatin1String(c.openedFile)) {
                EXPECT_TRUE(boxes.Shown()[0].text.contains(QFileInfo(c.lastProject).fileName()))
                    << boxes.Shown()[0].text.toStdString();
            }
            const QString opened = installation.ProjectFile(QLatin1String(c.openedFile));
            EXPECT_EQ(form.ProjectFileName(), opened);
            // The file opened becomes the stored last project, fallbacks included.
            EXPECT_EQ(TSystemConfigHandler().LoadLastProjectFileName(), opened);
            ASSERT_FALSE(form.Screens().IsEmpty());
            EXPECT_EQ(form.CurrentScreen()->Settings().Name(), QString::fromUtf16(c.shownScreen));
            EXPECT_TRUE(form.windowTitle().contains(QString::fromUtf16(c.shownScreen)));
            EXPECT_FALSE(form.Modified());
        }
        // Every file written before the start must read back exactly as written.
        for (const File& file : c.files)
            EXPECT_EQ(ReadBytes(installation.ProjectFile(QLatin1String(file.name))), *file.bytes)
                << file.name;
        QStringList expectedFiles;
        for (const File& file : c.files)
            expectedFiles.append(QLatin1String(file.name));
        // A start with no default file is the only case allowed to add a file, and that file must
        // hold one screen.
        if (c.writesDefault) {
            expectedFiles.append(QStringLiteral("Dorvessa.pvz"));
            ASSERT_EQ(ScreensOfFile(installation.ProjectFile()).size(), 1u);
        }
        expectedFiles.sort();
        QStringList files = installation.ProjectFiles();
        files.sort();
        EXPECT_EQ(files, expectedFiles);
    }
}

// Builds a window with quiet services in a fresh installation and checks it has one default
// screen. The helpers reach the region panel's lists by tag and its flash-border group by object
// name.
class TMainFormWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mServices = QuietServices();
        mForm = std::make_unique<TMainForm>(*mServices, QuietOptions());
        ASSERT_TRUE(mForm->Created());
        mForm->show();
        ASSERT_EQ(mForm->Screens().Count(), 1);
    }
    void TearDown() override
    {
        mForm->SetModified(false);
        mForm.reset();
        mServices.reset();
    }

    TRegionPanel& Panel() { return *mForm->RegionPanel(); }
    // qobject_cast gives null where the control for the tag is not a combo box.
    QComboBox* List(int tag) { return qobject_cast<QComboBox*>(Panel().Control(tag)); }
    QGroupBox* BorderGroup()
    {
        return Panel().findChild<QGroupBox*>(QStringLiteral("GroupBoxFlashBorder"));
    }

    Installation mInstallation;
    FakeMessageBoxService mBoxes;
    FakeFileDialogService mFiles;
    std::unique_ptr<ProgramServices> mServices;
    std::unique_ptr<TMainForm> mForm;
};

TEST_F(TMainFormWindow, SpeedListsHaveTwentySpeedsWithSpeedFiveSelected)
{
    std::vector<QComboBox*> lists = {List(TRegionOptionRules::kSpeed),
                                     List(TRegionOptionRules::kBorderSpeed),
                                     mForm->DynamicBackgroundFrame()->SpeedList()};
    for (QComboBox* list : lists) {
        SCOPED_TRACE(list->objectName().toStdString());
        ASSERT_EQ(list->count(), 20);
        EXPECT_TRUE(list->itemText(0).endsWith(QStringLiteral(u"(最快)")));
        EXPECT_TRUE(list->itemText(19).endsWith(QStringLiteral(u"(最慢)")));
        // Index 4 is the fifth item, speed 5.
        EXPECT_EQ(list->currentIndex(), 4);
    }
    EXPECT_EQ(List(TRegionOptionRules::kDisplayMode)->count(), 51);
    EXPECT_EQ(*Panel().Read().DisplayMode, 2);
    EXPECT_EQ(List(TRegionOptionRules::kBorderOneColorList)->count(), 61);
}

// Each code is posted from a fresh worker thread, and processEvents then lets the window's thread
// show it. The status panel's text and text colour are checked after each post.
TEST_F(TMainFormWindow, StatusCodesPostedFromAWorkerShowTextAndColour)
{
    struct Case
    {
        int code;
        const char16_t* text;
        QColor color;
    };
    const QColor blue(0, 0, 255);
    const QColor red(255, 0, 0);
    // The cases run in order on one window. Code 9 therefore expects code 18's text and colour
    // again, and code 0 expects empty text in black.
    const Case cases[] = {
        {1, u"正在连接控制卡，请稍候...", blue},
        {3, u"通讯测试失败！", red},
        {5, u"操作失败，请检查串口或网络是否正常。", red},
        {7, u"关屏成功！", blue},
        {16, u"参数回读成功。", blue},
        {18, u"连接集群服务器失败。", red},
        // A code outside the table changes nothing.
        {9, u"连接集群服务器失败。", red},
        {0, u"", QColor(0, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        std::unique_ptr<QThread> worker(
            QThread::create([code = c.code] { StatusPoster::Post(code); }));
        worker->start();
        // The 10-second limit makes a stuck worker fail the case instead of hanging the test.
        ASSERT_TRUE(worker->wait(10000));
        QCoreApplication::processEvents();
        EXPECT_EQ(mForm->StatusPanel()->text(), QString::fromUtf16(c.text));
        EXPECT_EQ(mForm->StatusPanel()->palette().color(QPalette::WindowText), c.color);
    }
}

TEST_F(TMainFormWindow, CommandTableHoldsEveryCommandWithItsShortcut)
{
    struct Case
    {
        const char* action;
        const char* shortcut;
    };
    const Case cases[] = {
        {"ActionSaveProject", "Ctrl+S"},
        {"ActionAddProgram", "Ctrl+0"},
        {"ActionAddAmimateBackground", "Ctrl+1"},
        {"ActionAddText", "Ctrl+2"},
        {"ActionAddPicture", "Ctrl+3"},
        {"ActionAddFlashText", "Ctrl+4"},
        {"ActionAddClock", "Ctrl+5"},
        {"ActionAddWatch", "Ctrl+6"},
        {"ActionAddTiming", "Ctrl+7"},
        {"ActionAddTempreture", "Ctrl+8"},
        {"ActionModifyMonitorParams", "F3"},
        {"ActionNetworkSetting", "F4"},
        {"ActionProtocolSetDateTime", "F5"},
        {"ActionProtocolSetLight", "F6"},
        {"ActionProtocolQueryModel", "F7"},
        {"ActionProtocolOnOff", "F8"},
        {"ActionPreview", "F9"},
        {"ActionSend", "F10"},
        {"ActionExportToUsb", "F11"},
        {"ActionNewProject", ""},
        {"ActionColonySend", ""},
        {"ActionBatchSend", ""},
    };
    TMainCommandTable& commands = mForm->Commands();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        QAction* action = commands.Action(QLatin1String(c.action));
        ASSERT_NE(action, nullptr);
        // An empty string builds an empty QKeySequence, so the last three commands must have no
        // shortcut.
        EXPECT_EQ(action->shortcut(), QKeySequence(QLatin1String(c.shortcut)));
    }
    // The temperature entry is in the Insert menu but hidden; the colony send is in no menu.
    EXPECT_FALSE(commands.Action(QStringLiteral("ActionAddTempreture"))->isVisible());
    // An empty list of associated objects means no menu or tool bar holds the action.
    EXPECT_TRUE(commands.Action(QStringLiteral("ActionColonySend"))->associatedObjects().isEmpty());
    // The two entries without an action stand greyed, so nobody takes them for broken; the
    // others of their menus are live.
    for (const char* name : {"mnuModifyCardIp", "mnuViewLog"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(commands.Action(QLatin1String(name))->isEnabled());
    }
    EXPECT_TRUE(commands.Action(QStringLiteral("ActionNetworkSetting"))->isEnabled());
    EXPECT_TRUE(commands.Action(QStringLiteral("ActionBatchSend"))->isEnabled());
    const QList<QAction*> menus = mForm->menuBar()->actions();
    // Seven entries on the menu bar; the last one is the About command itself.
    ASSERT_EQ(menus.size(), 7);
    EXPECT_EQ(menus[0]->text(), QStringLiteral(u"文件(&F)"));
    EXPECT_EQ(menus[6], commands.Action(QStringLiteral("ActionShowDialogAbout")));

    // The tool bar: the Preview button is the command itself, the others run its handler.
    QToolBar* bar = mForm->findChild<QToolBar*>(QStringLiteral("ToolBarMain"));
    ASSERT_NE(bar, nullptr);
    QStringList texts;
    for (QAction* action : bar->actions())
        texts.append(action->isSeparator() ? QStringLiteral("|") : action->text());
    EXPECT_EQ(
        texts.join(QLatin1Char(' ')),
        QStringLiteral(u"节目 动态背景 | 字幕 图文 | 炫动字 时钟 表盘 计时 | 删除 | 校时 亮度 "
                       u"定时开关 | 查屏 | 预览 发送 USB"));
    EXPECT_TRUE(bar->actions().contains(commands.Action(QStringLiteral("ActionPreview"))));
    int runs = 0;
    // The replaced handler counts runs. The tool button's action and the command's own action must
    // each run it, which gives 2.
    commands.SetHandler(TCommandId::ActionSend, [&runs] { ++runs; });
    commands.ToolAction(QStringLiteral("btnSend"))->trigger();
    commands.Action(QStringLiteral("ActionSend"))->trigger();
    EXPECT_EQ(runs, 2);
}

TEST_F(TMainFormWindow, LanguageSwitchTranslatesMenusFramesAndCaption)
{
    const TLanguageHandler& language = TLanguageHandler::Current();
    const int english = LanguageIndex(language, "en.xml");
    const int chinese = LanguageIndex(language, "zh-CN.xml");
    ASSERT_GT(english, 0);
    ASSERT_GT(chinese, 0);
    // The language menu: the automatic entry and one per language, one checked at a time.
    EXPECT_EQ(mForm->LanguageMenu()->actions().size(), language.LanguageNames().size());
    EXPECT_TRUE(mForm->LanguageGroup()->isExclusive());

    // Taken in the starting language, which is Chinese (the check after switching to Chinese
    // expects it back unchanged). The switch to English must change this title.
    const QString frameTitleBefore = mForm->ProgramFrame()->findChild<QGroupBox*>()->title();
    const QString editorTitleBefore = mForm->RtfEditor()->windowTitle();
    mForm->LanguageMenu()->actions().at(english)->trigger();
    // The shared rich-text editor follows too.
    EXPECT_NE(mForm->RtfEditor()->windowTitle(), editorTitleBefore);
    EXPECT_EQ(mForm->menuBar()->actions()[0]->text(), QStringLiteral("&File"));
    EXPECT_EQ(mForm->Commands().Action(QStringLiteral("ActionSaveProject"))->text(),
              QStringLiteral("&Save"));
    EXPECT_EQ(BorderGroup()->title(), QStringLiteral("Flash border"));
    EXPECT_EQ(List(TRegionOptionRules::kDisplayMode)->itemText(3),
              QStringLiteral("Move in right to left"));
    EXPECT_TRUE(
        mForm->windowTitle().startsWith(QStringLiteral("Zelnor Text and Graphics Editor - ")));
    EXPECT_NE(mForm->ProgramFrame()->findChild<QGroupBox*>()->title(), frameTitleBefore);
    EXPECT_TRUE(mForm->LanguageMenu()->actions().at(english)->isChecked());
    // Qt's own dialogs follow: their texts and the default locale they format with.
    EXPECT_EQ(QLocale().name(), QStringLiteral("en_US"));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));

    mForm->LanguageMenu()->actions().at(chinese)->trigger();
    EXPECT_EQ(QLocale().name(), QStringLiteral("zh_CN"));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral(u"取消"));
    EXPECT_EQ(mForm->menuBar()->actions()[0]->text(), QStringLiteral(u"文件(&F)"));
    EXPECT_EQ(BorderGroup()->title(), QStringLiteral(u"动感边框"));
    EXPECT_EQ(mForm->ProgramFrame()->findChild<QGroupBox*>()->title(), frameTitleBefore);
    EXPECT_TRUE(mForm->windowTitle().startsWith(QStringLiteral(u"Zelnor图文编辑软件 - ")));
}

namespace {

bool HasChinese(const QString& text)
{
    // A character from 0x3000 through 0x9FFF counts.
    for (const QChar c : text)
        if (c.unicode() >= 0x3000 && c.unicode() <= 0x9FFF)
            return true;
    return false;
}

// A key shown in place of its text: "Comm.ScanSetName1", "ScanSetName1", "lblRegionX.Caption".
bool LooksLikeKey(const QString& text)
{
    // Two shapes match. The first is dotted words ending in a word or a number, such as
    // lblRegionX.Caption. The second is three or more capitalised words run together with optional
    // digits, such as ScanSetName1. A single word such as Save, or text with spaces, matches
    // neither. The expression is static, so it is built once.
    static const QRegularExpression key(
        QStringLiteral("^(?:[A-Za-z]+\\.)+[A-Za-z0-9]+$|^[A-Z][a-z]+(?:[A-Z][a-z]+){2,}[0-9]*$"));
    return key.match(text).hasMatch();
}

// Every leaf text of a shipped language file.
QSet<QString> LanguageFileTexts(const char* name)
{
    // A file that cannot be opened or parsed yields an empty set.
    QFile file(QStringLiteral(DORVESSA_DATA_DIR "/Languages/") + QString::fromLatin1(name));
    QDomDocument document;
    QSet<QString> texts;
    if (!file.open(QIODevice::ReadOnly) || !document.setContent(file.readAll()))
        return texts;
    // A std::function lets the lambda call itself. Only elements without child elements add their
    // text, trimmed.
    std::function<void(const QDomElement&)> walk = [&](const QDomElement& element) {
        if (element.firstChildElement().isNull())
            texts.insert(element.text().trimmed());
        for (QDomElement child = element.firstChildElement(); !child.isNull();
             child = child.nextSiblingElement())
            walk(child);
    };
    walk(document.documentElement());
    return texts;
}

// Lists of what the screen itself shows, in the words the card draws whatever the window's
// language (clock formats such as "YYYY年MM月DD日" and "Monday"), and the font names.
const QSet<QString>& ScreenContent()
{
    // Object names of lists that hold screen content; ShownTexts leaves their items out.
    static const QSet<QString> names{QStringLiteral("cmbFontName"), QStringLiteral("cmbDateFormat"),
                                     QStringLiteral("cmbWeekFormat"),
                                     QStringLiteral("cmbTimeFormat")};
    return names;
}

struct ShownText
{
    QString where;
    QString text;
};

// The texts the window shows the user in its menus, tool bars and the visible widgets below
// `root`: labels, buttons, group titles, list items, tabs and tool tips. What the user typed or
// named (edits, the tree's nodes, font names) is content, not the program's text.
std::vector<ShownText> ShownTexts(QWidget* root)
{
    std::vector<ShownText> shown;
    // Ampersand mnemonics are removed and blank texts dropped. The owner is recorded as its object
    // name followed by its class, for the failure list.
    const auto add = [&](const QObject* owner, const QString& text) {
        QString plain = text;
        plain.remove(QLatin1Char('&'));
        if (!plain.trimmed().isEmpty())
            shown.push_back({owner->objectName() + QStringLiteral(" (") +
                                 QString::fromLatin1(owner->metaObject()->className()) +
                                 QLatin1Char(')'),
                             plain});
    };
    for (QWidget* widget : root->findChildren<QWidget*>()) {
        // Widgets hidden relative to root are skipped, so only what the current tree node shows is
        // judged.
        if (!widget->isVisibleTo(root))
            continue;
        if (!widget->toolTip().isEmpty())
            add(widget, widget->toolTip());
        if (auto* label = qobject_cast<QLabel*>(widget))
            add(label, label->text());
        else if (auto* button = qobject_cast<QAbstractButton*>(widget))
            add(button, button->text());
        else if (auto* group = qobject_cast<QGroupBox*>(widget))
            add(group, group->title());
        else if (auto* list = qobject_cast<QComboBox*>(widget)) {
            // Editable lists hold what the user types, and the screen-content lists stay in the
            // card's words, so neither is checked.
            if (!list->isEditable() && !ScreenContent().contains(widget->objectName()))
                for (int i = 0; i < list->count(); ++i)
                    add(list, list->itemText(i));
        } else if (auto* tabs = qobject_cast<QTabWidget*>(widget)) {
            for (int i = 0; i < tabs->count(); ++i)
                add(tabs, tabs->tabText(i));
        } else if (auto* bar = qobject_cast<QMenuBar*>(widget)) {
            for (QAction* action : bar->actions()) {
                add(bar, action->text());
                // Each language is named in its own words there.
                if (action->menu() && action->menu()->objectName() != QLatin1String("mnuLanguage"))
                    for (QAction* entry : action->menu()->actions())
                        add(action->menu(), entry->text());
            }
        }
    }
    return shown;
}

// Labels whose text is wider than they are.
QStringList CutLabels(QWidget* root)
{
    QStringList cut;
    for (QLabel* label : root->findChildren<QLabel*>()) {
        // Wrapping, empty and rich-text labels are skipped, because their width is not that of one
        // line of plain text.
        if (!label->isVisibleTo(root) || label->wordWrap() || label->text().isEmpty() ||
            label->textFormat() == Qt::RichText || Qt::mightBeRichText(label->text()))
            continue;
        QString text = label->text();
        text.remove(QLatin1Char('&'));
        // Example: a label 80 pixels wide whose text needs 95 is reported as ending in "80 of 95
        // pixels".
        const int needed = label->fontMetrics().horizontalAdvance(text);
        if (needed > label->contentsRect().width())
            cut << QStringLiteral("%1 \"%2\": %3 of %4 pixels")
                       .arg(label->objectName(), text)
                       .arg(label->contentsRect().width())
                       .arg(needed);
    }
    return cut;
}

} // namespace

TEST_F(TMainFormWindow, EveryPanelSpeaksOnlyTheLanguageChosenAndShowsItsLabelsWhole)
{
    const TLanguageHandler& language = TLanguageHandler::Current();
    const int english = LanguageIndex(language, "en.xml");
    const int chinese = LanguageIndex(language, "zh-CN.xml");
    ASSERT_GT(english, 0);
    ASSERT_GT(chinese, 0);
    // The English texts that are not Chinese ones too (names such as "GPRS" are both).
    QSet<QString> englishOnly = LanguageFileTexts("en.xml") - LanguageFileTexts("zh-CN.xml");
    // Texts shorter than 5 characters and texts in all capitals are dropped, since they may
    // rightly appear in either language.
    for (auto it = englishOnly.begin(); it != englishOnly.end();)
        it = it->size() < 5 || *it == it->toUpper() ? englishOnly.erase(it) : std::next(it);

    mForm->resize(1280, 800);
    TLedFactory& screen = *mForm->Screens()[0];
    TProgramInfo* program = mForm->AddProgram(true);
    ASSERT_NE(program, nullptr);
    // Adds one region of each type from rtText through rtTempreture, so each kind of region panel
    // is visited.
    for (int type = rtText; type <= rtTempreture; ++type)
        mForm->AddRegion(type, true);
    std::vector<QTreeWidgetItem*> nodes{mForm->Tree()->TreeNode(&screen),
                                        mForm->Tree()->TreeNode(program)};
    for (TRegionInfo* region : program->Regions())
        nodes.push_back(mForm->Tree()->TreeNode(region));

    struct Case
    {
        const char* language;
        int index;
        bool english;
    };
    // The second English pass checks that nothing from the Chinese pass stays behind.
    const Case cases[] = {
        {"English", english, true}, {"Chinese", chinese, false}, {"English again", english, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        mForm->LanguageMenu()->actions().at(c.index)->trigger();
        // Selecting each node shows its own panel. Three event passes let the panel lay out before
        // texts and widths are read.
        for (QTreeWidgetItem* node : nodes) {
            SCOPED_TRACE(node->text(0).toStdString());
            mForm->Tree()->setCurrentItem(node);
            for (int i = 0; i < 3; ++i)
                QCoreApplication::processEvents();
            QStringList wrong;
            for (const ShownText& shown : ShownTexts(mForm.get())) {
                // In English any Chinese character is wrong. In Chinese any English-only text
                // contained in a shown text is wrong. A key-like text is wrong in both.
                const bool other =
                    c.english
                        ? HasChinese(shown.text)
                        : std::any_of(englishOnly.begin(), englishOnly.end(),
                                      [&](const QString& t) { return shown.text.contains(t); });
                if (other || LooksLikeKey(shown.text))
                    wrong << shown.where + QStringLiteral(": ") + shown.text;
            }
            wrong.removeDuplicates();
            EXPECT_TRUE(wrong.isEmpty()) << wrong.join(QLatin1Char('\n')).toStdString();
            const QStringList cut = CutLabels(mForm.get());
            EXPECT_TRUE(cut.isEmpty()) << cut.join(QLatin1Char('\n')).toStdString();
        }
    }
}

TEST_F(TMainFormWindow, ClosingAsksOnlyWhenModifiedAndCancelKeepsTheWindow)
{
    // Unmodified, close succeeds with no prompt; the window is then shown again to go on.
    EXPECT_TRUE(mForm->close());
    EXPECT_TRUE(mBoxes.Shown().isEmpty());
    mForm->show();
    mForm->Screens()[0]->Settings().SetWidth(640);
    ASSERT_TRUE(mForm->Modified());
    // The queued Cancel answers the save prompt, so close returns false and both the window and
    // the modified flag stay.
    mBoxes.Answer(QMessageBox::Cancel);
    EXPECT_FALSE(mForm->close());
    EXPECT_TRUE(mForm->isVisible());
    EXPECT_TRUE(mForm->Modified());
    ASSERT_EQ(mBoxes.Shown().size(), 1);
    EXPECT_EQ(mBoxes.Last().text, QStringLiteral(u"工程内容也改变，保存吗？"));
    EXPECT_EQ(mBoxes.Last().defaultButton, QMessageBox::Yes);

    // No closes without saving.
    const QByteArray saved = ReadBytes(mForm->ProjectFileName());
    mBoxes.Answer(QMessageBox::No);
    EXPECT_TRUE(mForm->close());
    EXPECT_EQ(ReadBytes(mForm->ProjectFileName()), saved);
}

TEST_F(TMainFormWindow, AFailingSaveKeepsTheWindowOpenAndTheProjectModified)
{
    mForm->Screens()[0]->Settings().SetWidth(640);
    const QByteArray saved = ReadBytes(mForm->ProjectFileName());
    // The save fails while it writes its new file.
    GetProjectHandler().SetFaultHook([](const char* step) {
        if (qstrcmp(step, "write") == 0)
            throw Exception(QStringLiteral("disk full"));
    });
    mBoxes.Answer(QMessageBox::Yes);
    EXPECT_FALSE(mForm->close());
    GetProjectHandler().SetFaultHook({});
    // The file is unchanged, and two messages came: the save prompt, then a warning.
    EXPECT_EQ(ReadBytes(mForm->ProjectFileName()), saved);
    EXPECT_TRUE(mForm->Modified());
    ASSERT_EQ(mBoxes.Shown().size(), 2);
    EXPECT_EQ(mBoxes.Last().icon, MessageBoxService::Icon::Warning);
}

TEST_F(TMainFormWindow, ScreenLookupsAnswerFromTheTree)
{
    // Used through the IScreenLookup interface. Names that match no screen are left out of
    // GetScreensByNames' result.
    const IScreenLookup& lookup = *mForm;
    EXPECT_EQ(lookup.GetScreenNames(), QStringList{QStringLiteral(u"显示屏1")});
    EXPECT_EQ(lookup.FindScreenByName(QStringLiteral(u"显示屏1")), mForm->Screens()[0]);
    EXPECT_EQ(lookup.GetScreensByNames({QStringLiteral("x"), QStringLiteral(u"显示屏1")}).size(),
              1);
}

// Closes the first modal dialog that shows, noting its class; a timer that looks again until
// one shows, so a dialog that takes a moment to appear is still closed.
class ModalCloser : public QObject
{
public:
    // Polls every 10 ms. At the first modal widget it notes the class name, stops the timer and
    // rejects the widget, which it casts to QDialog.
    ModalCloser()
    {
        connect(&mTimer, &QTimer::timeout, this, [this] {
            if (QWidget* dialog = QApplication::activeModalWidget()) {
                mOpened = QString::fromLatin1(dialog->metaObject()->className());
                mTimer.stop();
                static_cast<QDialog*>(dialog)->reject();
            }
        });
        mTimer.start(10);
    }
    const QString& Opened() const { return mOpened; }

private:
    QTimer mTimer;
    QString mOpened;
};

// Triggering a card command runs its dialog modally. The closer's timer fires inside that dialog's
// event loop, so the dialog closes and Opened names its class.
TEST_F(TMainFormWindow, CardCommandsOpenTheirDialogOnAReadyScreenOnly)
{
    struct Case
    {
        const char* action;
        const char* dialog;
    };
    const Case cases[] = {
        {"ActionProtocolSetDateTime", "TDlgProtocolSetDateTime"},
        {"ActionProtocolSetLight", "TDlgProtocolSetLight"},
        {"ActionProtocolOnOff", "TDlgProtocolOnOff"},
        {"ActionNetworkSetting", "TDlgNetworkSetting"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        ModalCloser closer;
        mForm->Commands().Action(QLatin1String(c.action))->trigger();
        EXPECT_EQ(closer.Opened(), QLatin1String(c.dialog));
    }
    // While the screen is previewed, none opens.
    mForm->CurrentScreen()->SetPreviewing(true);
    ModalCloser closer;
    mForm->Commands().Action(QStringLiteral("ActionProtocolSetDateTime"))->trigger();
    QCoreApplication::processEvents();
    EXPECT_TRUE(closer.Opened().isEmpty());
    // Reset so the screen is no longer previewing when TearDown runs.
    mForm->CurrentScreen()->SetPreviewing(false);
}

TEST_F(TMainFormWindow, TheScreenCanvasIsBlackEvenWithoutPrograms)
{
    mForm->resize(1280, 800);
    QCoreApplication::processEvents();
    QWidget* panel = mForm->Monitor()->PanelProgramMonitor();
    // The monitor panel takes the default screen's size of 1024 x 128, and its centre pixel must
    // be black.
    ASSERT_EQ(panel->size(), QSize(1024, 128));
    const QImage picture = panel->grab().toImage();
    EXPECT_EQ(picture.pixelColor(picture.width() / 2, picture.height() / 2), QColor(Qt::black));
}
