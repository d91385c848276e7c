/*
 * Holds the project's screen list and the current screen, program and region, and carries out
 * every edit on them, emitting a signal after each so the windows can follow. Every model change
 * reaches ScreensModified through the callback set on mScreens. That callback marks the project
 * modified and reports the changed region, but only while RegionChanged is connected. Adds check
 * the ProjectEditRules limits first and give any refusal in `warning`. Deletes emit the
 * about-to-be-removed signal, let go of the selection, free the object and then emit the removed
 * signal with its old index.
 */
#include "model/project/ProjectDocument.h"

#include "model/project/ProjectEditRules.h"
#include "model/project/RegionFactory.h"
#include "model/regions/TRegionBaseInfo.h"
#include "model/regions/TRegionList.h"

#include "core/language/TextSection.h"

#include <QMetaMethod>

namespace {
// The default names are the main window's texts.
const TextSection kDocumentTexts(QStringLiteral("TMainForm"));
} // namespace

ProjectDocument::ProjectDocument(QObject* parent) : QObject(parent)
{
    // Set in the constructor, so that every later change made through the screen list marks the
    // project modified.
    mScreens.SetOnModified([this](const void* sender) { ScreensModified(sender); });
}

ProjectDocument::~ProjectDocument()
{
    // Freeing the screens is no change of the project.
    mScreens.SetOnModified({});
    // The selection is dropped before the screens are freed, so no current pointer is left
    // pointing into freed objects.
    ClearSelection();
    mScreens.Clear();
}

TLedFactory* ProjectDocument::AddScreen(std::unique_ptr<TLedFactory> screen)
{
    // The pointer is taken before the move, since the unique_ptr is empty afterwards; ScreenAdded
    // fires only once the screen is in the list.
    TLedFactory* added = screen.get();
    mScreens.Add(std::move(screen));
    emit ScreenAdded(added);
    return added;
}

QString ProjectDocument::NewScreenName() const
{
    // The number offered is one past the current count: with two screens it is 3.
    // ProjectEditRules::MakeUniqueName turns the format and number into a name not among
    // ScreenNames (the screen argument is null).
    return MakeUniqueName(kDocumentTexts.Text("Messages.MonitorName", u"显示屏%d"),
                          mScreens.Count() + 1, nullptr);
}

TLedFactory*
ProjectDocument::AddNewScreen(const std::function<void(TMonitorInfo&, const QString&)>& setUp,
                              const TProgramInfo::PreviewMaker& maker)
{
    auto screen = std::make_unique<TLedFactory>(maker);
    // The id is the index the screen will have, since AddScreen appends it at the end.
    screen->SetScreenId(mScreens.Count());
    // The GPRS parameters are copied before `setUp` runs, so `setUp` acts on settings that already
    // hold them.
    if (const TLedFactory* gprs = ProjectEditRules::FirstGprsScreen(mScreens))
        ProjectEditRules::CopyGprsParameters(*gprs, *screen);
    // The name is made before the screen joins the list, so the count does not yet include it.
    setUp(screen->Settings(), NewScreenName());
    return AddScreen(std::move(screen));
}

TLedFactory* ProjectDocument::AddDefaultScreen(const TCardModelInfo& record0,
                                               const QList<TScanSetInfo>& scanSets,
                                               const TProgramInfo::PreviewMaker& maker)
{
    // The lambda holds references to `record0` and `scanSets`; it is called only inside
    // AddNewScreen, while they are still alive.
    return AddNewScreen(
        [&](TMonitorInfo& settings, const QString& name) {
            ProjectEditRules::ApplyDefaultScreen(settings, name, record0, scanSets);
        },
        maker);
}

TLedFactory* ProjectDocument::AddChosenScreen(const TMonitorInfo& chosen,
                                              const TCardModelInfo& record,
                                              const TProgramInfo::PreviewMaker& maker)
{
    return AddNewScreen(
        [&](TMonitorInfo& settings, const QString& name) {
            ProjectEditRules::ApplyChosenScreen(settings, name, chosen, record);
        },
        maker);
}

