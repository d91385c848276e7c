// The picture region's option frame with one entry of each common kind.
#include "tests/screenshots/ScreenshotRegistry.h"

#include "model/regions/TPictureRegionInfo.h"
#include "model/regions/TRtfRegion.h"
#include "tests/screenshots/ScreenshotRegions.h"
#include "ui/frames/TFrameOptionPicture.h"

#include <QDir>
#include <QFile>
#include <QImage>

DORVESSA_SCREENSHOT("frames/TFrameOptionPicture")
{
    auto* region = context.Keep(MakeScreenshotRegion<TPictureRegionInfo>(128, 64));
    const QDir folder(context.Folder());
    // The non-ASCII file name is also added to the user texts so that it is let pass in either
    // language.
    const QString rtf = folder.filePath(QString::fromUtf8("欢迎词.rtf"));
    context.AddUserTexts({QStringLiteral(u"欢迎词.rtf")});
    QFile file(rtf);
    // The RTF is written only if the file opens; its path is added as an entry in either case.
    if (file.open(QIODevice::WriteOnly))
        file.write("{\\rtf1\\ansi\\f0\\fs24 Welcome}");
    file.close();
    QImage picture(64, 32, QImage::Format_RGB32);
    picture.fill(QColor(255, 160, 0));
    const QString png = folder.filePath(QStringLiteral("storefront.png"));
    picture.save(png);
    // The same image is saved again as a GIF, with an upper-case extension.
    const QString gif = folder.filePath(QStringLiteral("banner.GIF"));
    picture.save(gif, "GIF");
    // One entry of each kind: RTF, picture, GIF and a system entry that takes a name instead of a
    // file path.
    region->AddRtfRegion(rtfRtf, rtf, false, false);
    region->AddRtfRegion(rtfPicture, png, false, false);
    region->AddRtfRegion(rtfGif, gif, false, false);
    region->AddRtfRegion(rtfSystem, QStringLiteral("Faces_0_3"), false, false);
    auto* frame = new TFrameOptionPicture;
    frame->SetRegionInfo(region);
    // An entry is selected before the frame is returned, so the picture shows a selection.
    frame->SelectEntry(2);
    context.SetSize(QSize(300, 260));
    return frame;
}
