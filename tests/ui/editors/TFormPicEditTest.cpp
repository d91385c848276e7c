// The picture editor: colour reduction by colour count, exact quarter turns and mirrors, the
// crop frame and fit sizes, the threshold input, and saving into a new project file.
#include "ui/editors/TFormPicEdit.h"

#include "core/config/InstallFolders.h"
#include "tests/support/FakeMessageBoxService.h"
#include "tests/ui/editors/EditorTestSupport.h"

#include <QCheckBox>
#include <QImageReader>
#include <QLineEdit>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QImage OnePixel(QRgb colour)
{
    QImage image(1, 1, QImage::Format_RGB32);
    image.setPixel(0, 0, colour);
    return image;
}

// 100 x 50, dark grey with a pure red corner at (0, 0) and a pure green one at (99, 0).
QImage Marked()
{
    QImage image(100, 50, QImage::Format_RGB32);
    image.fill(qRgb(30, 30, 30));
    image.setPixel(0, 0, qRgb(255, 0, 0));
    image.setPixel(99, 0, qRgb(0, 255, 0));
    return image;
}

} // namespace

// Each case feeds one pixel through ReducePicture and reads it back. With the default thresholds,
// (128, 128, 128) turns red but (200, 200, 100) turns black, so a value of 128 passes and 100
// fails.
TEST(PicEditRulesTest, ColourReductionByColourCount)
{
    // The thresholds are three values and then three channel flags. In the cases, {128, 128, 128,
    // true, true, false} leaves blue unchecked.
    struct Case
    {
        int count;
        QRgb in;
        PicEditRules::Thresholds t;
        QRgb out;
    } cases[] = {
        {PicEditRules::ccSingle, qRgb(200, 200, 100), {}, qRgb(0, 0, 0)},
        {PicEditRules::ccSingle, qRgb(200, 200, 200), {}, qRgb(255, 0, 0)},
        {PicEditRules::ccSingle, qRgb(128, 128, 128), {}, qRgb(255, 0, 0)},
        // An unchecked channel demands 255.
        {PicEditRules::ccSingle, qRgb(200, 200, 200), {128, 128, 128, true, true, false},
         qRgb(0, 0, 0)},
        {PicEditRules::ccSingle, qRgb(200, 200, 255), {128, 128, 128, true, true, false},
         qRgb(255, 0, 0)},
        {PicEditRules::ccDual, qRgb(200, 100, 0), {}, qRgb(255, 0, 0)},
        {PicEditRules::ccDual, qRgb(200, 200, 0), {}, qRgb(255, 255, 0)},
        {PicEditRules::ccDual, qRgb(10, 200, 255), {}, qRgb(0, 255, 0)},
        {PicEditRules::ccFull, qRgb(12, 34, 56), {}, qRgb(12, 34, 56)},
    };
    for (const Case& c : cases) {
        // The trace prints the colour count and the input colour in hex, so a failing row can be
        // identified.
        SCOPED_TRACE(::testing::Message() << c.count << " " << std::hex << c.in);
        const QImage out = PicEditRules::ReducePicture(OnePixel(c.in), c.count, c.t);
        EXPECT_EQ(out.pixel(0, 0), c.out);
    }
}

TEST(PicEditRulesTest, QuarterTurnsAndMirrorsAreExact)
{
    const QImage original = Marked();
    QImage turned = PicEditRules::RotatePicture(original, 90);
    // A quarter turn swaps the width and the height.
    ASSERT_EQ(turned.size(), QSize(50, 100));
    // Clockwise: the top-left corner goes to the top-right, the top-right to the bottom-right.
    EXPECT_EQ(turned.pixel(49, 0), qRgb(255, 0, 0));
    EXPECT_EQ(turned.pixel(49, 99), qRgb(0, 255, 0));
    // A turn of 270 and a turn of -90 both move red to the bottom-left, so a negative angle counts
    // as the same clockwise turn.
    EXPECT_EQ(PicEditRules::RotatePicture(original, 270).pixel(0, 99), qRgb(255, 0, 0));
    EXPECT_EQ(PicEditRules::RotatePicture(original, -90).pixel(0, 99), qRgb(255, 0, 0));

    QImage four = original;
    for (int i = 0; i < 4; ++i)
        four = PicEditRules::RotatePicture(four, 90);
    // Four quarter turns are compared after converting back to the original's Format_RGB32. A
    // turn's own pixel format then cannot fail the pixel comparison.
    EXPECT_EQ(four.convertToFormat(QImage::Format_RGB32), original);
    // A full turn of 360 is compared without any conversion.
    EXPECT_EQ(PicEditRules::RotatePicture(original, 360), original);

    // false mirrors left to right, so red moves from (0, 0) to (99, 0). true flips top to bottom,
    // so red moves to (0, 49).
    const QImage leftRight = PicEditRules::MirrorPicture(original, false);
    EXPECT_EQ(leftRight.pixel(99, 0), qRgb(255, 0, 0));
    const QImage upsideDown = PicEditRules::MirrorPicture(original, true);
    EXPECT_EQ(upsideDown.pixel(0, 49), qRgb(255, 0, 0));
}

