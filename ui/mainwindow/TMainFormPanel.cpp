// The main window's property panel: the screen information, the program panel and the region
// panel that follow the tree's selection, the one change handler of every panel control, the
// flash-border group, the page label and the card model's limits on adding.
#include "ui/mainwindow/TMainForm.h"

#include "core/language/TLanguageHandler.h"
#include "model/regions/RegionKinds.h"
#include "model/regions/TRegionInfo.h"
#include "platform/dialogs/MessageBoxService.h"
#include "ui/controls/TEasySpinEdit.h"
#include "ui/controls/TFlashBorderComboBox.h"
#include "ui/mainwindow/RegionKindsUi.h"
#include "ui/mainwindow/TMainCommandTable.h"
#include "ui/mainwindow/TMainFormRules.h"
#include "ui/mainwindow/TProjectTree.h"
#include "ui/mainwindow/TRegionOptionRules.h"
#include "ui/mainwindow/TRegionPanel.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QToolBar>
#include <QTreeWidgetItem>

#include <algorithm>

namespace
{
const QString kSection = QStringLiteral("TMainForm");

// Panel events off for the life of the guard, back to what they were after it.
class PanelEventsOff
{
public:
    explicit PanelEventsOff(bool& flag) : mFlag(flag), mWas(flag) { mFlag = false; }
    ~PanelEventsOff() { mFlag = mWas; }
    PanelEventsOff(const PanelEventsOff&) = delete;
    PanelEventsOff& operator=(const PanelEventsOff&) = delete;

private:
    bool& mFlag;
    bool mWas;
};

// The continuous check box the region's kind shows.
TRegionKindUi::Continuous ContinuousOf(const TRegionInfo& region)
{
    const TRegionKindUi* kind = RegionKindsUi::Find(region.RegionType());
    return kind ? kind->ContinuousCheck : TRegionKindUi::Continuous::None;
}
} // namespace

TRegionInfo* TMainForm::SelectedRegion() const
{
    QTreeWidgetItem* node = treeProgramList->currentItem();
    return TProjectTree::GetNodeLevel(node) == 3 ? RegionOfNode(node) : nullptr;
}

void TMainForm::ShowOnlyRegionFrame(QWidget* frame)
{
    QList<QWidget*> frames = mRegionFrames.Frames();
    frames.append(frmOptionProgram.data());
    for (QWidget* each : frames)
        if (each && each != frame)
            each->hide();
    mShownRegionFrame = frame;
    if (frame) {
        frame->show();
        FitRegionFrame();
        PanelRegionParams->PanelRegionInfo->show();
    } else {
        // No frame for the kind yet: its place takes no room.
        PanelRegionParams->PanelRegionInfo->hide();
    }
}

void TMainForm::FitRegionFrame()
{
    // The frame's place is as wide as the frame asks for in the current language. A frame
    // that took its new texts while hidden still holds the sizes of the old ones: each control
    // is asked again.
    if (mShownRegionFrame) {
        for (QWidget* control : mShownRegionFrame->findChildren<QWidget*>())
            control->updateGeometry();
        PanelRegionParams->PanelRegionInfo->setFixedWidth(mShownRegionFrame->sizeHint().width());
    }
    FitBottomArea();
}

void TMainForm::ShowPropertyPanel(TRegionInfo* region)
{
    QTreeWidgetItem* node = treeProgramList->currentItem();
    if (!node)
        node = treeProgramList->topLevelItem(0);
    if (!node) {
        ShowPageInfo(nullptr);
        return;
    }
    TRegionPanel& panel = *PanelRegionParams;
    switch (TProjectTree::GetNodeLevel(node)) {
    case 1:
        PanelMonitorParams->show();
        ScrollBoxRegionParams->hide();
        if (frmOptionDynamicBackground)
            frmOptionDynamicBackground->HighlightImage()->hide();
        break;
    case 3: {
        {
            PanelEventsOff off(mPanelEventsEnabled);
            ScrollBoxRegionParams->show();
            PanelMonitorParams->hide();
            panel.GroupBoxBaseInfo->show();
            panel.GroupBoxDisplayInfo->show();
        }
        ShowRegionPanel(true, region);
        break;
    }
    case 2:
        ScrollBoxRegionParams->show();
        ShowOnlyRegionFrame(frmOptionProgram);
        PanelMonitorParams->hide();
        panel.GroupBoxBaseInfo->hide();
        panel.GroupBoxDisplayInfo->hide();
        panel.GroupBoxFlashBorder->show();
        panel.PanelDynamicBackground->setVisible(!frmOptionDynamicBackground.isNull());
        break;
    default:
        break;
    }
    // The groups stand left to right in the panel's layout order; hidden ones take no room.
    FitBottomArea();
    ShowPageInfo(region);
}

