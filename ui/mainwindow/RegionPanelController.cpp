// The property panel: what it shows for the selection and the one handler of its controls.
#include "ui/mainwindow/RegionPanelController.h"

#include "core/language/TLanguageHandler.h"
#include "model/project/ProjectDocument.h"
#include "model/regions/TRegionInfo.h"
#include "ui/frames/TFrameOptionDynamicBackground.h"
#include "ui/frames/TFrameOptionPicture.h"
#include "ui/frames/TFrameOptionProgram.h"
#include "ui/mainwindow/RegionKindsUi.h"
#include "ui/mainwindow/TRegionFrames.h"
#include "ui/mainwindow/TRegionOptionRules.h"
#include "ui/mainwindow/TRegionPanel.h"

#include <QLabel>

namespace {
using Part = TRegionPanel::Part;

// The continuous check box the region's kind shows.
TRegionKindUi::Continuous ContinuousOf(const TRegionInfo& region)
{
    // A type code with no registered kind gets no continuous check box, the same as a kind that
    // names none.
    const TRegionKindUi* kind = RegionKindsUi::Find(region.RegionType());
    return kind ? kind->ContinuousCheck : TRegionKindUi::Continuous::None;
}

// The panel's value of a position or size field.
std::optional<int> TRegionPanel::Values::*GeometryField(int tag)
{
    // Returns a pointer to the panel's member, so ApplyOption can read the typed value and fill
    // the applied one through the same field. Any tag other than kX, kY or kWidth maps to Height.
    // ApplyOption only calls it for the four geometry tags.
    switch (tag) {
    case TRegionOptionRules::kX:
        return &TRegionPanel::Values::X;
    case TRegionOptionRules::kY:
        return &TRegionPanel::Values::Y;
    case TRegionOptionRules::kWidth:
        return &TRegionPanel::Values::Width;
    default:
        return &TRegionPanel::Values::Height;
    }
}

// Only the name, position and size are set here. Every other optional field of the returned values
// stays empty, and callers add the display fields they need before filling the panel.
TRegionPanel::Values BaseValues(const TRegionInfo& region)
{
    TRegionPanel::Values values;
    values.Name = region.Name();
    values.X = region.GetX();
    values.Y = region.GetY();
    values.Width = region.GetWidth();
    values.Height = region.GetHeight();
    return values;
}
} // namespace

// Panel events off for the life of the guard, back to what they were after it.
class RegionPanelController::EventsOff
{
public:
    // The guard keeps the flag's earlier value rather than setting it back to true. Nested guards
    // therefore work: ShowRegionPanel's guard, taken while ShowPropertyPanel's or another caller's
    // guard is active, restores false and not true. The guard holds a reference to the
    // controller's flag, so it must not outlive the controller.
    explicit EventsOff(RegionPanelController& panel)
        : mFlag(panel.mEventsEnabled), mWas(panel.mEventsEnabled)
    {
        mFlag = false;
    }
    ~EventsOff() { mFlag = mWas; }
    EventsOff(const EventsOff&) = delete;
    EventsOff& operator=(const EventsOff&) = delete;

private:
    bool& mFlag;
    bool mWas;
};

// Each lambda captures this, while the document or panel is only the connection's context object.
// The connections are kept so the destructor can cut them, because the document and panel may
// outlive the controller.
RegionPanelController::RegionPanelController(ProjectDocument& document, TRegionPanel& panel,
                                             Frames frames, View view)
    : mDocument(document), mPanel(panel), mFrames(frames), mView(std::move(view))
{
    mSelectionConnection =
        QObject::connect(&document, &ProjectDocument::SelectionChanged, &document,
                         [this](TLedFactory* screen, TProgramInfo* program, TRegionInfo* region) {
                             FollowSelection(screen, program, region);
                         });
    // Screens replaced or emptied with nothing selected yet (a new project before its first
    // screen): the panel shows no screen that went.
    mResetConnection =
        QObject::connect(&document, &ProjectDocument::ScreensReset, &document, [this] {
            // Only the case with nothing selected is handled here. When a screen is still current,
            // the SelectionChanged connection brings the panel up to date.
            if (!mDocument.CurrentScreen())
                FollowSelection(nullptr, nullptr, nullptr);
        });
    mPageConnection = QObject::connect(&document, &ProjectDocument::RegionPageShown, &document,
                                       [this](TRegionInfo* region) { ShowPageInfo(region); });
    mChangeConnection = QObject::connect(&panel, &TRegionPanel::OptionChanged, &panel,
                                         [this](int tag) { OptionChanged(tag); });
}