TEST(PicEditRulesTest, CropFrameAndFitSizes)
{
    // A 400 x 200 region gets a smaller 358 x 98 frame, while a 64 x 32 region keeps its own size.
    EXPECT_EQ(PicEditRules::CropFrameSize(QSize(400, 200)), QSize(358, 98));
    EXPECT_EQ(PicEditRules::CropFrameSize(QSize(64, 32)), QSize(64, 32));
    // Each case sets the frame, the picture's original size and the size expected on screen, with
    // 2 passed as the last argument. fmBoth turns even a 7 x 9 picture into 98 x 48, ignoring its
    // shape. fmOriginal still caps a 200 x 200 picture at 48 x 48.
    struct Case
    {
        int mode;
        QSize frame, original, shown;
    } cases[] = {
        {PicEditRules::fmOriginal, {100, 50}, {200, 200}, {48, 48}},
        {PicEditRules::fmHeight, {100, 50}, {50, 100}, {23, 48}},
        {PicEditRules::fmHeight, {100, 50}, {400, 100}, {98, 48}}, // at most the frame
        {PicEditRules::fmWidth, {100, 50}, {200, 50}, {98, 23}},
        {PicEditRules::fmBoth, {100, 50}, {7, 9}, {98, 48}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        EXPECT_EQ(PicEditRules::FitSize(c.mode, c.frame, c.original, 2), c.shown);
    }
}

TEST(PicEditRulesTest, ThresholdInput)
{
    struct Case
    {
        const char* text;
        const char* shown;
        int value;
        bool apply;
    } cases[] = {{"300", "255", 255, true},
                 {"0", "0", 0, true},
                 {"77", "77", 77, true},
                 {"", "0", 0, false},
                 {"99999999999999999999", "255", 255, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto input = PicEditRules::ReadThreshold(QString::fromLatin1(c.text));
        EXPECT_EQ(input.text, QString::fromLatin1(c.shown));
        EXPECT_EQ(input.apply, c.apply);
        // Empty text shows "0" but sets apply to false, so its value is not checked.
        if (c.apply) {
            EXPECT_EQ(input.value, c.value);
        }
    }
}

class PicEditTest : public InstallationTest
{
protected:
    // The save test reads the caption and text of the last box from here.
    FakeMessageBoxService boxes;
};

TEST_F(PicEditTest, OpensForTheRegionAndRebuildsOnCommands)
{
    TFormPicEdit form;
    // A missing file makes OpenForRegion return false.
    EXPECT_FALSE(form.OpenForRegion(mOutside.File(QStringLiteral("none.png")),
                                    QRect(0, 0, 64, 32), 0));
    const QString file = mOutside.File(QStringLiteral("marked.png"));
    ASSERT_TRUE(Marked().save(file));
    ASSERT_TRUE(form.OpenForRegion(file, QRect(0, 0, 400, 200), 2));
    // The form's frame for a 400 x 200 region matches the one from the rule test.
    EXPECT_EQ(form.CropFrameSize(), QSize(358, 98));
    // Work keeps the picture's own 100 x 50 size rather than the region's.
    EXPECT_EQ(form.Work().size(), QSize(100, 50));
    form.RunCommand(TFormPicEdit::cmdRight90);
    EXPECT_EQ(form.Angle(), 90);
    EXPECT_EQ(form.Work().size(), QSize(50, 100));
    EXPECT_EQ(form.Work().pixel(49, 0), qRgb(255, 0, 0));
    for (int i = 0; i < 3; ++i)
        form.RunCommand(TFormPicEdit::cmdRight90);
    // Each cmdRight90 adds 90 to the angle, so four of them wrap it back to 0. The picture then
    // matches Marked exactly.
    EXPECT_EQ(form.Angle(), 0);
    EXPECT_EQ(form.Work(), Marked());
    form.RunCommand(TFormPicEdit::cmdLeft90);
    // One cmdLeft90 from 0 gives 270, so the angle stays within 0 to 359.
    EXPECT_EQ(form.Angle(), 270);
    EXPECT_TRUE(form.Changed());
}

TEST_F(PicEditTest, ThresholdEditClampsAndMovesItsBar)
{
    TFormPicEdit form;
    const QString file = mOutside.File(QStringLiteral("grey.png"));
    QImage grey(4, 4, QImage::Format_RGB32);
    grey.fill(qRgb(200, 200, 200));
    ASSERT_TRUE(grey.save(file));
    ASSERT_TRUE(form.OpenForRegion(file, QRect(0, 0, 32, 16), 0));
    // Grey 200 on every channel passes the default thresholds, so the output starts red.
    EXPECT_EQ(form.Output().pixel(0, 0), qRgb(255, 0, 0));

    form.show();
    QLineEdit* red = form.ThresholdEdit(0);
    red->setFocus();
    red->selectAll();
    QTest::keyClicks(red, QStringLiteral("3a0-0"));
    EXPECT_EQ(red->text(), QStringLiteral("300")); // only digits reach the edit
    // The typed text is applied only on Return, which clamps 300 to 255 and moves the bar to
    // match.
    QTest::keyClick(red, Qt::Key_Return);
    EXPECT_EQ(red->text(), QStringLiteral("255"));
    EXPECT_EQ(form.ThresholdBar(0)->value(), 255);
    // With red's threshold at 255, the output pixel turns black.
    EXPECT_EQ(form.Output().pixel(0, 0), qRgb(0, 0, 0)); // 200 no longer reaches red's 255

    // Moving the bar rewrites the edit and rebuilds the output without any Return.
    form.ThresholdBar(0)->setValue(100);
    EXPECT_EQ(red->text(), QStringLiteral("100"));
    EXPECT_EQ(form.Output().pixel(0, 0), qRgb(255, 0, 0));
    form.hide();
}

TEST_F(PicEditTest, SavingWritesANewProjectFileAtTheRegionsSizeAndLeavesTheOriginal)
{
    struct Case
    {
        const char* name;
        const char* format;
        const char* savedSuffix;
    } cases[] = {{"photo.png", "PNG", ".png"},
                 {"photo.JPG", "JPEG", ".jpg"},
                 {"photo.bmp", "BMP", ".bmp"},
                 {"photo.tif", "TIFF", ".png"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString original = mOutside.File(QString::fromLatin1(c.name));
        // Formats that Qt cannot write here are skipped.
        if (!Marked().save(original, c.format))
            continue; // no writer for this format here
        // The original's bytes are kept so the test can show Save never touches that file.
        const QByteArray before = Read(original);
        TFormPicEdit form;
        QString announced;
        // The callback receives the path of the saved file, which is then compared with SavedFile.
        form.SetOnChanged([&](const QString& saved) { announced = saved; });
        // The region is 80 x 40 at (10, 5). The saved picture must have the region's size, not the
        // source's 100 x 50.
        ASSERT_TRUE(form.OpenForRegion(original, QRect(10, 5, 80, 40), 1));
        form.SetFitMode(PicEditRules::fmBoth);
        ASSERT_TRUE(form.Save());
        EXPECT_EQ(Read(original), before);
        EXPECT_EQ(announced, form.SavedFile());
        EXPECT_TRUE(announced.startsWith(InstallFolders::ProjectPath()));
        EXPECT_TRUE(announced.endsWith(QString::fromLatin1(c.savedSuffix))) << announced.toStdString();
        QImageReader reader(announced);
        const QImage saved = reader.read();
        ASSERT_FALSE(saved.isNull()) << reader.errorString().toStdString();
        EXPECT_EQ(saved.size(), QSize(80, 40));
        ASSERT_FALSE(boxes.Shown().isEmpty());
        EXPECT_EQ(boxes.Last().text, QString::fromUtf8("保存成功"));
        EXPECT_EQ(boxes.Last().caption, QString::fromUtf8("提示"));
        // A successful save clears Changed.
        EXPECT_FALSE(form.Changed());
    }
}
