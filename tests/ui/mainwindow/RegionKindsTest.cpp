// The region kinds' tables: every type code of the model's table has its region, its content
// builder and file, its window row (tree image, insert command, option frame) and its texts in
// both shipped language files, and no layer knows a kind the model does not. The project tree
// draws one picture per kind, and a kind that is only a row of the program's table of kinds
// gets every piece in every layer and in the window.
#include "ui/mainwindow/RegionKindsUi.h"

#include "content/cardfiles/ACFBinaryFile.h"
#include "content/cardfiles/RegionContentKinds.h"
#include "content/matrices/HyperTextMatrixInfo.h"
#include "core/Exception.h"
#include "model/project/RegionFactory.h"
#include "model/project/TProgramInfo.h"
#include "model/regions/RegionKinds.h"
#include "model/regions/TRegionInfo.h"
#include "tests/support/ShippedLanguage.h"
#include "tests/ui/mainwindow/MainFormTestSupport.h"
#include "ui/RegionKindTable.h"
#include "ui/frames/TFrameOptionClock.h"
#include "ui/frames/TFrameOptionFlashText.h"
#include "ui/frames/TFrameOptionPicture.h"
#include "ui/frames/TFrameOptionTempreture.h"
#include "ui/frames/TFrameOptionText.h"
#include "ui/frames/TFrameOptionTiming.h"
#include "ui/frames/TFrameOptionWatch.h"
#include "ui/mainwindow/TMainCommandTable.h"
#include "ui/mainwindow/TProjectTree.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QToolBar>
#include <QTreeWidgetItem>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

const QString kSection = QStringLiteral("TMainForm");

bool IsToolButtonOf(const char* button, TCommandId command)
{
    for (const TToolButtonInfo& info : TMainCommandTable::ToolButtons())
        if (info.Name && qstrcmp(info.Name, button) == 0)
            return info.Command == command;
    return false;
}

// A kind of the test's own: its region class, and a frame that keeps what it is given.
constexpr int kTestKind = 40;

class TTestKindRegion : public TRegionInfo
{
public:
    TTestKindRegion(std::unique_ptr<IRegionPreview> preview, int maxHeight, int maxWidth,
                    const TRegionBaseInfo* copyFrom)
        : TRegionInfo(kTestKind, std::move(preview), maxHeight, maxWidth, copyFrom)
    {}
    void Redraw() override {}
    void UpdateContent(TEasyOleRichEdit*) override {}
    std::unique_ptr<TRegionInfo> Clone() const override { return nullptr; }
    void SaveTo(int) const override {}
    void LoadFrom(int) override {}
};

class TTestKindFrame : public QWidget
{
public:
    // The panel fits itself to the frame shown.
    QSize sizeHint() const override { return QSize(200, 80); }
    void SetRegionInfo(TTestKindRegion* region) { Shown = region; }
    void SetColorMode(quint8 colorMode) { ColorMode = colorMode; }
    void SetColorGrayed(quint8) {}

    TTestKindRegion* Shown = nullptr;
    quint8 ColorMode = 0;
};

TRegionKindRow TestKindRow()
{
    using namespace RegionKindsUi;
    return {
        .TypeCode = kTestKind,
        .Model = {.NameKey = "Messages.RegionNameTestKind",
                  .NameDefault = u"测试%d",
                  .Create = &RegionKinds::Make<TTestKindRegion>,
                  .MaxOfType = &TCardModelInfo::MaxText,
                  .Enabled = &TCardModelInfo::TextEnabled},
        .Content = {.Matrix = mtText,
                    .MakeResult = &RegionContentKinds::ResultOf<TTestKindRegion>,
                    .MakeContentFile =
                        &RegionContentKinds::FileOf<TeleTextACFBinaryFile, HyperTextMatrixInfo>},
        .Window = {.TreeImage = 20,
                   .Color = QColor(10, 20, 30),
                   .Pictogram = Pictograms::Kind::Text,
                   .InsertCommand = {.Name = "ActionAddTestKind",
                                     .Caption = u"测试",
                                     .Shortcut = "Ctrl+9"},
                   .ToolButton = {.Name = "btnAddTestKind", .Caption = u"测试"},
                   .FrameName = "frmOptionTestKind",
                   .MakeFrame = &NewFrame<TTestKindFrame>,
                   .ShowRegion = &ShowIn<TTestKindFrame, TTestKindRegion>,
                   .SetColors = &ColorsOf<TTestKindFrame, true>,
                   .DisplayGroup = true}};
}