void ProjectDocument::DeleteScreen(int index)
{
    // An index out of range, including any index on an empty list, is ignored without a signal.
    if (index < 0 || index >= mScreens.Count())
        return;
    emit ScreenAboutToBeRemoved(mScreens[index]);
    // The selection is cleared only when the deleted screen is the current one; a selection on
    // another screen stays.
    if (mScreens[index] == mCurrentScreen)
        ClearSelection();
    mScreens.Delete(index);
    emit ScreenRemoved(index);
}

void ProjectDocument::ReplaceScreens(TLedFactoryList& loaded)
{
    emit ScreensAboutToBeReset();
    ClearSelection();
    mScreens.Clear();
    // Taking index 0 again and again keeps the loaded order and leaves `loaded` empty.
    while (!loaded.IsEmpty())
        mScreens.Add(loaded.ExtractAt(0));
    // The loaded screens report their changes to this project from now on.
    mScreens.SetOnModified([this](const void* sender) { ScreensModified(sender); });
    emit ScreensReset();
    // Called last, so the project reads as unmodified even if something before this marked it.
    SetModified(false);
}

void ProjectDocument::Clear()
{
    // Unlike ReplaceScreens, the file name and the modified flag are left as they are.
    emit ScreensAboutToBeReset();
    ClearSelection();
    mScreens.Clear();
    emit ScreensReset();
}

void ProjectDocument::SetFileName(const QString& fileName)
{
    // Emits only on a real change; SetModified below follows the same rule.
    if (fileName == mFileName)
        return;
    mFileName = fileName;
    emit FileNameChanged(mFileName);
}

void ProjectDocument::SetModified(bool modified)
{
    if (modified == mModified)
        return;
    mModified = modified;
    emit ModifiedChanged(mModified);
}

void ProjectDocument::MarkModified()
{
    SetModified(true);
}

bool ProjectDocument::Previewing() const
{
    // With no current screen, nothing counts as previewing.
    return mCurrentScreen && mCurrentScreen->Previewing();
}

void ProjectDocument::SetPreviewing(TLedFactory& screen, bool on)
{
    screen.SetPreviewing(on);
    emit PreviewingChanged(&screen, on);
}

void ProjectDocument::ShowRegionPage(TRegionInfo& region, int page)
{
    region.SetPage(page);
    emit RegionPageShown(&region);
}

void ProjectDocument::Select(TLedFactory* screen, TProgramInfo* program, TRegionInfo* region)
{
    mCurrentScreen = screen;
    // A program is kept only with a screen and a region only with a program: Select(nullptr, p, r)
    // leaves all three null, and the signal carries these values. Whether the program belongs to
    // the screen is not checked.
    mCurrentProgram = screen ? program : nullptr;
    mCurrentRegion = mCurrentProgram ? region : nullptr;
    emit SelectionChanged(mCurrentScreen, mCurrentProgram, mCurrentRegion);
}

void ProjectDocument::PressRegion(TRegionInfo* region)
{
    // Emitted even when the region is null, is in no program, or is already selected; ProgramOf
    // gives null for a null region.
    emit RegionPressed(region);
    TProgramInfo* program = ProgramOf(region);
    if (!program || region == mCurrentRegion)
        return;
    Select(ScreenOf(program), program, region);
}

void ProjectDocument::Release(const TProgramInfo* program, const TRegionInfo* region)
{
    // Letting go of the program also drops the region, whatever region is passed.
    if (program && program == mCurrentProgram) {
        mCurrentProgram = nullptr;
        mCurrentRegion = nullptr;
    }
    if (region && region == mCurrentRegion)
        mCurrentRegion = nullptr;
}