void TMainForm::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    FitBottomArea();
}

void TMainForm::FitBottomArea()
{
    constexpr int kMinCanvasHeight = 200;
    if (!mSplitterBottom || mBottomAreaSizedByUser)
        return;
    const QList<int> sizes = mSplitterBottom->sizes();
    if (sizes.size() != 2)
        return;
    const int total = sizes[0] + sizes[1];
    // The scroll box keeps the size its panel first asked for as its own size hint, so the
    // panel shown is asked itself. The property panel's groups wrap at the box's width.
    int needed = PanelMonitorParams->sizeHint().height();
    if (ScrollBoxRegionParams->isVisible()) {
        const int width = ScrollBoxRegionParams->viewport()->width();
        needed = PanelRegionParams->heightForWidth(width) + 2 * ScrollBoxRegionParams->frameWidth();
        // Only a group wider than the whole box scrolls sideways, with a scroll bar of its own.
        if (PanelRegionParams->minimumSizeHint().width() > width)
            needed += ScrollBoxRegionParams->horizontalScrollBar()->sizeHint().height();
    }
    // The canvas shares the upper pane with its tool bar; the canvas itself keeps 200 px.
    const int aroundCanvas = ScrollBoxMonitor->height() > 0 && sizes[0] >= ScrollBoxMonitor->height()
                                 ? sizes[0] - ScrollBoxMonitor->height()
                                 : ToolBarClient->sizeHint().height();
    const int wanted = std::min(needed, std::max(0, total - kMinCanvasHeight - aroundCanvas));
    if (wanted > 0 && wanted != sizes[1])
        mSplitterBottom->setSizes({total - wanted, wanted});
}

void TMainForm::ShowRegionPanel(bool show, TRegionInfo* region)
{
    PanelEventsOff off(mPanelEventsEnabled);
    TRegionPanel& panel = *PanelRegionParams;
    if (show && region) {
        if (frmOptionProgram)
            frmOptionProgram->hide();
        panel.PanelDynamicBackground->hide();
        if (frmOptionDynamicBackground)
            frmOptionDynamicBackground->HighlightImage()->hide();

        panel.edtRegionName->setText(region->Name());
        panel.edtRegionX->SetValue(region->GetX());
        panel.edtRegionY->SetValue(region->GetY());
        panel.edtRegionWidth->SetValue(region->GetWidth());
        panel.edtRegionHeight->SetValue(region->GetHeight());

        const TRegionDisplayInfo& display = *region->DisplayInfo();
        panel.cmbDisplayMode->setCurrentIndex(display.GetModeIndex());
        panel.cmbDisplayStyle->setCurrentIndex(display.Style());
        panel.cmbSpeed->setCurrentIndex(display.GetSpeed() - 1);
        panel.edtDisplayDelay->SetValue(display.GetDelay());
        panel.chkContinuousLeft->hide();
        panel.chkContinuousTop->hide();

        const TRegionKindUi* kind = RegionKindsUi::Find(region->RegionType());
        QWidget* frame = mRegionFrames.ShowRegion(region);
        const bool displayGroup = !kind || kind->DisplayGroup;
        const bool styleList = kind && kind->StyleList;
        const TRegionKindUi::Continuous continuous = ContinuousOf(*region);
        if (continuous == TRegionKindUi::Continuous::Left) {
            panel.chkContinuousLeft->setVisible(panel.cmbDisplayMode->currentIndex() ==
                                                TRegionOptionRules::kModeMoveLeft);
            panel.chkContinuousLeft->setChecked(display.GetContinuousLeft());
        } else if (continuous == TRegionKindUi::Continuous::Top) {
            SetContinuousTopFor(region);
        }
        panel.GroupBoxDisplayInfo->setVisible(displayGroup);
        panel.lblDisplayMode->setVisible(!styleList);
        panel.cmbDisplayMode->setVisible(!styleList);
        panel.lblDisplayStyle->setVisible(styleList);
        panel.cmbDisplayStyle->setVisible(styleList);
        ShowOnlyRegionFrame(frame);
        ShowFlashBorder(region->GetFlashBorder());
        ScrollBoxRegionParams->setVisible(show);
        // A new picture region starts a rich-text entry at once.
        if (region->RegionType() == rtPicture && mStartNewEntry) {
            mStartNewEntry = false;
            PictureFrame()->NewRtf();
        }
        return;
    }
    ScrollBoxRegionParams->setVisible(show);
}