// Disconnecting stops signals from the document and panel from reaching a destroyed controller
// through the captured this.
RegionPanelController::~RegionPanelController()
{
    QObject::disconnect(mSelectionConnection);
    QObject::disconnect(mResetConnection);
    QObject::disconnect(mPageConnection);
    QObject::disconnect(mChangeConnection);
}

// The first null pointer decides the level. Note that ShowPropertyPanel takes its level from the
// document's current selection, not from these arguments.
void RegionPanelController::FollowSelection(TLedFactory* screen, TProgramInfo* program,
                                            TRegionInfo* region)
{
    if (!screen) {
        // Nothing of a screen that went stays shown, also while a new project's first screen
        // is still being set up.
        ShowScreenInfo();
        mView.ShowScreenInfoBox(true);
        ShowRegionPanel(false, nullptr);
        ShowPageInfo(nullptr);
        return;
    }
    if (!program) {
        ShowPropertyPanel(nullptr);
        ShowScreenInfo();
        ShowPageInfo(nullptr);
        return;
    }
    // A program without a region loads the program into the program frame and the
    // dynamic-background frame. The dynamic-background frame is enabled only when the screen's
    // card model supports dynamic backgrounds.
    if (!region) {
        ShowPropertyPanel(nullptr);
        if (mFrames.Program)
            mFrames.Program->SetProgram(program);
        if (mFrames.DynamicBackground)
            mFrames.DynamicBackground->SetProgram(program);
        ShowFlashBorder(program->FlashBorder());
        if (mFrames.DynamicBackground)
            mFrames.DynamicBackground->setEnabled(screen->CardModel().DynamicBackground);
        ShowPageInfo(nullptr);
        return;
    }
    ShowPropertyPanel(region);
}

void RegionPanelController::ShowOnlyRegionFrame(QWidget* frame)
{
    // The candidates are every region frame plus the program frame. All but the chosen one are
    // hidden, so only one frame is shown at a time. A null frame hides every candidate and
    // collapses the region-frame part.
    QList<QWidget*> frames = mFrames.Regions ? mFrames.Regions->Frames() : QList<QWidget*>();
    frames.append(mFrames.Program);
    for (QWidget* each : frames)
        if (each && each != frame)
            each->hide();
    mShownFrame = frame;
    if (frame) {
        frame->show();
        FitRegionFrame();
        mPanel.ShowPart(Part::RegionFrame, true);
    } else {
        // No frame for the kind yet: its place takes no room.
        mPanel.ShowPart(Part::RegionFrame, false);
    }
}

// Without a shown frame, the panel fits only its height. The bottom area is refitted in both
// cases, because the panel's size may have changed.
void RegionPanelController::FitRegionFrame()
{
    if (mShownFrame)
        mPanel.FitRegionFrame(mShownFrame);
    else
        mPanel.FitHeight();
    mView.FitBottomArea();
}

void RegionPanelController::ShowPropertyPanel(TRegionInfo* region)
{
    // The selection's level; with nothing selected the first screen's.
    int level = mDocument.CurrentRegion() ? 3 : mDocument.CurrentProgram() ? 2 : 1;
    // With no current screen and an empty screen list there is nothing to show. Only the page text
    // is cleared, and the boxes keep whatever they showed before.
    if (!mDocument.CurrentScreen() && mDocument.Screens().IsEmpty()) {
        ShowPageInfo(nullptr);
        return;
    }
    // The level is always 1, 2 or 3, so the default branch is never taken. Level 1 also covers
    // having no selected screen while screens exist.
    switch (level) {
    case 1:
        mView.ShowScreenInfoBox(true);
        mView.ShowPanelBox(false);
        if (mFrames.DynamicBackground)
            mFrames.DynamicBackground->HighlightImage()->hide();
        break;
    case 3: {
        {
            // The inner block ends the guard before ShowRegionPanel is called, and ShowRegionPanel
            // then takes its own guard for its fills.
            EventsOff off(*this);
            mView.ShowPanelBox(true);
            mView.ShowScreenInfoBox(false);
            mPanel.ShowPart(Part::BaseInfo, true);
            mPanel.ShowPart(Part::DisplayInfo, true);
        }
        ShowRegionPanel(true, region);
        break;
    }
    case 2:
        mView.ShowPanelBox(true);
        ShowOnlyRegionFrame(mFrames.Program);
        mView.ShowScreenInfoBox(false);
        mPanel.ShowPart(Part::BaseInfo, false);
        mPanel.ShowPart(Part::DisplayInfo, false);
        mPanel.ShowPart(Part::FlashBorder, true);
        mPanel.ShowPart(Part::DynamicBackground, mFrames.DynamicBackground != nullptr);
        break;
    default:
        break;
    }
    // The groups stand left to right in the panel's layout order; hidden ones take no room.
    mView.FitBottomArea();
    ShowPageInfo(region);
}

