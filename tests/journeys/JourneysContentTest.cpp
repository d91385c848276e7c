// Building content in the real window as a user does: programs and regions added with their
// keys, text typed and formatted in the frames and editors, pictures edited and picked from the
// library, the card model's limits met, and a program's play mode, background and border set.
// Each journey is a few steps with one verdict, read from the model and the canvas.
#include "tests/journeys/ContentJourneySupport.h"

#include "model/project/TProjectHandler.h"
#include "model/regions/TClockRegionInfo.h"
#include "model/regions/TFlashTextRegionInfo.h"
#include "model/regions/TPictureRegionInfo.h"
#include "model/regions/TRegionDisplayInfo.h"
#include "model/regions/TRegionFlashBorder.h"
#include "model/regions/TRtfRegion.h"
#include "model/regions/TTextRegionInfo.h"
#include "model/regions/TTimingRegionInfo.h"
#include "model/regions/TWatchRegionInfo.h"
#include "render/richtext/TEasyOleRichEdit.h"
#include "ui/controls/TFlashBorderComboBox.h"
#include "ui/editors/RichTextFormat.h"
#include "ui/frames/TFrameOptionClock.h"
#include "ui/frames/TFrameOptionFlashText.h"
#include "ui/frames/TFrameOptionPicture.h"
#include "ui/frames/TFrameOptionText.h"
#include "ui/frames/TFrameOptionTiming.h"
#include "ui/frames/TFrameOptionWatch.h"
#include "ui/mainwindow/TRegionPanel.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

using namespace journey;

namespace {

TProgramInfo* ProgramAt(TLedFactory& screen, int index)
{
    return index < screen.Programs().Count() ? screen.Programs().Items(index) : nullptr;
}

TRegionInfo* RegionAt(TProgramInfo* program, int index)
{
    return program && index < program->Regions().Count() ? program->Regions().Items(index)
                                                         : nullptr;
}

// The region's rectangle in LED pixels.
QRect LedRect(const TRegionInfo& region)
{
    return QRect(region.GetX(), region.GetY(), region.GetWidth(), region.GetHeight());
}

} // namespace

