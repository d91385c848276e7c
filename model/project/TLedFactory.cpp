// A screen of the project, its rows and its card-model limits.
#include "model/project/TLedFactory.h"

#include "core/database/DbQuery.h"
#include "core/database/ScratchDatabase.h"
#include "core/database/Tdm.h"
#include "core/language/TLanguageHandler.h"
#include "core/types/TLedRect.h"
#include "model/regions/PreviewControlDeferral.h"
#include "model/regions/RegionKinds.h"
#include "model/regions/TPictureRegionInfo.h"

#include <vector>

// The settings report colour-mode and colour-filter changes back to this screen, which passes them
// on to every region; the callbacks capture this, and the settings are owned by the screen.
TLedFactory::TLedFactory(TProgramInfo::PreviewMaker previewMaker)
    : mPreviewMaker(std::move(previewMaker)), mSettings(std::make_unique<TMonitorInfo>())
{
    mSettings->SetOnColorModeChange([this](int mode) { ColorModeChanged(mode); });
    mSettings->SetOnColorFilterChange([this] { ColorFilterChanged(); });
}

TLedFactory::~TLedFactory()
{
    // The programs are freed first, while every member of the screen still exists.
    mPrograms.Clear();
}

void TLedFactory::SetOnModified(TChangeHandler handler)
{
    // One handler is shared by the screen, its settings and its program list, which hands it on to
    // each program it holds.
    mOnModified = std::move(handler);
    mSettings->SetOnModified(mOnModified);
    mPrograms.SetOnModified(mOnModified);
}

TProgramInfo* TLedFactory::GetCurrentProgram() const
{
    if (mPrograms.IsEmpty())
        return nullptr;
    // A stale index, e.g. 3 after the list shrank to 2 programs, falls back to the first program.
    if (mCurrentProgramIndex < 0 || mCurrentProgramIndex >= mPrograms.Count())
        return mPrograms.First();
    return mPrograms.Items(mCurrentProgramIndex);
}

void TLedFactory::SetPreviewing(bool on)
{
    if (on == mPreviewing)
        return;
    // Only the current program is switched; the others keep their own previewing state.
    if (TProgramInfo* program = GetCurrentProgram())
        program->SetPreviewing(on);
    mPreviewing = on;
}

void TLedFactory::RedrawCurrentProgram()
{
    if (TProgramInfo* program = GetCurrentProgram())
        program->RebuildAll();
}

void TLedFactory::FitRegionsToScreen()
{
    const int width = mSettings->Width();
    const int height = mSettings->Height();
    for (TProgramInfo* program : mPrograms) {
        // Zoom is reset to 1 before SetSize, because SetSize multiplies the sides by the program's
        // zoom.
        program->SetZoom(1);
        program->SetSize(width, height);
        for (TRegionInfo* region : program->Regions()) {
            TRegionBaseInfo* base = region->BaseInfo();
            base->SetX(0);
            base->SetY(0);
            base->SetWidth(width);
            base->SetHeight(height);
            // The region's bounds follow its base after the base was moved and resized.
            region->UpdateBounds();
        }
    }
}

void TLedFactory::RefreshGridEntries()
{
    // Only picture regions have grid entries; every other kind is passed over by the cast.
    for (TProgramInfo* program : mPrograms)
        for (TRegionInfo* region : program->Regions())
            if (auto* picture = dynamic_cast<TPictureRegionInfo*>(region))
                picture->RefreshGridEntries(-1);
}

void TLedFactory::ColorFilterChanged()
{
    // The filter is built once from the settings and given to every region of every program.
    const TColorFilter filter = mSettings->ApplyColorFilter();
    for (TProgramInfo* program : mPrograms)
        for (TRegionInfo* region : program->Regions())
            region->SetColorFilter(filter);
}

void TLedFactory::ColorModeChanged(int colorMode)
{
    const TColorFilter filter = mSettings->ApplyColorFilter();
    for (TProgramInfo* program : mPrograms)
        for (TRegionInfo* region : program->Regions()) {
            region->SetColorMode(std::uint8_t(colorMode));
            region->SetColorFilter(filter);
            // Picture regions also rebuild their content after the mode and filter change.
            if (region->RegionType() == rtPicture)
                region->UpdateContent(nullptr);
        }
}

std::unique_ptr<TProgramInfo> TLedFactory::NewProgram() const
{
    // The program gets a canvas from the preview maker, or none when there is no maker, and keeps
    // the maker for its regions; height comes before width.
    auto program =
        std::make_unique<TProgramInfo>(mPreviewMaker ? mPreviewMaker() : nullptr,
                                       mSettings->Height(), mSettings->Width(), mPreviewMaker);
    // The back pointer lets regions take this screen's filter as they are added; the cast is
    // needed because the method is const.
    program->SetScreen(const_cast<TLedFactory*>(this));
    return program;
}

void TLedFactory::SaveTo(int screenId) const
{
    mSettings->SaveTo(screenId);
    for (const TProgramInfo* program : mPrograms)
        program->SaveTo(screenId, dm.GetNextId(QStringLiteral("ProgramInfo")));
}