void RegionPanelController::ShowRegionPanel(bool show, TRegionInfo* region)
{
    EventsOff off(*this);
    if (show && region) {
        if (mFrames.Program)
            mFrames.Program->hide();
        mPanel.ShowPart(Part::DynamicBackground, false);
        if (mFrames.DynamicBackground)
            mFrames.DynamicBackground->HighlightImage()->hide();

        const TRegionDisplayInfo& display = *region->DisplayInfo();
        TRegionPanel::Values values = BaseValues(*region);
        values.DisplayMode = display.GetModeIndex();
        values.DisplayStyle = display.Style();
        // The panel's speed list is zero-based, while the region's speed starts at 1. For example,
        // region speed 1 shows as index 0, and ApplyOption adds the 1 back.
        values.Speed = display.GetSpeed() - 1;
        values.Delay = display.GetDelay();
        mPanel.Fill(values);
        mPanel.ShowPart(Part::ContinuousLeft, false);
        mPanel.ShowPart(Part::ContinuousTop, false);

        const TRegionKindUi* kind = RegionKindsUi::Find(region->RegionType());
        QWidget* frame = mFrames.Regions ? mFrames.Regions->ShowRegion(region) : nullptr;
        // For a type code with no registered kind, the display group and the mode list both show,
        // and the style list stays hidden.
        const bool displayGroup = !kind || kind->DisplayGroup;
        const bool styleList = kind && kind->StyleList;
        const TRegionKindUi::Continuous continuous = ContinuousOf(*region);
        if (continuous == TRegionKindUi::Continuous::Left) {
            // The visibility is read from the mode the panel was just filled with. The box shows
            // only when that mode is moving left.
            mPanel.ShowPart(Part::ContinuousLeft,
                            mPanel.Read().DisplayMode == TRegionOptionRules::kModeMoveLeft);
            TRegionPanel::Values left;
            left.ContinuousLeft = display.GetContinuousLeft();
            mPanel.Fill(left);
        } else if (continuous == TRegionKindUi::Continuous::Top) {
            SetContinuousTopFor(region);
        }
        mPanel.ShowPart(Part::DisplayInfo, displayGroup);
        mPanel.ShowPart(Part::ModeList, !styleList);
        mPanel.ShowPart(Part::StyleList, styleList);
        ShowOnlyRegionFrame(frame);
        ShowFlashBorder(region->GetFlashBorder());
        mView.ShowPanelBox(show);
        // A picture region the add-picture command made starts a rich-text entry at once.
        if (region->RegionType() == rtPicture && mDocument.TakeStartNewEntry()) {
            if (auto* picture = mFrames.Regions->FrameAs<TFrameOptionPicture>(rtPicture))
                picture->NewRtf();
        }
        return;
    }
    // When show is false or no region is given, only the panel box's visibility changes. The
    // frames and fields keep what they showed.
    mView.ShowPanelBox(show);
}

void RegionPanelController::SetContinuousTopFor(TRegionInfo* region)
{
    const IRegionDisplayEntry* entry = region ? region->CurrentDisplayEntry() : nullptr;
    // Only a display entry of type 0 has a continuous-upward setting. Any other entry type, or no
    // entry at all, hides the box.
    if (entry && entry->EntryType() == 0) {
        mPanel.ShowPart(Part::ContinuousTop,
                        mPanel.Read().DisplayMode == TRegionOptionRules::kModeMoveUp);
        TRegionPanel::Values top;
        top.ContinuousTop = entry->ContinuousTop();
        mPanel.Fill(top);
    } else {
        mPanel.ShowPart(Part::ContinuousTop, false);
    }
}

