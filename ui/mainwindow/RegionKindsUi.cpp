// The window's row of every region kind.
#include "ui/mainwindow/RegionKindsUi.h"

#include "model/regions/RegionKinds.h"
#include "model/regions/TClockRegionInfo.h"
#include "model/regions/TFlashTextRegionInfo.h"
#include "model/regions/TPictureRegionInfo.h"
#include "model/regions/TTempretureRegionInfo.h"
#include "model/regions/TTextRegionInfo.h"
#include "model/regions/TTimingRegionInfo.h"
#include "model/regions/TWatchRegionInfo.h"
#include "ui/frames/TFrameOptionClock.h"
#include "ui/frames/TFrameOptionFlashText.h"
#include "ui/frames/TFrameOptionPicture.h"
#include "ui/frames/TFrameOptionTempreture.h"
#include "ui/frames/TFrameOptionText.h"
#include "ui/frames/TFrameOptionTiming.h"
#include "ui/frames/TFrameOptionWatch.h"

namespace {

template <class Frame> QWidget* NewFrame()
{
    return new Frame;
}

// The text, flash-text and picture frames load a region with SetRegionInfo, the timer-like
// frames with SetRegion.
template <class Frame, class Region> void ShowIn(QWidget* frame, TRegionInfo* region)
{
    auto* typed = static_cast<Frame*>(frame);
    auto* shown = dynamic_cast<Region*>(region);
    if constexpr (requires { typed->SetRegionInfo(shown); })
        typed->SetRegionInfo(shown);
    else
        typed->SetRegion(shown);
}

// The picture frame takes the colour mode only: its editors keep their own grey setting.
template <class Frame, bool kGrey> void ColorsOf(QWidget* frame, quint8 colorMode, quint8 grayed)
{
    auto* typed = static_cast<Frame*>(frame);
    typed->SetColorMode(colorMode);
    if constexpr (kGrey)
        typed->SetColorGrayed(grayed);
}

using Pictograms::Kind;
using C = TRegionKindUi::Continuous;

} // namespace

namespace RegionKindsUi {

const QList<TRegionKindUi>& All()
{
    static const QList<TRegionKindUi> kinds = {
        {rtText, 4, QColor(30, 120, 150), Kind::Text, TCommandId::ActionAddText, "btnAddText",
         "frmOptionText", &NewFrame<TFrameOptionText>, &ShowIn<TFrameOptionText, TTextRegionInfo>,
         &ColorsOf<TFrameOptionText, true>, true, false, C::Left},
        {rtPicture, 3, QColor(170, 90, 30), Kind::Picture, TCommandId::ActionAddPicture,
         "btnAddPicture", "frmOptionPicture", &NewFrame<TFrameOptionPicture>,
         &ShowIn<TFrameOptionPicture, TPictureRegionInfo>, &ColorsOf<TFrameOptionPicture, false>,
         true, false, C::Top},
        {rtClock, 6, QColor(150, 110, 20), Kind::Clock, TCommandId::ActionAddClock, "btnAddClock",
         "frmOptionClock", &NewFrame<TFrameOptionClock>,
         &ShowIn<TFrameOptionClock, TClockRegionInfo>, &ColorsOf<TFrameOptionClock, true>, false,
         false, C::None},
        {rtWatch, 7, QColor(90, 60, 160), Kind::Watch, TCommandId::ActionAddWatch, "btnAddWatch",
         "frmOptionWatch", &NewFrame<TFrameOptionWatch>,
         &ShowIn<TFrameOptionWatch, TWatchRegionInfo>, &ColorsOf<TFrameOptionWatch, true>, false,
         false, C::None},
        {rtFlashText, 5, QColor(150, 40, 140), Kind::FlashText, TCommandId::ActionAddFlashText,
         "btnAddFlashText", "frmOptionFlashText", &NewFrame<TFrameOptionFlashText>,
         &ShowIn<TFrameOptionFlashText, TFlashTextRegionInfo>,
         &ColorsOf<TFrameOptionFlashText, true>, true, true, C::None},
        {rtTiming, 8, QColor(160, 50, 50), Kind::Timer, TCommandId::ActionAddTiming, "btnAddTiming",
         "frmOptionTiming", &NewFrame<TFrameOptionTiming>,
         &ShowIn<TFrameOptionTiming, TTimingRegionInfo>, &ColorsOf<TFrameOptionTiming, true>, false,
         false, C::None},
        // No tool button adds a temperature region.
        {rtTempreture, 9, QColor(200, 90, 20), Kind::Temperature, TCommandId::ActionAddTempreture,
         nullptr, "frmOptionTempreture", &NewFrame<TFrameOptionTempreture>,
         &ShowIn<TFrameOptionTempreture, TTempretureRegionInfo>,
         &ColorsOf<TFrameOptionTempreture, true>, false, false, C::None},
    };
    return kinds;
}

const TRegionKindUi* Find(int typeCode)
{
    return RegionKinds::FindRow(All(), typeCode);
}

} // namespace RegionKindsUi