// 3. A text region typed in its frame, bold, red and centred, moved in from the right without
// a gap at speed 5 for 3 seconds: the region holds all of it and the canvas shows red text in
// the region's place.
TEST_F(Journey, TextRegionTypedInItsFrameShowsOnTheCanvas)
{
    Press(Qt::Key_0, Qt::ControlModifier);
    Press(Qt::Key_2, Qt::ControlModifier);
    TRegionInfo* region = RegionAt(ProgramAt(Screen(), 0), 0);
    ASSERT_NE(region, nullptr);
    ASSERT_EQ(region->RegionType(), rtText);
    TFrameOptionText* frame = mForm->RegionFrame<TFrameOptionText>(rtText);
    ASSERT_TRUE(frame->isVisible());

    auto* editor = Find<TEasyOleRichEdit>(frame, "edtRegionText");
    ASSERT_NE(editor, nullptr);
    QTest::mouseClick(editor->viewport(), Qt::LeftButton);
    QTest::keyClicks(editor, QStringLiteral("HELLO"));
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    Click(Find<QToolButton>(frame, "ToolButtonBold"));
    Pick(Find<QComboBox>(frame, "cmbFontColor"), QStringLiteral("clRed"));
    Click(Find<QToolButton>(frame, "ToolButtonCenter"));

    TRegionPanel& panel = *mForm->RegionPanel();
    TypeNumber(Find<TEasySpinEdit>(&panel, "edtRegionWidth"), 256);
    TypeNumber(Find<TEasySpinEdit>(&panel, "edtRegionHeight"), 32);
    TypeNumber(Find<TEasySpinEdit>(&panel, "edtRegionX"), 64);
    TypeNumber(Find<TEasySpinEdit>(&panel, "edtRegionY"), 16);
    Pick(Find<QComboBox>(&panel, "cmbDisplayMode"), QStringLiteral(u"从右到左移入"));
    ASSERT_TRUE(Find<QCheckBox>(&panel, "chkContinuousLeft")->isVisible());
    // A new text region moves without a gap already; the user switches it off and on again.
    ASSERT_TRUE(Find<QCheckBox>(&panel, "chkContinuousLeft")->isChecked());
    Click(Find<QCheckBox>(&panel, "chkContinuousLeft"));
    EXPECT_EQ(region->DisplayInfo()->GetEffectCode(), 3);
    Click(Find<QCheckBox>(&panel, "chkContinuousLeft"));
    Pick(Find<QComboBox>(&panel, "cmbSpeed"), QStringLiteral("5"));
    TypeNumber(Find<TEasySpinEdit>(&panel, "edtDisplayDelay"), 3);

    EXPECT_EQ(LedRect(*region), QRect(64, 16, 256, 32));
    const TRegionDisplayInfo& display = *region->DisplayInfo();
    EXPECT_EQ(display.GetModeIndex(), 3);
    EXPECT_TRUE(display.GetContinuousLeft());
    EXPECT_EQ(display.GetEffectCode(), 51);
    EXPECT_EQ(display.GetSpeed(), 5);
    EXPECT_EQ(display.GetDelay(), 3);
    auto* text = dynamic_cast<TTextRegionInfo*>(region);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->RtfInfo()->HorzAlignment(), RichTextFormat::kCenter);
    TEasyOleRichEdit stored;
    stored.SetRTF(text->Rtf());
    EXPECT_EQ(stored.toPlainText(), QStringLiteral("HELLO"));
    stored.selectAll();
    const RichTextFormat::SelectionState format = RichTextFormat::ReadSelection(stored);
    EXPECT_TRUE(format.bold);
    EXPECT_EQ(RichTextFormat::FromWindowsColor(format.color), QColor(Qt::red));
    EXPECT_EQ(format.alignment, RichTextFormat::kCenter);

    const QRect place = OnCanvas(*mForm, LedRect(*region));
    PixelCount red;
    EXPECT_TRUE(WaitFor([&] {
        red = CountPixels(Canvas(*mForm), place, IsRed);
        return red.count > 40;
    })) << red.count;
    EXPECT_TRUE(place.contains(red.bounds)) << red.bounds.x() << "," << red.bounds.width();
    // Centred: the text stands about as far from either side of the region.
    EXPECT_LT(std::abs(red.bounds.center().x() - place.center().x()), place.width() / 8)
        << red.bounds.center().x() << " vs " << place.center().x();
}