void TMainForm::SetContinuousTopFor(TRegionInfo* region)
{
    TRegionPanel& panel = *PanelRegionParams;
    const IRegionDisplayEntry* entry = region ? region->CurrentDisplayEntry() : nullptr;
    if (entry && entry->EntryType() == 0) {
        panel.chkContinuousTop->setVisible(panel.cmbDisplayMode->currentIndex() ==
                                           TRegionOptionRules::kModeMoveUp);
        panel.chkContinuousTop->setChecked(entry->ContinuousTop());
    } else {
        panel.chkContinuousTop->hide();
    }
}

void TMainForm::ShowFlashBorder(TRegionFlashBorder* border)
{
    if (!border)
        return;
    PanelEventsOff off(mPanelEventsEnabled);
    TRegionPanel& panel = *PanelRegionParams;
    if (border->Style() == 1) {
        panel.optFlashBorderOneColor->setChecked(true);
        panel.cmbFlashBorderOneColor->setCurrentIndex(int(border->StyleIndex()));
        panel.cmbFlashBorderFlashColor->setCurrentIndex(0);
    } else {
        panel.optFlashBorderFlashColor->setChecked(true);
        panel.cmbFlashBorderOneColor->setCurrentIndex(0);
        panel.cmbFlashBorderFlashColor->setCurrentIndex(int(border->StyleIndex()));
    }
    panel.chkFlashBorderEnabled->setChecked(border->Enabled());
    OnRegionOptionChangeExecute(panel.chkFlashBorderEnabled);
    panel.cmbFlashBorderSpeed->setCurrentIndex(border->Speed() - 1);
    panel.cmbFlashBorderDirection->setCurrentIndex(int(border->Direction()));
    panel.cmbFlashBorderDirection->setToolTip(panel.cmbFlashBorderDirection->currentText());
}

void TMainForm::SetFlashBorderEnables()
{
    TRegionPanel& panel = *PanelRegionParams;
    const TRegionOptionRules::BorderEnables states = TRegionOptionRules::BorderControls(
        panel.chkFlashBorderEnabled->isChecked(), panel.optFlashBorderOneColor->isChecked());
    panel.optFlashBorderOneColor->setEnabled(states.Options);
    panel.optFlashBorderFlashColor->setEnabled(states.Options);
    panel.cmbFlashBorderSpeed->setEnabled(states.Options);
    panel.cmbFlashBorderDirection->setEnabled(states.Options);
    panel.cmbFlashBorderOneColor->setEnabled(states.OneColorList);
    panel.cmbFlashBorderFlashColor->setEnabled(states.FlashColorList);
}