void ProjectDocument::ClearSelection()
{
    mCurrentScreen = nullptr;
    mCurrentProgram = nullptr;
    mCurrentRegion = nullptr;
}

void ProjectDocument::ScreensModified(const void* sender)
{
    MarkModified();
    // Every change of the project comes here, a screen's delete once for each of its programs
    // and regions: finding the region that changed walks the whole project, so it is looked for
    // only while something follows the signal, and an edit costs the same in a project of any
    // size.
    if (!isSignalConnected(QMetaMethod::fromSignal(&ProjectDocument::RegionChanged)))
        return;
    // A region reports its own changes and those of its settings' parts.
    for (TLedFactory* screen : mScreens)
        for (TProgramInfo* program : screen->Programs())
            for (TRegionInfo* region : program->Regions())
                if (sender == region || sender == region->BaseInfo() ||
                    sender == region->DisplayInfo() || sender == region->GetFlashBorder()) {
                    // Only the first region matching the sender is reported; the walk stops there.
                    emit RegionChanged(region);
                    return;
                }
}

TLedFactory* ProjectDocument::ScreenOf(const TProgramInfo* program) const
{
    // A null program walks every screen and gives null.
    for (TLedFactory* screen : mScreens)
        if (program && screen->Programs().Contains(program))
            return screen;
    return nullptr;
}

TProgramInfo* ProjectDocument::ProgramOf(const TRegionInfo* region) const
{
    for (TLedFactory* screen : mScreens)
        for (TProgramInfo* program : screen->Programs())
            if (region && program->Regions().Contains(region))
                return program;
    return nullptr;
}

// --- Edits.

TProgramInfo* ProjectDocument::AddProgram(TLedFactory& screen,
                                          const TProgramInfo::PreviewMaker& maker, int zoom,
                                          QString& warning)
{
    // A refusal returns null with `warning` filled, before anything is made.
    if (!ProjectEditRules::CanAddPrograms(screen, 1, warning))
        return nullptr;
    // The number is one past this screen's program count, and the name is made unique among this
    // screen's program names.
    const QString name = MakeUniqueName(kDocumentTexts.Text("Messages.ProgramName", u"节目"),
                                        screen.Programs().Count() + 1, &screen);
    auto program = std::make_unique<TProgramInfo>(
        maker ? maker() : nullptr, screen.Settings().Height(), screen.Settings().Width(), maker);
    program->SetScreen(&screen);
    program->SetName(name);
    program->SetZoom(zoom);
    // Only the canvas's shown program is visible; the selection shows the new one.
    program->SetVisible(false);
    TProgramInfo* added = program.get();
    screen.Programs().Add(std::move(program));
    emit ProgramAdded(&screen, added);
    return added;
}

TRegionInfo* ProjectDocument::AddRegion(TProgramInfo& program, int regionType,
                                        const TProgramInfo::PreviewMaker& maker, QString& warning)
{
    TLedFactory* screen = ScreenOf(&program);
    if (!screen || !ProjectEditRules::CanAddRegions(*screen, program, 1, warning) ||
        !ProjectEditRules::CanAddRegionsOfType(*screen, program, regionType, 1, warning))
        return nullptr;
    // A new region is square: the smaller side of the program's content area, at its top
    // left corner.
    TRegionBaseInfo place(nullptr);
    // The name is made before the region joins the list, so it is unique among the program's
    // current region names.
    place.SetName(MakeRegionName(regionType, program));
    const TRegionBounds content = program.GetContentRect();
    const int side = program.GetContentMinSide();
    place.SetX(content.Left);
    place.SetY(content.Left);
    place.SetWidth(side);
    place.SetHeight(side);

    std::unique_ptr<TRegionInfo> region =
        RegionFactory::Create(regionType, maker ? maker() : nullptr, screen->Settings().Height(),
                              screen->Settings().Width(), &place);
    // When the factory makes no region, nothing is added and `warning` is left as it was.
    if (!region)
        return nullptr;
    TRegionInfo* added = region.get();
    added->SetColorMode(screen->Settings().ColorMode());
    program.Regions().Add(std::move(region));
    // Visibility follows the program, so a region added to a hidden program stays hidden.
    added->SetVisible(program.Visible());
    // Those who follow the addition see the region before it first draws its pages.
    emit RegionAdded(&program, added);
    added->Redraw();
    return added;
}

