// The option frames of the region kinds, one per kind of the kinds' table (RegionKindsUi), as
// the main window's region panel hosts them: made once, each shown with its own kind's
// regions, all given the shown screen's colours, all letting go of their regions together.
#pragma once

#include <QList>
#include <QMap>
#include <QPointer>
#include <QWidget>

#include <functional>

class TRegionInfo;

class TRegionFrames
{
public:
    // Makes every kind's frame, named after the kind's frame, and hands it to `host` (which
    // takes it into its layout).
    void Create(const std::function<void(QWidget* frame)>& host);
    // Frees every frame.
    void Delete();

    // The frame of a type code; null for a kind without one, and before Create.
    QWidget* Frame(int typeCode) const { return mFrames.value(typeCode); }
    template <class T> T* FrameAs(int typeCode) const { return qobject_cast<T*>(Frame(typeCode)); }
    // Every frame, in type-code order.
    QList<QWidget*> Frames() const;

    // The region's kind's frame takes the region; returns that frame (null for none).
    QWidget* ShowRegion(TRegionInfo* region) const;
    // Every frame lets go of the region it shows (before the regions are freed).
    void Release() const;
    // Every frame takes the screen's colour mode and grey setting.
    void SetColors(quint8 colorMode, quint8 colorGrayed) const;

private:
    QMap<int, QPointer<QWidget>> mFrames;
};