void TMainForm::OnRegionOptionChangeExecute(QObject* sender)
{
    const int tag = TRegionPanel::Tag(sender);
    QTreeWidgetItem* node = treeProgramList->currentItem();
    TRegionPanel& panel = *PanelRegionParams;
    if (mPanelEventsEnabled && node) {
        const int level = TProjectTree::GetNodeLevel(node);
        TRegionInfo* region = level == 3 ? RegionOfNode(node) : nullptr;
        TRegionFlashBorder* border = nullptr;
        if (region)
            border = region->GetFlashBorder();
        else if (level == 2)
            if (TProgramInfo* program = ProgramOfNode(node))
                border = program->FlashBorder();

        if (TRegionOptionRules::NeedsRegion(tag) && !region) {
            // Region controls act on a region node only.
        } else {
            switch (tag) {
            case TRegionOptionRules::kName: {
                QString shown;
                if (TRegionOptionRules::ApplyName(*region, node, panel.edtRegionName->text(), shown)) {
                    ProjectModified();
                    UpdateCaption();
                }
                PanelEventsOff off(mPanelEventsEnabled);
                panel.edtRegionName->setText(shown);
                break;
            }
            case TRegionOptionRules::kX:
            case TRegionOptionRules::kY:
            case TRegionOptionRules::kWidth:
            case TRegionOptionRules::kHeight: {
                auto* edit = static_cast<TEasySpinEdit*>(sender);
                // A size below the field's smallest is a number still being typed ("2" on the
                // way to "256"): the region keeps its size until the number is whole, or until
                // leaving the field brings it up to the smallest. Applied, it would come back
                // as the control's own smallest size and spoil the digits typed next.
                if (edit->Value() < edit->Min())
                    break;
                const int stored = TRegionOptionRules::ApplyGeometry(*region, tag, edit->Value());
                PanelEventsOff off(mPanelEventsEnabled);
                edit->SetValue(stored);
                break;
            }
            case TRegionOptionRules::kDisplayMode: {
                const int mode = panel.cmbDisplayMode->currentIndex();
                region->DisplayInfo()->SetModeIndex(mode);
                const TRegionKindUi::Continuous continuous = ContinuousOf(*region);
                if (continuous == TRegionKindUi::Continuous::Left) {
                    panel.chkContinuousLeft->setVisible(mode == TRegionOptionRules::kModeMoveLeft);
                } else if (continuous == TRegionKindUi::Continuous::Top) {
                    const IRegionDisplayEntry* entry = region->CurrentDisplayEntry();
                    if (entry && entry->EntryType() == 0)
                        panel.chkContinuousTop->setVisible(mode == TRegionOptionRules::kModeMoveUp);
                }
                break;
            }
            case TRegionOptionRules::kDisplayStyle:
                region->DisplayInfo()->SetStyle(panel.cmbDisplayStyle->currentIndex());
                break;
            case TRegionOptionRules::kClearMode:
                region->DisplayInfo()->SetClearMode(panel.cmbClearMode->currentIndex());
                break;
            case TRegionOptionRules::kSpeed:
                region->DisplayInfo()->SetSpeed(panel.cmbSpeed->currentIndex() + 1);
                break;
            case TRegionOptionRules::kDelay:
                region->DisplayInfo()->SetDelay(panel.edtDisplayDelay->Value());
                break;
            case TRegionOptionRules::kBorderEnabled:
            case TRegionOptionRules::kBorderOneColor:
            case TRegionOptionRules::kBorderOneColorList:
            case TRegionOptionRules::kBorderFlashColor:
            case TRegionOptionRules::kBorderFlashColorList:
                if (border)
                    TRegionOptionRules::ApplyBorder(*border, panel.chkFlashBorderEnabled->isChecked(),
                                                    panel.optFlashBorderOneColor->isChecked(),
                                                    panel.cmbFlashBorderOneColor->currentIndex(),
                                                    panel.cmbFlashBorderFlashColor->currentIndex());
                break;
            case TRegionOptionRules::kBorderSpeed:
                if (border)
                    border->SetSpeed(panel.cmbFlashBorderSpeed->currentIndex() + 1);
                break;
            case TRegionOptionRules::kBorderDirection:
                if (border)
                    border->SetDirection(std::uint32_t(panel.cmbFlashBorderDirection->currentIndex()));
                break;
            case TRegionOptionRules::kContinuousLeft:
                region->DisplayInfo()->SetContinuousLeft(panel.chkContinuousLeft->isChecked());
                break;
            case TRegionOptionRules::kContinuousTop:
                region->DisplayInfo()->SetContinuousTop(panel.chkContinuousTop->isChecked());
                break;
            default:
                break;
            }
        }
    }
    if (tag == TRegionOptionRules::kBorderDirection)
        panel.cmbFlashBorderDirection->setToolTip(panel.cmbFlashBorderDirection->currentText());
    // Whatever the events and the selection, the border controls follow the switch.
    if (TRegionOptionRules::IsBorderTag(tag))
        SetFlashBorderEnables();
}

void TMainForm::RegionPositionChanged(TRegionInfo* region)
{
    // The panel shows the selected region only.
    if (!region || region != SelectedRegion())
        return;
    PanelEventsOff off(mPanelEventsEnabled);
    TRegionPanel& panel = *PanelRegionParams;
    panel.edtRegionName->setText(region->Name());
    panel.edtRegionX->SetValue(region->GetX());
    panel.edtRegionY->SetValue(region->GetY());
    panel.edtRegionWidth->SetValue(region->GetWidth());
    panel.edtRegionHeight->SetValue(region->GetHeight());
}

void TMainForm::RegionPagesChanged(TRegionInfo* region)
{
    ShowPageInfo(region);
}

void TMainForm::PictureEntryChanged(TRegionInfo* region)
{
    if (!region || region != SelectedRegion())
        return;
    PanelEventsOff off(mPanelEventsEnabled);
    TRegionPanel& panel = *PanelRegionParams;
    const TRegionDisplayInfo& display = *region->DisplayInfo();
    panel.cmbDisplayMode->setCurrentIndex(display.GetModeIndex());
    panel.cmbSpeed->setCurrentIndex(display.GetSpeed() - 1);
    panel.edtDisplayDelay->SetValue(display.GetDelay());
    SetContinuousTopFor(region);
}