TRegionInfo* ProjectDocument::PasteRegion(const TRegionInfo& source, TProgramInfo& target,
                                          QString& warning)
{
    TLedFactory* screen = ScreenOf(&target);
    if (!screen || !ProjectEditRules::CanAddRegions(*screen, target, 1, warning) ||
        !ProjectEditRules::CanAddRegionsOfType(*screen, target, source.RegionType(), 1, warning))
        return nullptr;
    std::unique_ptr<TRegionInfo> copy;
    try {
        // A failed copy surfaces as Exception; its message becomes the warning and the target is
        // not touched.
        copy = source.Clone();
    } catch (const Exception& error) {
        warning = error.Message();
        return nullptr;
    }
    TRegionInfo* added = copy.get();
    // Named before it joins the target, against the target's current region names.
    added->BaseInfo()->SetName(ProjectEditRules::MakeCloneName(source.Name(), RegionNames(target)));
    target.Regions().Add(std::move(copy));
    added->SetVisible(target.Visible());
    // Called after the region is in the target's list.
    added->UpdateBounds();
    emit RegionAdded(&target, added);
    added->Redraw();
    return added;
}

TProgramInfo* ProjectDocument::PasteProgram(const TProgramInfo& source, TLedFactory& target,
                                            QString& warning)
{
    // The copy must hold every region of the source within the card model's limits.
    if (!ProjectEditRules::CanAddPrograms(target, 1, warning) ||
        !ProjectEditRules::CanHoldRegionsOf(target, source, warning))
        return nullptr;
    std::unique_ptr<TProgramInfo> copy;
    try {
        copy = source.Clone();
    } catch (const Exception& error) {
        warning = error.Message();
        return nullptr;
    }
    TProgramInfo* added = copy.get();
    added->SetScreen(&target);
    // Width comes before height here; each copied region then updates its bounds to the new size.
    added->SetSize(target.Settings().Width(), target.Settings().Height());
    for (TRegionInfo* region : added->Regions())
        region->UpdateBounds();
    added->SetVisible(false);
    // The clone name is checked against the target screen's program names, which do not yet
    // include the copy.
    added->SetName(MakeCloneName(source.Name(), &target));
    target.Programs().Add(std::move(copy));
    emit ProgramAdded(&target, added);
    return added;
}

TLedFactory* ProjectDocument::CloneScreen(const TLedFactory& screen, QString& warning)
{
    std::unique_ptr<TLedFactory> copy;
    try {
        copy = screen.Clone();
    } catch (const Exception& error) {
        warning = error.Message();
        return nullptr;
    }
    // The copy's programs stay hidden until the selection shows one.
    copy->Programs().SetVisible(false);
    // The id is the copy's future index, taken from the count before it is added.
    copy->SetScreenId(mScreens.Count());
    // The copy's name is made from its own cloned name and kept unique among the screen names.
    copy->Settings().SetName(MakeCloneName(copy->Settings().Name(), nullptr));
    return AddScreen(std::move(copy));
}

bool ProjectDocument::MoveProgram(TProgramInfo& program, bool up)
{
    TLedFactory* screen = ScreenOf(&program);
    if (!screen)
        return false;
    const int from = screen->Programs().IndexOf(&program);
    // Moving the first program up gives -1 and moving the last down gives Count; both return false
    // with nothing changed.
    const int to = up ? from - 1 : from + 1;
    if (to < 0 || to >= screen->Programs().Count())
        return false;
    // The order of the list is the order of play and of saving.
    screen->Programs().Exchange(from, to);
    // The project is marked modified directly here, right after the exchange.
    MarkModified();
    emit ProgramMoved(screen, from, to);
    return true;
}

