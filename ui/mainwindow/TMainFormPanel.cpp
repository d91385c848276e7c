// The main window's property panel: its entry points, handed on to RegionPanelController, and
// the card model's limits on adding.
#include "ui/mainwindow/TMainForm.h"

#include "model/regions/RegionKinds.h"
#include "model/regions/TRegionInfo.h"
#include "ui/mainwindow/RegionKindsUi.h"
#include "ui/mainwindow/TMainCommandTable.h"
#include "ui/mainwindow/TMainFormRules.h"
#include "ui/mainwindow/TRegionPanel.h"

#include <QAction>

void TMainForm::ShowPropertyPanel(TRegionInfo* region)
{
    mRegionPanel->ShowPropertyPanel(region);
}

void TMainForm::ShowRegionPanel(bool show, TRegionInfo* region)
{
    mRegionPanel->ShowRegionPanel(show, region);
}

void TMainForm::ShowFlashBorder(TRegionFlashBorder* border)
{
    mRegionPanel->ShowFlashBorder(border);
}

void TMainForm::OnRegionOptionChangeExecute(QObject* sender)
{
    mRegionPanel->OptionChanged(TRegionPanel::Tag(sender));
}

void TMainForm::RegionPositionChanged(TRegionInfo* region)
{
    mRegionPanel->RegionPositionChanged(region);
}

void TMainForm::RegionPagesChanged(TRegionInfo* region)
{
    ShowPageInfo(region);
}

void TMainForm::PictureEntryChanged(TRegionInfo* region)
{
    mRegionPanel->PictureEntryChanged(region);
}

void TMainForm::TextFrameChanged(TEasyOleRichEdit*)
{
    mRegionPanel->ContentChanged();
}

void TMainForm::FlashTextFrameChanged(TEasyOleRichEdit*)
{
    mRegionPanel->ContentChanged();
}

void TMainForm::ShowScreenInfo()
{
    mRegionPanel->ShowScreenInfo();
}

void TMainForm::ShowPageInfo(TRegionInfo* region)
{
    mRegionPanel->ShowPageInfo(region);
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
