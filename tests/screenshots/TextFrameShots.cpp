// The option frames of text and flash-text regions with real content.
#include "tests/screenshots/ScreenshotRegistry.h"

#include "model/regions/TFlashTextRegionInfo.h"
#include "model/regions/TTextRegionInfo.h"
#include "render/richtext/TEasyOleRichEdit.h"
#include "tests/screenshots/ScreenshotRegions.h"
#include "ui/frames/TFrameOptionFlashText.h"
#include "ui/frames/TFrameOptionText.h"

#include <QTextCursor>

// The region goes to context.Keep, and the frame gets back a plain pointer to it. So the region
// stays owned by the context and is not owned by the frame that this shot returns.
DORVESSA_SCREENSHOT("frames/TFrameOptionText")
{
    auto* region = context.Keep(MakeScreenshotRegion<TTextRegionInfo>(192, 32));
    auto* frame = new TFrameOptionText;
    frame->SetColorMode(1);
    frame->SetRegionInfo(region);
    // One paragraph of Chinese and Latin text, as a caption region holds it.
    TEasyOleRichEdit* edit = frame->Editor();
    // A cursor built on the document starts at its beginning. Both runs below are therefore
    // written in order ahead of anything the editor already held.
    QTextCursor cursor(edit->document());
    QTextCharFormat red;
    red.setForeground(QColor(255, 0, 0));
    red.setFontPointSize(14);
    red.setFontFamilies({QString::fromUtf8("宋体")});
    // Each insertText call carries its own format, so the two runs differ in colour, weight and
    // family while sharing size 14. The trailing space keeps them apart.
    cursor.insertText(QString::fromUtf8("热烈欢迎各位来宾莅临指导 "), red);
    QTextCharFormat green;
    green.setForeground(QColor(0, 160, 0));
    green.setFontPointSize(14);
    green.setFontWeight(QFont::Bold);
    green.setFontFamilies({QStringLiteral("Arial")});
    cursor.insertText(QStringLiteral("Welcome to Dorvessa"), green);
    context.SetSize(QSize(360, 260));
    return frame;
}

DORVESSA_SCREENSHOT("frames/TFrameOptionFlashText")
{
    // The font and text are set on the region itself, before the frame is given the region with
    // SetRegionInfo.
    auto* region = context.Keep(MakeScreenshotRegion<TFlashTextRegionInfo>(160, 32));
    QFont font(QString::fromUtf8("黑体"));
    font.setPointSize(18);
    font.setBold(true);
    region->SetFont(font, 0x00FFFF); // yellow
    region->SetText(QString::fromUtf8("开业大吉 Grand Opening"));
    auto* frame = new TFrameOptionFlashText;
    frame->SetColorMode(1);
    frame->SetRegionInfo(region);
    context.SetSize(QSize(340, 170));
    return frame;
}