bool ProjectDocument::MoveRegion(TRegionInfo& region, bool up)
{
    TProgramInfo* program = ProgramOf(&region);
    if (!program)
        return false;
    const int from = program->Regions().IndexOf(&region);
    const int to = up ? from - 1 : from + 1;
    if (to < 0 || to >= program->Regions().Count())
        return false;
    program->Regions().Exchange(from, to);
    MarkModified();
    emit RegionMoved(program, from, to);
    return true;
}

void ProjectDocument::DeleteProgram(TProgramInfo& program)
{
    TLedFactory* screen = ScreenOf(&program);
    if (!screen)
        return;
    // The index is taken before the delete, so that ProgramRemoved can say where the program was.
    const int index = screen->Programs().IndexOf(&program);
    emit ProgramAboutToBeRemoved(&program);
    // Release comes before Delete, so the selection never points at the freed program or its
    // region.
    Release(&program);
    screen->Programs().Delete(index);
    emit ProgramRemoved(screen, index);
}

void ProjectDocument::DeleteRegion(TRegionInfo& region)
{
    TProgramInfo* program = ProgramOf(&region);
    if (!program)
        return;
    const int index = program->Regions().IndexOf(&region);
    emit RegionAboutToBeRemoved(&region);
    // Only the region is let go of; its program stays selected.
    Release(nullptr, &region);
    program->Regions().Delete(index);
    emit RegionRemoved(program, index);
}

void ProjectDocument::RenameScreen(TLedFactory& screen, const QString& name)
{
    // The name is taken as given, with no check for duplicates or an empty name.
    screen.Settings().SetName(name);
    emit ScreenRenamed(&screen);
}

void ProjectDocument::RenameProgram(TProgramInfo& program, const QString& name)
{
    program.SetName(name);
    emit ProgramRenamed(&program);
}

void ProjectDocument::RenameRegion(TRegionInfo& region, const QString& name)
{
    region.SetName(name);
    emit RegionRenamed(&region);
}

// --- Names.

QStringList ProjectDocument::ScreenNames() const
{
    QStringList names;
    for (const TLedFactory* screen : mScreens)
        names.append(screen->Settings().Name());
    return names;
}

QStringList ProjectDocument::ProgramNames(const TLedFactory& screen)
{
    QStringList names;
    for (const TProgramInfo* program : screen.Programs())
        names.append(program->Name());
    return names;
}

QStringList ProjectDocument::RegionNames(const TProgramInfo& program)
{
    QStringList names;
    for (const TRegionInfo* region : program.Regions())
        names.append(region->Name());
    return names;
}

QString ProjectDocument::MakeUniqueName(const QString& format, int number,
                                        const TLedFactory* screen) const
{
    // A null screen means the screens' own names; otherwise the names are those of that screen's
    // programs.
    return ProjectEditRules::MakeUniqueName(format, number,
                                            screen ? ProgramNames(*screen) : ScreenNames());
}

QString ProjectDocument::MakeCloneName(const QString& name, const TLedFactory* screen) const
{
    return ProjectEditRules::MakeCloneName(name, screen ? ProgramNames(*screen) : ScreenNames());
}

QString ProjectDocument::MakeRegionName(int regionType, const TProgramInfo& program)
{
    // The count of same-type regions already in the program is passed, for example 2 when two
    // exist, together with all of the program's region names.
    return ProjectEditRules::MakeRegionName(regionType, CountChildrenOfImage(program, regionType),
                                            RegionNames(program));
}

int ProjectDocument::CountChildrenOfImage(const TProgramInfo& program, int regionType)
{
    int count = 0;
    for (const TRegionInfo* region : program.Regions())
        count += region->RegionType() == regionType ? 1 : 0;
    return count;
}