// The test's kind is known for the life of one of these only, so the other tests see the
// program's kinds alone.
class ScopedTestKind
{
public:
    ScopedTestKind() { RegionKindTable::Register(TestKindRow()); }
    ~ScopedTestKind() { RegionKindTable::Unregister(kTestKind); }
    ScopedTestKind(const ScopedTestKind&) = delete;
    ScopedTestKind& operator=(const ScopedTestKind&) = delete;
};

// The option frame of each of the program's kinds, and the region it shows (null when none or
// when the frame is another kind's).
template <class Frame> const void* RegionOf(QWidget* frame)
{
    auto* typed = qobject_cast<Frame*>(frame);
    if (!typed)
        return nullptr;
    if constexpr (requires { typed->RegionInfo(); })
        return typed->RegionInfo();
    else
        return typed->Region();
}

struct FrameOfKind
{
    int typeCode;
    const char* className;
    const void* (*shown)(QWidget* frame);
};
const FrameOfKind kFrames[] = {
    {rtText, "TFrameOptionText", &RegionOf<TFrameOptionText>},
    {rtPicture, "TFrameOptionPicture", &RegionOf<TFrameOptionPicture>},
    {rtClock, "TFrameOptionClock", &RegionOf<TFrameOptionClock>},
    {rtWatch, "TFrameOptionWatch", &RegionOf<TFrameOptionWatch>},
    {rtFlashText, "TFrameOptionFlashText", &RegionOf<TFrameOptionFlashText>},
    {rtTiming, "TFrameOptionTiming", &RegionOf<TFrameOptionTiming>},
    {rtTempreture, "TFrameOptionTempreture", &RegionOf<TFrameOptionTempreture>},
};

} // namespace

TEST(RegionKindsTest, EveryKindHasEveryPiece)
{
    ASSERT_FALSE(RegionKinds::All().isEmpty());
    QSet<int> treeImages;
    for (const TRegionKind& kind : RegionKinds::All()) {
        SCOPED_TRACE(kind.TypeCode);
        EXPECT_EQ(RegionKinds::Find(kind.TypeCode), &kind);

        const std::unique_ptr<TRegionInfo> region =
            RegionFactory::Create(kind.TypeCode, nullptr, 32, 128);
        ASSERT_NE(region, nullptr);
        EXPECT_EQ(region->RegionType(), kind.TypeCode);
        EXPECT_NE(kind.MaxOfType, nullptr);

        // The builder hands the kind's matrix a source read from the region.
        const TRegionContentKind& content = RegionContentKinds::Get(kind.TypeCode);
        ASSERT_NE(content.MakeResult, nullptr);
        ASSERT_NE(content.MakeContentFile, nullptr);
        int sources = 0;
        content.MakeResult(*region, [&](const MatrixSource& source) {
            sources += source.has_value() ? 1 : 0;
            return std::unique_ptr<BinaryMatrixInfo>();
        });
        EXPECT_EQ(sources, 1);

        const TRegionKindUi* shown = RegionKindsUi::Find(kind.TypeCode);
        ASSERT_NE(shown, nullptr);
        // Images 0 to 2 are the screen's, the program's and the plain tile.
        EXPECT_GT(shown->TreeImage, 2);
        EXPECT_FALSE(treeImages.contains(shown->TreeImage)) << "two kinds share a tree image";
        treeImages.insert(shown->TreeImage);
        if (shown->ToolButton.Name) {
            EXPECT_TRUE(IsToolButtonOf(shown->ToolButton.Name, shown->InsertCommand.Id))
                << shown->ToolButton.Name;
        }

        // The frame is the kind's own, named, shows the region given and lets go of it again.
        const std::unique_ptr<QWidget> frame(shown->MakeFrame());
        ASSERT_NE(frame, nullptr);
        EXPECT_NE(QByteArray(shown->FrameName), QByteArray());
        const FrameOfKind* expected = nullptr;
        for (const FrameOfKind& row : kFrames)
            if (row.typeCode == kind.TypeCode)
                expected = &row;
        ASSERT_NE(expected, nullptr) << "no frame expected for this kind";
        EXPECT_STREQ(frame->metaObject()->className(), expected->className);
        shown->SetColors(frame.get(), 3, 0);
        shown->ShowRegion(frame.get(), region.get());
        EXPECT_EQ(expected->shown(frame.get()), region.get());
        shown->ShowRegion(frame.get(), nullptr);
        EXPECT_EQ(expected->shown(frame.get()), nullptr);
    }
}