void TMainForm::TextFrameChanged(TEasyOleRichEdit* editor)
{
    // The text frame has written the edit into its region already (which marked the project
    // modified and redrew the region): only the page count can have changed.
    (void)editor;
    if (TRegionInfo* region = SelectedRegion())
        ShowPageInfo(region);
}

void TMainForm::FlashTextFrameChanged(TEasyOleRichEdit* editor)
{
    // The flash-text frame has written the edit into its region already.
    (void)editor;
    if (TRegionInfo* region = SelectedRegion())
        ShowPageInfo(region);
}

void TMainForm::ShowScreenInfo()
{
    if (!CurrentScreen())
        return;
    const TMonitorInfo& settings = CurrentScreen()->Settings();
    const TLanguageHandler& language = TLanguageHandler::Current();
    txtCardModel->setText(settings.ControlCardInfo().Model());
    txtMonitorWidth->setText(QString::number(settings.Width()));
    txtMonitorHeight->setText(QString::number(settings.Height()));
    txtMonitorColorMode->setText(settings.GetColorModeName());
    txtMonitorConnectMode->setText(
        language.GetProtocolTypeName(settings.CommunicationParameter().ProtocolType()));
    txtMonitorConnectPort->setText(settings.CommunicationParameter().GetPortText());
}

void TMainForm::ShowPageInfo(TRegionInfo* region)
{
    if (!region) {
        LabelRegionPageInfos->clear();
        PanelRegionPageInfos->setFixedWidth(0);
        return;
    }
    LabelRegionPageInfos->setText(TLanguageHandler::Current().GetTextFmt(
        kSection, QStringLiteral("Messages.RegionPagesInfo"), QStringLiteral(u"第%d页 / 共%d页"),
        {region->CurrentPage(), region->PageCount()}));
    // The panel's layout keeps the label centred both ways; sizing the label by hand would
    // pin it to the panel's top edge, above the buttons beside it.
    PanelRegionPageInfos->setFixedWidth(LabelRegionPageInfos->sizeHint().width() + 4);
    LabelRegionPageInfos->repaint();
}

void TMainForm::EnableAddActions()
{
    if (!CurrentScreen())
        return;
    const TCardModelInfo model = CurrentScreen()->CardModel();
    mCommands->Action(TCommandId::ActionAddAmimateBackground)->setEnabled(model.DynamicBackground);
    // A kind the card model has no switch for keeps its command as it is.
    for (const TRegionKind& kind : RegionKinds::All())
        if (const TRegionKindUi* shown = RegionKindsUi::Find(kind.TypeCode); shown && kind.Enabled)
            mCommands->Action(shown->InsertCommand)->setEnabled(model.*kind.Enabled);
}

bool TMainForm::CanAddPrograms(int n)
{
    if (!CurrentScreen())
        return false;
    QString warning;
    if (TMainFormRules::CanAddPrograms(*CurrentScreen(), n, warning))
        return true;
    Warn(warning);
    return false;
}

bool TMainForm::CanAddRegions(TProgramInfo* program, int n)
{
    TLedFactory* screen = program && program->Screen() ? program->Screen() : CurrentScreen();
    if (!screen || !program)
        return false;
    QString warning;
    if (TMainFormRules::CanAddRegions(*screen, *program, n, warning))
        return true;
    Warn(warning);
    return false;
}

bool TMainForm::CanAddRegionsOfType(TProgramInfo* program, int regionType, int n)
{
    TLedFactory* screen = program && program->Screen() ? program->Screen() : CurrentScreen();
    if (!screen || !program)
        return false;
    QString warning;
    if (TMainFormRules::CanAddRegionsOfType(*screen, *program, regionType, n, warning))
        return true;
    Warn(warning);
    return false;
}

void TMainForm::ReleaseFrames()
{
    mRegionFrames.Release();
    if (mRtfEditor)
        mRtfEditor->SetRegion(nullptr);
    if (frmOptionProgram)
        frmOptionProgram->SetProgram(nullptr);
    if (frmOptionDynamicBackground)
        frmOptionDynamicBackground->SetProgram(nullptr);
}

void TMainForm::WireRegion(TRegionInfo* region)
{
    region->SetOnPositionChanged([this](TRegionInfo* sender) { RegionPositionChanged(sender); });
    region->SetOnPagesChanged([this](TRegionInfo* sender) { RegionPagesChanged(sender); });
    region->SetOnSelect([this](QTreeWidgetItem* node) { RegionSelected(node); });
    region->SetOnDblClick([this](TRegionInfo* sender) { RegionDblClicked(sender); });
}
