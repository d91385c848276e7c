// The rich-text editor and the picture editor with real content.
#include "tests/screenshots/ScreenshotRegistry.h"

#include "model/regions/TPictureRegionInfo.h"
#include "render/richtext/TEasyOleRichEdit.h"
#include "tests/screenshots/ScreenshotRegions.h"
#include "ui/editors/RichTextFormat.h"
#include "ui/editors/TDlgRtfEditor.h"
#include "ui/editors/TFormPicEdit.h"

#include <QDir>
#include <QLinearGradient>
#include <QPainter>
#include <QTextCursor>

namespace {

// Two lines of Chinese and one of Latin text in the LED colours.
void FillSampleText(TEasyOleRichEdit& edit)
{
    // The editor is cleared first so only the three sample lines are in the document.
    edit.clear();
    QTextCursor cursor(edit.document());
    QTextCharFormat red;
    red.setForeground(QColor(255, 0, 0));
    red.setFontPointSize(16);
    red.setFontFamilies({QString::fromUtf8("宋体")});
    cursor.insertText(QString::fromUtf8("欢迎光临 多维显示屏"), red);
    cursor.insertBlock();
    // Green starts as a copy of red, so it keeps the 宋体 family and only its colour and size
    // change.
    QTextCharFormat green = red;
    green.setForeground(QColor(0, 255, 0));
    green.setFontPointSize(12);
    cursor.insertText(QString::fromUtf8("今日特价：每件八折，先到先得"), green);
    cursor.insertBlock();
    // Yellow starts from an empty format, so it takes only the Arial family, size and weight set
    // here.
    QTextCharFormat yellow;
    yellow.setForeground(QColor(255, 255, 0));
    yellow.setFontPointSize(12);
    yellow.setFontWeight(QFont::Bold);
    yellow.setFontFamilies({QStringLiteral("Arial")});
    cursor.insertText(QStringLiteral("Welcome - open daily 9:00-21:00"), yellow);
    // The cursor goes back to the start so the view opens on the first line.
    edit.moveCursor(QTextCursor::Start);
}

QString SamplePicture(const QString& folder)
{
    // The picture is drawn in code and written into the shot's folder, so the picture editor opens
    // a real file without one being shipped.
    QImage image(240, 120, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, 240, 120);
    sky.setColorAt(0, QColor(30, 60, 200));
    sky.setColorAt(1, QColor(250, 200, 40));
    painter.fillRect(image.rect(), sky);
    painter.setBrush(QColor(240, 240, 240));
    painter.drawEllipse(QPoint(70, 50), 28, 28);
    painter.setBrush(QColor(40, 160, 60));
    painter.drawRect(0, 90, 240, 30);
    painter.end();
    // The file name is fixed, so a second call in the same folder writes over the first.
    const QString file = QDir(folder).filePath(QStringLiteral("sunrise.png"));
    image.save(file);
    return file;
}

} // namespace

DORVESSA_SCREENSHOT("editors/TDlgRtfEditor")
{
    // The region is 240 by 64 and kept by the context for the life of the shot.
    auto* region = context.Keep(MakeScreenshotRegion<TPictureRegionInfo>(240, 64));
    auto* editor = new TDlgRtfEditor;
    editor->SetColorMode(1);
    editor->SetRegion(region);
    FillSampleText(*editor->Editor());
    context.SetSize(QSize(640, 380));
    return editor;
}

DORVESSA_SCREENSHOT("editors/TFormPicEdit")
{
    auto* form = new TFormPicEdit;
    // The picture is 240 by 120 and the region 192 by 64, so fitting by height changes its scale.
    form->OpenForRegion(SamplePicture(context.Folder()), QRect(0, 0, 192, 64), 1);
    form->SetFitMode(PicEditRules::fmHeight);
    return form;
}