TEST(RegionKindsTest, NoLayerKnowsAKindTheModelLacks)
{
    for (const TRegionContentKind& content : RegionContentKinds::All())
        EXPECT_NE(RegionKinds::Find(content.TypeCode), nullptr) << content.TypeCode;
    for (const TRegionKindUi& shown : RegionKindsUi::All())
        EXPECT_NE(RegionKinds::Find(shown.TypeCode), nullptr) << shown.TypeCode;
    EXPECT_EQ(RegionContentKinds::All().size(), RegionKinds::All().size());
    EXPECT_EQ(RegionKindsUi::All().size(), RegionKinds::All().size());

    // A code no table knows: no region, no card data, no window row.
    EXPECT_EQ(RegionFactory::Create(7, nullptr, 32, 128), nullptr);
    EXPECT_THROW(RegionContentKinds::Get(7), Exception);
    EXPECT_EQ(RegionKindsUi::Find(7), nullptr);
    EXPECT_EQ(TProjectTree::GetRegionImageIndex(7), -1);
}

TEST(RegionKindsTest, EveryKindsTextsStandInBothLanguageFiles)
{
    for (const int language : {2052, 1033}) {
        SCOPED_TRACE(language);
        ShippedLanguage shipped(language);
        ASSERT_TRUE(shipped.IsActive());
        const QString missing = QStringLiteral("\x01missing");
        auto has = [&](const QString& key) {
            return shipped.Handler().GetText(kSection, key, missing) != missing;
        };
        for (const TRegionKind& kind : RegionKinds::All()) {
            SCOPED_TRACE(kind.TypeCode);
            const TRegionKindUi* shown = RegionKindsUi::Find(kind.TypeCode);
            ASSERT_NE(shown, nullptr);
            EXPECT_TRUE(has(QLatin1String(kind.NameKey))) << kind.NameKey;
            const QString command = TMainCommandTable::Name(shown->InsertCommand.Id);
            EXPECT_TRUE(has(command + QStringLiteral(".Caption"))) << command.toStdString();
            if (shown->ToolButton.Name) {
                EXPECT_TRUE(has(QLatin1String(shown->ToolButton.Name) + QStringLiteral(".Caption")))
                    << shown->ToolButton.Name;
            }
        }
    }
}