void TLedFactory::LoadFrom(int screenId, const QList<TScanSetInfo>& scanSets)
{
    // The id is kept even when the read below fails.
    mScreenId = screenId;
    mSettings->LoadFrom(screenId, scanSets);
    try {
        std::vector<int> ids;
        {
            // The query lives only in this block, so it is closed before any program opens queries
            // of its own.
            static const DbLookup programs(QStringLiteral("ProgramInfo"), QStringLiteral("ID"),
                                           QStringLiteral("ScreenId"), true);
            DbQuery query(dm.Connection(), programs, screenId);
            while (query.Next())
                ids.push_back(query.Int(QStringLiteral("ID")));
        }
        // A program read is hidden until it is shown: its canvas control is made only then.
        const PreviewControlDeferral deferred;
        for (int id : ids) {
            std::unique_ptr<TProgramInfo> program = NewProgram();
            program->LoadFrom(id);
            // A loaded program takes the screen's current size, and each region's bounds follow
            // the new content area.
            program->SetSize(mSettings->Width(), mSettings->Height());
            for (TRegionInfo* region : program->Regions())
                region->UpdateBounds();
            // Hidden until the program is shown.
            program->SetVisible(false);
            mPrograms.Add(std::move(program));
        }
    } catch (const Exception& e) {
        Tdm::LogReadError(QStringLiteral("ScreenInfo"), screenId, e);
    }
    // Runs after a failed read as well, so every region that was loaded gets the screen's filter.
    ColorFilterChanged();
}

void TLedFactory::AfterSave()
{
    for (TProgramInfo* program : mPrograms)
        program->AfterSave();
}

std::unique_ptr<TLedFactory> TLedFactory::Clone() const
{
    // The copy shares the preview maker, so its programs get controls the same way.
    auto copy = std::make_unique<TLedFactory>(mPreviewMaker);
    try {
        ScratchDatabase scratch(dm);
        dm.StartTransaction();
        try {
            // In the scratch database the settings are written as screen 1 and read back from 1; a
            // failed write is rolled back and rethrown.
            mSettings->SaveTo(1);
            dm.Commit();
        } catch (...) {
            dm.RollBack();
            throw;
        }
        // The copy is of this screen: its scan set is this one's, whatever list is current.
        copy->mSettings->LoadFrom(1, {});
        copy->mSettings->AssignScanSet(*mSettings);
    } catch (const Exception& e) {
        // Any database failure becomes a clone error naming the screen.
        throw ERegionCloneError(
            QStringLiteral("screen \"%1\": %2").arg(mSettings->Name(), e.Detail()));
    }
    copy->mSettings->SetCardId(mSettings->CardId());
    for (const TProgramInfo* program : mPrograms) {
        std::unique_ptr<TProgramInfo> programCopy = program->Clone();
        // Each copied program points at the new screen, not at this one.
        programCopy->SetScreen(copy.get());
        copy->mPrograms.Add(std::move(programCopy));
    }
    return copy;
}

bool TLedFactory::ExceedsProgramLimit(const TCardModelInfo& model, int n) const
{
    // E.g. MaxPrograms 8 with 8 programs: n = 0 passes, n = 1 exceeds.
    return model.MaxPrograms < mPrograms.Count() + n;
}

bool TLedFactory::ExceedsRegionLimit(const TCardModelInfo& model, const TProgramInfo& program,
                                     int n)
{
    return model.MaxRegions < program.Regions().Count() + n;
}

bool TLedFactory::ExceedsRegionTypeLimit(const TCardModelInfo& model, const TProgramInfo& program,
                                         int regionType, int& limit, int n)
{
    // A type the kinds' table does not know is never limited, and limit keeps the caller's value.
    const TRegionKind* kind = RegionKinds::Find(regionType);
    if (!kind)
        return false;
    int count = 0;
    for (const TRegionInfo* region : program.Regions())
        if (region->RegionType() == regionType)
            ++count;
    // The kind names the model's member that holds its maximum, read through a pointer to member.
    limit = model.*kind->MaxOfType;
    return limit < count + n;
}

bool TLedFactory::CheckRegionOverlap(const TCardModelInfo& model, QString& message) const
{
    if (model.AllowOverlap)
        return true;
    for (const TProgramInfo* program : mPrograms) {
        const TRegionList& regions = program->Regions();
        // Each pair of regions within one program is compared once; regions of different programs
        // are never compared.
        for (int i = 0; i < regions.Count(); ++i)
            for (int j = i + 1; j < regions.Count(); ++j) {
                const TRegionInfo* a = regions.Items(i);
                const TRegionInfo* b = regions.Items(j);
                const TLedRect ra =
                    TLedRect::Create(a->GetX(), a->GetY(), a->GetWidth(), a->GetHeight());
                const TLedRect rb =
                    TLedRect::Create(b->GetX(), b->GetY(), b->GetWidth(), b->GetHeight());
                if (TLedRect::Overlaps(ra, rb)) {
                    // Only the first program with an overlap is named; the check stops there.
                    message = TLanguageHandler::Current().GetTextFmt(
                        QStringLiteral("TMainForm"), QStringLiteral("Messages.RegionOverlapping"),
                        QStringLiteral(u"操作失败，%s:含有重叠区域。"), {program->Name()});
                    return false;
                }
            }
    }
    return true;
}

TLedFactoryList::TLedFactoryList()
{
    // Adding a screen reports the list as changed and hands the list's handler to the new screen;
    // freeing one only reports.
    SetOnAdd([this](TLedFactory* screen) {
        if (mOnModified)
            mOnModified(this);
        screen->SetOnModified(mOnModified);
    });
    SetOnFree([this](TLedFactory*) {
        if (mOnModified)
            mOnModified(this);
    });
}

void TLedFactoryList::SetOnModified(TChangeHandler handler)
{
    mOnModified = std::move(handler);
    for (TLedFactory* screen : *this)
        screen->SetOnModified(mOnModified);
}