void RegionPanelController::ShowFlashBorder(TRegionFlashBorder* border)
{
    if (!border)
        return;
    EventsOff off(*this);
    // Style 1 counts as one colour. The style index goes into the list matching the style, and the
    // other list's pattern is set to 0.
    const bool oneColor = border->Style() == 1;
    TRegionPanel::Values values;
    values.BorderOneColor = oneColor;
    values.BorderOneColorPattern = oneColor ? int(border->StyleIndex()) : 0;
    values.BorderFlashColorPattern = oneColor ? 0 : int(border->StyleIndex());
    values.BorderEnabled = border->Enabled();
    values.BorderSpeed = border->Speed() - 1;
    values.BorderDirection = int(border->Direction());
    mPanel.Fill(values);
    SetFlashBorderEnables();
}

void RegionPanelController::SetFlashBorderEnables()
{
    const TRegionPanel::Values values = mPanel.Read();
    mPanel.SetBorderEnables(
        TRegionOptionRules::BorderControls(*values.BorderEnabled, *values.BorderOneColor));
}

// While a guard is active, the panel's own fills reach this handler but are not applied back to
// the model. Applying also needs a current screen.
void RegionPanelController::OptionChanged(int tag)
{
    // The border controls' enabled states depend only on the panel's check boxes, so they are
    // updated even when nothing is applied.
    if (mEventsEnabled && mDocument.CurrentScreen())
        ApplyOption(tag);
    // Whatever the events and the selection, the border controls follow the switch.
    if (TRegionOptionRules::IsBorderTag(tag))
        SetFlashBorderEnables();
}

void RegionPanelController::ApplyOption(int tag)
{
    TRegionInfo* region = mDocument.CurrentRegion();
    TProgramInfo* program = mDocument.CurrentProgram();
    // Border commands act on the selected region's border, or the program's border when only a
    // program is selected. They do nothing when neither exists.
    TRegionFlashBorder* border = region    ? region->GetFlashBorder()
                                 : program ? program->FlashBorder()
                                           : nullptr;
    // Region controls act on a region only.
    if (TRegionOptionRules::NeedsRegion(tag) && !region)
        return;
    const TRegionPanel::Values values = mPanel.Read();
    switch (tag) {
    // ApplyName writes the name the region ended up with into name. The project is marked modified
    // only when ApplyName reports a change. The panel is refilled under the guard so the refill
    // does not come back here as another change.
    case TRegionOptionRules::kName: {
        QString name;
        if (TRegionOptionRules::ApplyName(mDocument, *region, *values.Name, name))
            mDocument.MarkModified();
        EventsOff off(*this);
        TRegionPanel::Values shown;
        shown.Name = name;
        mPanel.Fill(shown);
        break;
    }
    case TRegionOptionRules::kX:
    case TRegionOptionRules::kY:
    case TRegionOptionRules::kWidth:
    case TRegionOptionRules::kHeight: {
        // A size below the field's smallest is a number still being typed ("2" on the way to
        // "256"): the region keeps its size until the number is whole, or until leaving the
        // field brings it up to the smallest. Applied, it would come back as the control's
        // own smallest size and spoil the digits typed next.
        if (mPanel.BelowSmallest(tag))
            break;
        // The value returned by ApplyGeometry, which may differ from the typed one, is written
        // back into the same field under the guard.
        const auto field = GeometryField(tag);
        TRegionPanel::Values shown;
        shown.*field = TRegionOptionRules::ApplyGeometry(*region, tag, *(values.*field));
        EventsOff off(*this);
        mPanel.Fill(shown);
        break;
    }
    case TRegionOptionRules::kDisplayMode: {
        // A new mode re-decides the continuous box's visibility. For the upward box, this happens
        // only when the current entry is of type 0.
        const int mode = *values.DisplayMode;
        region->DisplayInfo()->SetModeIndex(mode);
        const TRegionKindUi::Continuous continuous = ContinuousOf(*region);
        if (continuous == TRegionKindUi::Continuous::Left) {
            mPanel.ShowPart(Part::ContinuousLeft, mode == TRegionOptionRules::kModeMoveLeft);
        } else if (continuous == TRegionKindUi::Continuous::Top) {
            const IRegionDisplayEntry* entry = region->CurrentDisplayEntry();
            if (entry && entry->EntryType() == 0)
                mPanel.ShowPart(Part::ContinuousTop, mode == TRegionOptionRules::kModeMoveUp);
        }
        break;
    }
    case TRegionOptionRules::kDisplayStyle:
        region->DisplayInfo()->SetStyle(*values.DisplayStyle);
        break;
    case TRegionOptionRules::kClearMode:
        region->DisplayInfo()->SetClearMode(*values.ClearMode);
        break;
    case TRegionOptionRules::kSpeed:
        // This reverses the zero-based panel offset: index 0 becomes speed 1. BorderSpeed below
        // follows the same rule.
        region->DisplayInfo()->SetSpeed(*values.Speed + 1);
        break;
    case TRegionOptionRules::kDelay:
        region->DisplayInfo()->SetDelay(*values.Delay);
        break;
    case TRegionOptionRules::kBorderEnabled:
    case TRegionOptionRules::kBorderOneColor:
    case TRegionOptionRules::kBorderOneColorList:
    case TRegionOptionRules::kBorderFlashColor:
    case TRegionOptionRules::kBorderFlashColorList:
        if (border)
            TRegionOptionRules::ApplyBorder(*border, *values.BorderEnabled, *values.BorderOneColor,
                                            *values.BorderOneColorPattern,
                                            *values.BorderFlashColorPattern);
        break;
    case TRegionOptionRules::kBorderSpeed:
        if (border)
            border->SetSpeed(*values.BorderSpeed + 1);
        break;
    case TRegionOptionRules::kBorderDirection:
        if (border)
            border->SetDirection(std::uint32_t(*values.BorderDirection));
        break;
    case TRegionOptionRules::kContinuousLeft:
        region->DisplayInfo()->SetContinuousLeft(*values.ContinuousLeft);
        break;
    case TRegionOptionRules::kContinuousTop:
        region->DisplayInfo()->SetContinuousTop(*values.ContinuousTop);
        break;
    default:
        break;
    }
}