// One name for a kind in each language: a new region is named as the menu entry and the tool
// button that make it (the name less its number).
TEST(RegionKindsTest, ANewRegionIsNamedAsTheCommandThatMakesIt)
{
    for (const int language : {2052, 1033}) {
        SCOPED_TRACE(language);
        ShippedLanguage shipped(language);
        ASSERT_TRUE(shipped.IsActive());
        auto text = [&](const QString& key) {
            return shipped.Handler().GetText(kSection, key, QString()).remove(QLatin1Char('&'));
        };
        for (const TRegionKind& kind : RegionKinds::All()) {
            SCOPED_TRACE(kind.TypeCode);
            const TRegionKindUi* shown = RegionKindsUi::Find(kind.TypeCode);
            ASSERT_NE(shown, nullptr);
            const QString name =
                text(QLatin1String(kind.NameKey)).remove(QStringLiteral("%d")).trimmed();
            ASSERT_FALSE(name.isEmpty()) << kind.NameKey;
            EXPECT_EQ(
                text(TMainCommandTable::Name(shown->InsertCommand.Id) + QStringLiteral(".Caption")),
                name);
            if (shown->ToolButton.Name) {
                EXPECT_EQ(text(QLatin1String(shown->ToolButton.Name) + QStringLiteral(".Caption")),
                          name);
            }
        }
    }
}

// A project opens with thousands of region nodes: each kind's picture is drawn once per tree
// and every node of the kind shows that same picture.
TEST(RegionKindsTest, TreeDrawsOnePicturePerKind)
{
    TProjectTree tree;
    TProgramInfo program(nullptr, 32, 128);
    for (int round = 0; round < 2; ++round)
        for (const TRegionKind& kind : RegionKinds::All())
            program.Regions().Add(RegionFactory::Create(kind.TypeCode, nullptr, 32, 128));
    auto* programNode = new QTreeWidgetItem(&tree);
    int counter = 0;
    for (TRegionInfo* region : program.Regions())
        tree.AddRegionNode(programNode, *region, counter);

    const int kinds = int(RegionKinds::All().size());
    ASSERT_EQ(programNode->childCount(), 2 * kinds);
    QSet<qint64> pictures;
    for (int i = 0; i < kinds; ++i) {
        const QIcon first = programNode->child(i)->icon(0);
        const QIcon second = programNode->child(kinds + i)->icon(0);
        ASSERT_FALSE(first.isNull());
        EXPECT_EQ(first.cacheKey(), second.cacheKey());
        pictures.insert(first.cacheKey());
    }
    EXPECT_EQ(pictures.size(), kinds);
}

