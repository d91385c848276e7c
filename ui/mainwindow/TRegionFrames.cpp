// The region kinds' option frames, made and driven from the kinds' table.
#include "ui/mainwindow/TRegionFrames.h"

#include "model/regions/TRegionInfo.h"
#include "ui/mainwindow/RegionKindsUi.h"

// Each frame is in the map before the host takes it. The map holds QPointer entries, so a frame
// the host later frees reads as null instead of dangling.
void TRegionFrames::Create(const std::function<void(QWidget* frame)>& host)
{
    for (const TRegionKindUi& kind : RegionKindsUi::All()) {
        QWidget* frame = kind.MakeFrame();
        frame->setObjectName(QLatin1String(kind.FrameName));
        mFrames.insert(kind.TypeCode, frame);
        host(frame);
    }
}

void TRegionFrames::Delete()
{
    // Deleting the null pointer of a frame that was already freed does nothing, so only frames
    // that still exist are freed.
    for (const QPointer<QWidget>& frame : std::as_const(mFrames))
        delete frame.data();
    mFrames.clear();
}

// Frames that were freed are skipped; the map's key order puts the frames in type-code order.
QList<QWidget*> TRegionFrames::Frames() const
{
    QList<QWidget*> frames;
    for (const QPointer<QWidget>& frame : mFrames)
        if (frame)
            frames.append(frame);
    return frames;
}

QWidget* TRegionFrames::ShowRegion(TRegionInfo* region) const
{
    // A null region, or a type with no kind or no frame, gives null and shows nothing.
    const TRegionKindUi* kind = region ? RegionKindsUi::Find(region->RegionType()) : nullptr;
    QWidget* frame = kind ? Frame(kind->TypeCode) : nullptr;
    if (frame)
        kind->ShowRegion(frame, region);
    return frame;
}

void TRegionFrames::Release() const
{
    // Each frame is given a null region, which is how a frame lets go of the region it shows.
    for (const TRegionKindUi& kind : RegionKindsUi::All())
        if (QWidget* frame = Frame(kind.TypeCode))
            kind.ShowRegion(frame, nullptr);
}

void TRegionFrames::SetColors(quint8 colorMode, quint8 colorGrayed) const
{
    for (const TRegionKindUi& kind : RegionKindsUi::All())
        if (QWidget* frame = Frame(kind.TypeCode))
            kind.SetColors(frame, colorMode, colorGrayed);
}