// Only the name and geometry are refilled, under the guard, so a drag on the canvas does not get
// applied back to the region through OptionChanged.
void RegionPanelController::RegionPositionChanged(TRegionInfo* region)
{
    // The panel shows the selected region only.
    if (!region || region != mDocument.CurrentRegion())
        return;
    EventsOff off(*this);
    mPanel.Fill(BaseValues(*region));
}

// A change of picture entry can change the mode, speed, delay and whether the upward box shows.
// The panel takes these values from the region's display info and the new entry.
void RegionPanelController::PictureEntryChanged(TRegionInfo* region)
{
    if (!region || region != mDocument.CurrentRegion())
        return;
    EventsOff off(*this);
    const TRegionDisplayInfo& display = *region->DisplayInfo();
    TRegionPanel::Values values;
    values.DisplayMode = display.GetModeIndex();
    values.Speed = display.GetSpeed() - 1;
    values.Delay = display.GetDelay();
    mPanel.Fill(values);
    SetContinuousTopFor(region);
}

void RegionPanelController::ContentChanged()
{
    // The text frames have written the edit into their region already (which marked the
    // project modified and redrew the region): only the page count can have changed.
    if (TRegionInfo* region = mDocument.CurrentRegion())
        ShowPageInfo(region);
}

// An empty info is shown when the project has no screen. Otherwise, with no current screen, the
// first screen's settings are shown.
void RegionPanelController::ShowScreenInfo()
{
    // With nothing selected the first screen's, as the add commands take it; none while the
    // project has no screen.
    const TLedFactory* screen = mDocument.CurrentScreen();
    if (!screen && !mDocument.Screens().IsEmpty())
        screen = mDocument.Screens()[0];
    ScreenInfo info;
    if (!screen) {
        mView.ShowScreenInfo(info);
        return;
    }
    const TMonitorInfo& settings = screen->Settings();
    info.CardModel = settings.ControlCardInfo().Model();
    info.Width = QString::number(settings.Width());
    info.Height = QString::number(settings.Height());
    info.ColorMode = settings.GetColorModeName();
    info.ConnectMode = TLanguageHandler::Current().GetProtocolTypeName(
        settings.CommunicationParameter().ProtocolType());
    info.ConnectPort = settings.CommunicationParameter().GetPortText();
    mView.ShowScreenInfo(info);
}

void RegionPanelController::ShowPageInfo(TRegionInfo* region)
{
    // The format's two numbers are the current page followed by the page count. No region clears
    // the text.
    mView.ShowPageText(
        region
            ? TLanguageHandler::Current().GetTextFmt(
                  QStringLiteral("TMainForm"), QStringLiteral("Messages.RegionPagesInfo"),
                  QStringLiteral(u"第%d页 / 共%d页"), {region->CurrentPage(), region->PageCount()})
            : QString());
}