// 4. A picture region with three entries: a rich text written in the editor that opens with
// the new region, a PNG turned in the picture editor (the user's own file stays as it was; the
// region takes the turned copy) and a picture of the stock library.
TEST_F(Journey, PictureRegionTakesTextAPictureAndALibraryPicture)
{
    Press(Qt::Key_0, Qt::ControlModifier);
    {
        DialogUser user([](QDialog* dialog) {
            auto* editor = dialog->findChild<TEasyOleRichEdit*>(QStringLiteral("edtRegionText"));
            if (!editor)
                return false;
            QTest::mouseClick(editor->viewport(), Qt::LeftButton);
            QTest::keyClicks(editor, QStringLiteral("PIC"));
            dialog->close();
            return true;
        });
        Press(Qt::Key_3, Qt::ControlModifier);
        EXPECT_EQ(user.Seen(), QStringList{QStringLiteral("TDlgRtfEditor")});
    }
    auto* region = dynamic_cast<TPictureRegionInfo*>(RegionAt(ProgramAt(Screen(), 0), 0));
    ASSERT_NE(region, nullptr);
    TFrameOptionPicture* frame = mForm->RegionFrame<TFrameOptionPicture>(rtPicture);
    ASSERT_TRUE(frame->isVisible());
    ASSERT_EQ(region->Entries().Count(), 1);

    // The user's picture: white on the left, black on the right.
    QImage photo(40, 20, QImage::Format_RGB32);
    photo.fill(Qt::black);
    for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width() / 2; ++x)
            photo.setPixel(x, y, qRgb(255, 255, 255));
    const QString photoFile = mInstallation.Folder().Path() + QStringLiteral("/photo.png");
    ASSERT_TRUE(photo.save(photoFile));
    const QByteArray photoBytes = ReadBytes(photoFile);
    mFiles.Answer(photoFile);
    Click(Find<QToolButton>(frame, "ToolButtonAddPicture"));
    ASSERT_EQ(region->Entries().Count(), 2);

    QListWidget* list = Find<QListWidget>(frame, "ListBoxFiles");
    {
        DialogUser user([](QDialog* dialog) {
            auto* turns = dialog->findChild<QComboBox*>(QStringLiteral("cbbReverse"));
            if (!turns)
                return false;
            Pick(turns, QStringLiteral(u"右旋90度"));
            Click(dialog->findChild<QPushButton*>(QStringLiteral("btnSave")));
            dialog->close();
            return true;
        });
        mForm->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(mForm.get()));
        ClickLine(list, 1, true);
        EXPECT_EQ(user.Seen(), QStringList{QStringLiteral("TFormPicEdit")});
    }

    QMenu* library = Find<QMenu>(frame, "mnuAddSystem");
    ASSERT_NE(library, nullptr);
    {
        DialogUser user([](QDialog* dialog) {
            auto* pictures = dialog->findChild<QListWidget*>(QStringLiteral("ListViewResources"));
            if (!pictures || pictures->count() == 0)
                return false;
            ClickLine(pictures, 0);
            Click(dialog->findChild<QPushButton*>(QStringLiteral("btnOK")));
            return true;
        });
        library->actions().first()->trigger();
        EXPECT_EQ(user.Seen(), QStringList{QStringLiteral("TDlgSystemResources")});
    }

    ASSERT_EQ(region->Entries().Count(), 3);
    EXPECT_EQ(list->count(), 3);
    const TRtfRegion& text = *region->Entries()[0];
    EXPECT_EQ(text.GetRtfType(), rtfRtf);
    EXPECT_TRUE(ProjectPaths::IsInsideProject(text.GetFullFileName()))
        << text.GetFullFileName().toStdString();
    EXPECT_TRUE(ReadBytes(text.GetFullFileName()).contains("PIC"));

    const TRtfRegion& picture = *region->Entries()[1];
    EXPECT_EQ(picture.GetRtfType(), rtfPicture);
    EXPECT_EQ(ReadBytes(photoFile), photoBytes);
    EXPECT_NE(picture.GetFullFileName(), photoFile);
    EXPECT_TRUE(ProjectPaths::IsInsideProject(picture.GetFullFileName()));
    // Turned a quarter to the right, the white half lies on top, red on a single-colour screen.
    const QImage turned(picture.GetFullFileName());
    ASSERT_FALSE(turned.isNull());
    EXPECT_TRUE(IsRed(turned.pixel(turned.width() / 4, turned.height() / 4)));
    EXPECT_FALSE(IsRed(turned.pixel(turned.width() / 4, turned.height() * 3 / 4)));

    const TRtfRegion& stock = *region->Entries()[2];
    EXPECT_EQ(stock.GetRtfType(), rtfSystem);
    EXPECT_TRUE(stock.FileName().endsWith(QStringLiteral("_0_0")))
        << stock.FileName().toStdString();
    // The library picture, the current entry, shows in the region's place on the canvas.
    EXPECT_EQ(region->CurrentIndex(), 2);
    const QRect place = OnCanvas(*mForm, LedRect(*region));
    int lit = 0;
    EXPECT_TRUE(WaitFor([&] {
        return (lit = CountPixels(Canvas(*mForm), place, IsLit).count) > 100;
    })) << lit;
}