TEST(RegionKindsTest, AKindThatIsOneRowOfTheTableGetsEveryPiece)
{
    const int programKinds = int(RegionKinds::All().size());
    const int programCommands = int(TMainCommandTable::Commands().size());
    {
        const ScopedTestKind testKind;
        // Registering the whole table again leaves the test's kind and its command as they are.
        RegisterRegionKinds();
        ASSERT_EQ(int(RegionKinds::All().size()), programKinds + 1);

        // The model makes its regions; the card data reads them with its matrix.
        const std::unique_ptr<TRegionInfo> region =
            RegionFactory::Create(kTestKind, nullptr, 32, 128);
        ASSERT_NE(dynamic_cast<TTestKindRegion*>(region.get()), nullptr);
        const TRegionContentKind& content = RegionContentKinds::Get(kTestKind);
        EXPECT_EQ(content.Matrix, mtText);
        const void* read = nullptr;
        content.MakeResult(*region, [&](const MatrixSource& source) {
            read = MatrixSourceAs<TTestKindRegion>(source);
            return std::unique_ptr<BinaryMatrixInfo>();
        });
        EXPECT_EQ(read, region.get());

        // The window: its tree image and its frame.
        const TRegionKindUi* shown = RegionKindsUi::Find(kTestKind);
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(TProjectTree::GetRegionImageIndex(kTestKind), 20);
        TProjectTree tree;
        auto* programNode = new QTreeWidgetItem(&tree);
        int counter = 0;
        tree.AddRegionNode(programNode, *region, counter);
        ASSERT_EQ(programNode->childCount(), 1);
        EXPECT_FALSE(programNode->child(0)->icon(0).isNull());

        // Its insert command is given the first free id, after every command the program names,
        // and stands last in the Insert menu, its button after the other kinds' buttons.
        const TCommandId id = shown->InsertCommand.Id;
        EXPECT_EQ(id, TCommandId::FirstGivenId);
        ASSERT_EQ(int(TMainCommandTable::Commands().size()), programCommands + 1);
        EXPECT_EQ(TMainCommandTable::Name(id), QStringLiteral("ActionAddTestKind"));

        mainformtest::Installation installation;
        TCardModelInfo withText = mainformtest::RoomyModel(QStringLiteral("MA2"));
        TCardModelInfo withoutText = mainformtest::RoomyModel(QStringLiteral("MB1"));
        withoutText.TextEnabled = false;
        installation.SetCardModels({withText, withoutText});
        FakeMessageBoxService boxes;
        FakeFileDialogService files;
        ProgramServices services(2052);
        TMainForm form(services, mainformtest::QuietOptions());
        ASSERT_TRUE(form.Created());
        // The start-up project, one screen, opens when the window is first shown.
        form.show();
        ASSERT_EQ(form.Screens().Count(), 1);
        TMainCommandTable& commands = form.Commands();
        QAction* action = commands.Action(id);
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(commands.Action(QStringLiteral("ActionAddTestKind")), action);
        EXPECT_EQ(action->text(), QStringLiteral(u"测试"));
        EXPECT_EQ(action->shortcut(), QKeySequence(QStringLiteral("Ctrl+9")));
        const QMenu* insert = form.findChild<QMenu*>(QStringLiteral("mnuInsert"));
        ASSERT_NE(insert, nullptr);
        ASSERT_GE(insert->actions().size(), 2);
        EXPECT_EQ(insert->actions().constLast(), action);
        EXPECT_EQ(insert->actions().at(insert->actions().size() - 2),
                  commands.Action(TCommandId::ActionAddTempreture));
        const QList<QAction*> buttons = form.MainToolBar()->actions();
        QAction* button = commands.ToolAction(QStringLiteral("btnAddTestKind"));
        ASSERT_NE(button, nullptr);
        const qsizetype at = buttons.indexOf(button);
        ASSERT_GT(at, 0);
        EXPECT_EQ(buttons.at(at - 1), commands.ToolAction(QStringLiteral("btnAddTiming")));
        EXPECT_FALSE(button->icon().isNull());

        // Its option frame is among the window's.
        auto* frame = form.findChild<TTestKindFrame*>(QStringLiteral("frmOptionTestKind"));
        ASSERT_NE(frame, nullptr);

        // The command has its handler: it adds a region of the kind to the current program,
        // under the kind's default name, and the window's frame shows it.
        ASSERT_TRUE(commands.HasHandler(id));
        ASSERT_TRUE(commands.Run(TCommandId::ActionAddProgram));
        TProgramInfo* program = form.Document().CurrentProgram();
        ASSERT_NE(program, nullptr);
        const int before = program->Regions().Count();
        button->trigger();
        ASSERT_EQ(program->Regions().Count(), before + 1);
        TRegionInfo* added = program->Regions()[before];
        EXPECT_EQ(added->RegionType(), kTestKind);
        EXPECT_EQ(added->Name(), QStringLiteral(u"测试1"));
        EXPECT_EQ(frame->Shown, added);

        // The card model's switch for the kind enables its command.
        for (const bool enabled : {false, true}) {
            SCOPED_TRACE(enabled);
            form.CurrentScreen()->Settings().ControlCardInfo().SetModel(
                enabled ? QStringLiteral("MA2") : QStringLiteral("MB1"));
            form.EnableAddActions();
            EXPECT_EQ(action->isEnabled(), enabled);
        }
        form.SetModified(false);
    }
    // Taken out again: the program's kinds and commands alone.
    EXPECT_EQ(int(RegionKinds::All().size()), programKinds);
    EXPECT_EQ(RegionKindsUi::Find(kTestKind), nullptr);
    EXPECT_THROW(RegionContentKinds::Get(kTestKind), Exception);
    EXPECT_EQ(int(TMainCommandTable::Commands().size()), programCommands);
}