// 5. A clock on two lines, a watch with a fixed text, a count-down to a later day and a flash
// text, each set in its frame; then regions added up to the card model's limits: the kind's
// limit and the program's each refuse the next region with their warning and add nothing.
TEST_F(Journey, TimeRegionsAndFlashTextUpToTheCardModelsLimits)
{
    Press(Qt::Key_0, Qt::ControlModifier);
    TProgramInfo* program = ProgramAt(Screen(), 0);
    ASSERT_NE(program, nullptr);
    const auto last = [&] { return RegionAt(program, program->Regions().Count() - 1); };

    Press(Qt::Key_5, Qt::ControlModifier);
    auto* clock = dynamic_cast<TClockRegionInfo*>(last());
    ASSERT_NE(clock, nullptr);
    ASSERT_TRUE(mForm->RegionFrame<TFrameOptionClock>(rtClock)->isVisible());
    Click(Find<QRadioButton>(mForm->RegionFrame<TFrameOptionClock>(rtClock), "optMultiLine"));

    Press(Qt::Key_6, Qt::ControlModifier);
    auto* watch = dynamic_cast<TWatchRegionInfo*>(last());
    ASSERT_NE(watch, nullptr);
    ASSERT_TRUE(mForm->RegionFrame<TFrameOptionWatch>(rtWatch)->isVisible());
    Click(Find<QCheckBox>(mForm->RegionFrame<TFrameOptionWatch>(rtWatch), "chkEnabledText"));
    TypeInto(Find<QLineEdit>(mForm->RegionFrame<TFrameOptionWatch>(rtWatch), "edtText"),
             QStringLiteral("CITY"));

    Press(Qt::Key_7, Qt::ControlModifier);
    auto* timing = dynamic_cast<TTimingRegionInfo*>(last());
    ASSERT_NE(timing, nullptr);
    ASSERT_TRUE(mForm->RegionFrame<TFrameOptionTiming>(rtTiming)->isVisible());
    Click(Find<QRadioButton>(mForm->RegionFrame<TFrameOptionTiming>(rtTiming), "optCountUp"));
    Click(Find<QRadioButton>(mForm->RegionFrame<TFrameOptionTiming>(rtTiming), "optCountDown"));
    auto* target = Find<QDateEdit>(mForm->RegionFrame<TFrameOptionTiming>(rtTiming), "DestDate");
    ASSERT_NE(target, nullptr);
    const QDate before = target->date();
    target->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(target, Qt::Key_Up);
    QTest::keyClick(target, Qt::Key_Up);
    ASSERT_GT(target->date(), before);

    Press(Qt::Key_4, Qt::ControlModifier);
    auto* flash = dynamic_cast<TFlashTextRegionInfo*>(last());
    ASSERT_NE(flash, nullptr);
    ASSERT_TRUE(mForm->RegionFrame<TFrameOptionFlashText>(rtFlashText)->isVisible());
    TypeInto(
        Find<QLineEdit>(mForm->RegionFrame<TFrameOptionFlashText>(rtFlashText), "edtFlashText"),
        QStringLiteral("FLASH"));
    Pick(Find<QComboBox>(mForm->RegionPanel(), "cmbDisplayStyle"), QStringLiteral(u"弹簧"));

    EXPECT_TRUE(clock->MultiLine());
    EXPECT_TRUE(watch->EnabledText());
    EXPECT_EQ(watch->Text(), QStringLiteral("CITY"));
    EXPECT_EQ(timing->Mode(), 0);
    EXPECT_EQ(timing->DestDateTime().date(), target->date());
    EXPECT_EQ(flash->Text(), QStringLiteral("FLASH"));
    EXPECT_EQ(flash->DisplayInfo()->Style(), 5);

    // The shipped card model of the screen sets the limits.
    const TCardModelInfo model = Screen().CardModel();
    const auto count = [&](int type) {
        int n = 0;
        for (TRegionInfo* region : program->Regions())
            n += region->RegionType() == type ? 1 : 0;
        return n;
    };
    const struct
    {
        Qt::Key key;
        int type;
        int max;
    } kinds[] = {{Qt::Key_5, rtClock, model.MaxClock},
                 {Qt::Key_6, rtWatch, model.MaxWatch},
                 {Qt::Key_7, rtTiming, model.MaxTiming},
                 {Qt::Key_4, rtFlashText, model.MaxFlashText}};
    int kindsMax = 0;
    for (const auto& kind : kinds)
        kindsMax += kind.max;
    ASSERT_LT(kindsMax, int(model.MaxRegions));
    ASSERT_LE(int(model.MaxRegions) - kindsMax, int(model.MaxText));
    ASSERT_TRUE(mBoxes.Shown().isEmpty());
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.type);
        while (count(kind.type) < kind.max)
            Press(kind.key, Qt::ControlModifier);
    }
    const int full = program->Regions().Count();
    Press(Qt::Key_5, Qt::ControlModifier);
    EXPECT_EQ(program->Regions().Count(), full);
    ASSERT_EQ(mBoxes.Shown().size(), 1);
    EXPECT_EQ(mBoxes.Last().text, QStringLiteral(u"该区域最大支持%1个！").arg(model.MaxClock));

    while (program->Regions().Count() < int(model.MaxRegions))
        Press(Qt::Key_2, Qt::ControlModifier);
    Press(Qt::Key_2, Qt::ControlModifier);
    EXPECT_EQ(program->Regions().Count(), int(model.MaxRegions));
    EXPECT_EQ(mForm->Tree()->TreeNode(program)->childCount(), int(model.MaxRegions));
    ASSERT_EQ(mBoxes.Shown().size(), 2);
    EXPECT_EQ(mBoxes.Last().text, QStringLiteral(u"最大支持%1个区域！").arg(model.MaxRegions));
    EXPECT_EQ(mBoxes.Last().icon, MessageBoxService::Icon::Warning);
}

// 6. A program set in its panel: played in a time window on the working days only, with a
// snowflake background at speed 5 and a one-colour border turning anticlockwise. The saved project
// holds all of it, and the canvas shows the border along the screen's edges.
TEST_F(Journey, ProgramPlayModeBackgroundAndBorderAreKept)
{
    Press(Qt::Key_0, Qt::ControlModifier);
    TProgramInfo* program = ProgramAt(Screen(), 0);
    ASSERT_NE(program, nullptr);
    ASSERT_EQ(mForm->Tree()->currentItem(), mForm->Tree()->TreeNode(program));
    TFrameOptionProgram* frame = mForm->ProgramFrame();
    ASSERT_TRUE(frame->isVisible());
    const std::uint8_t before = program->PlayWeekDays();
    ASSERT_EQ(before & 0x7F, 0x7F);

    Click(Find<QRadioButton>(frame, "optPlayModeSetTime"));
    Click(Find<QCheckBox>(frame, "chkWeekDaysSunday"));
    Click(Find<QCheckBox>(frame, "chkWeekDaysSaturday"));

    TFrameOptionDynamicBackground* background = mForm->DynamicBackgroundFrame();
    ASSERT_TRUE(background->isVisible());
    Click(Find<QCheckBox>(background, "chkEnabledDynamicBackground"));
    Pick(Find<QComboBox>(background, "cmbDynamicBackgroundStyle"), QStringLiteral(u"雪花"));
    PickIndex(Find<QComboBox>(background, "cmbDynamicBackgroundSpeed"), 4);

    // What the screen's top and bottom edges show before the border (the canvas's outline).
    const QRect screen(0, 0, Screen().Settings().Width(), Screen().Settings().Height());
    const auto edges = [&] {
        const QRect all = OnCanvas(*mForm, screen);
        const QImage canvas = Canvas(*mForm);
        const int band = 4 * mForm->Monitor()->Zoom();
        return CountPixels(canvas, QRect(all.left(), all.top(), all.width(), band), IsLit).count +
               CountPixels(canvas, QRect(all.left(), all.bottom() - band + 1, all.width(), band),
                           IsLit)
                   .count;
    };
    const int outline = edges();
    TRegionPanel& panel = *mForm->RegionPanel();
    ASSERT_TRUE(Find<QGroupBox>(&panel, "GroupBoxFlashBorder")->isVisible());
    Click(Find<QCheckBox>(&panel, "chkFlashBorderEnabled"));
    ASSERT_TRUE(Find<QRadioButton>(&panel, "optFlashBorderOneColor")->isChecked());
    // A border four pixels thick.
    Pick(Find<QComboBox>(&panel, "cmbFlashBorderOneColor"), QStringLiteral("4"));
    PickIndex(Find<QComboBox>(&panel, "cmbFlashBorderSpeed"), 2);
    Pick(Find<QComboBox>(&panel, "cmbFlashBorderDirection"), QStringLiteral(u"逆时针转动"));
    ASSERT_EQ(program->FlashBorder()->GetWidth(), 4);
    int lit = 0;
    EXPECT_TRUE(WaitFor([&] { return (lit = edges()) > outline + screen.width(); }))
        << lit << " against " << outline;

    Press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(mForm->Modified());
    TLedFactoryList saved;
    GetProjectHandler().OpenProject(saved, mForm->ProjectFileName(),
                                    mServices->Config().ScanSets());
    ASSERT_EQ(saved.Count(), 1);
    ASSERT_EQ(saved[0]->Programs().Count(), 1);
    const TProgramInfo& stored = *saved[0]->Programs().Items(0);
    EXPECT_EQ(stored.PlayMode(), 2);
    EXPECT_EQ(stored.GetPlayWeekDays(), 0x3E);
    EXPECT_EQ(stored.PlayWeekDays() & 0x80, before & 0x80);
    EXPECT_TRUE(stored.EnabledDynamicBackground());
    EXPECT_EQ(stored.DynamicBackgroundStyle(), 3);
    EXPECT_EQ(stored.DynamicBackgroundSpeed(), 5);
    const TRegionFlashBorder& border = *stored.FlashBorder();
    EXPECT_TRUE(border.Enabled());
    EXPECT_EQ(border.Style(), 1);
    const auto* patterns = Find<QComboBox>(&panel, "cmbFlashBorderOneColor");
    EXPECT_EQ(border.StyleIndex(), std::uint32_t(patterns->currentIndex()));
    EXPECT_EQ(border.Speed(), 3);
    EXPECT_EQ(border.Direction(), 2u);
}

// A node's rename still open when the window goes: it goes cleanly, and the saved project
// keeps the node's old name.
TEST_F(Journey, EndingWhileANodeIsRenamedKeepsTheSavedName)
{
    Press(Qt::Key_0, Qt::ControlModifier);
    Press(Qt::Key_S, Qt::ControlModifier);
    TProgramInfo* program = ProgramAt(Screen(), 0);
    ASSERT_NE(program, nullptr);
    const QString name = program->Name();
    QTreeWidget* tree = mForm->Tree();
    tree->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(tree, Qt::Key_F2);
    auto* editBox = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editBox, nullptr);
    ASSERT_TRUE(tree->isAncestorOf(editBox));
    QTest::keyClicks(editBox, QStringLiteral("Hall"));

    // The window goes without being closed first, as when the program is ended.
    const QString file = mForm->ProjectFileName();
    Stop();
    TLedFactoryList saved;
    GetProjectHandler().OpenProject(saved, file, {});
    ASSERT_EQ(saved.Count(), 1);
    ASSERT_EQ(saved[0]->Programs().Count(), 1);
    EXPECT_EQ(saved[0]->Programs().Items(0)->Name(), name);
}
