// The project open in the editor: its screens, the file it is kept in, whether it changed since
// it was opened or saved, the screen, program and region selected, and the edits of programs
// and regions with the card model's limits and the naming rules. The windows follow its
// signals and read and write the project through it; none of them holds the project itself.
#pragma once

#include "model/project/TLedFactory.h"
#include "model/project/TProgramInfo.h"
#include "model/regions/TRegionInfo.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <utility>

class ProjectDocument : public QObject
{
    Q_OBJECT

public:
    explicit ProjectDocument(QObject* parent = nullptr);
    ~ProjectDocument() override;

    // --- The screens. A change inside any of them marks the project modified.
    TLedFactoryList& Screens() { return mScreens; }
    const TLedFactoryList& Screens() const { return mScreens; }
    // Takes the screen at the end of the list.
    TLedFactory* AddScreen(std::unique_ptr<TLedFactory> screen);
    // --- New screens, each whole, named and set up before ScreenAdded says it is there: its id
    //     is its place in the list and it takes the GPRS parameters of the first screen on the
    //     GPRS link. `maker` makes the controls of its programs on the canvas. The selection is
    //     left to the caller.
    // The name the next screen gets: "显示屏<count + 1>", unique among the screens' names.
    QString NewScreenName() const;
    // The default screen, from card-model record 0 and the installation's scan sets.
    TLedFactory* AddDefaultScreen(const TCardModelInfo& record0,
                                  const QList<TScanSetInfo>& scanSets,
                                  const TProgramInfo::PreviewMaker& maker);
    // A screen of the values chosen in the screen-parameter dialog, its card settings from the
    // card-model record `record`.
    TLedFactory* AddChosenScreen(const TMonitorInfo& chosen, const TCardModelInfo& record,
                                 const TProgramInfo::PreviewMaker& maker);
    // Frees the screen at `index`; a selection inside it is let go first.
    void DeleteScreen(int index);
    // Takes every screen of `loaded` (which is left empty) in place of the project's; the
    // selection is let go first, and the project is unmodified. What shows the screens lets go
    // of them on ScreensAboutToBeReset and shows the new ones on ScreensReset.
    void ReplaceScreens(TLedFactoryList& loaded);
    // Frees every screen; the selection is let go first. Said as ReplaceScreens says it.
    void Clear();
    // The screen that holds `program`, the program that holds `region` (null when none does).
    TLedFactory* ScreenOf(const TProgramInfo* program) const;
    TProgramInfo* ProgramOf(const TRegionInfo* region) const;

    // --- Edits of programs and regions. Each marks the project modified (through the model's
    //     change callbacks) and emits its signal. An add refused by the target screen's card
    //     model, or a copy that cannot be made, changes nothing and gives the reason in
    //     `warning`. The selection is left to the caller, but a freed object is let go of.
    // `maker` makes the preview controls on the canvas (none without a maker).
    // A program at the end of the screen's list, hidden, at the canvas zoom `zoom`.
    TProgramInfo* AddProgram(TLedFactory& screen, const TProgramInfo::PreviewMaker& maker, int zoom,
                             QString& warning);
    // A region of the type at the end of the program's list: a square of the content area's
    // smaller side at its top left, in the screen's colour mode.
    TRegionInfo* AddRegion(TProgramInfo& program, int regionType,
                           const TProgramInfo::PreviewMaker& maker, QString& warning);
    // A copy of `source` (of any program) at the end of `target`'s list, named as a copy.
    TRegionInfo* PasteRegion(const TRegionInfo& source, TProgramInfo& target, QString& warning);
    // A copy of `source` with all its regions at the end of `target`'s list, sized to it, hidden
    // and named as a copy; the screen's card model must allow every region of it.
    TProgramInfo* PasteProgram(const TProgramInfo& source, TLedFactory& target, QString& warning);
    // A copy of the screen with everything on it, its programs hidden, at the end of the list
    // and named as a copy. No card-model limit applies.
    TLedFactory* CloneScreen(const TLedFactory& screen, QString& warning);
    // One place towards the front (`up`) or the back of its list; false at that end.
    bool MoveProgram(TProgramInfo& program, bool up);
    bool MoveRegion(TRegionInfo& region, bool up);
    // Frees the program or region; the about-to-be-removed signal comes first, so that what
    // shows it lets go.
    void DeleteProgram(TProgramInfo& program);
    void DeleteRegion(TRegionInfo& region);
    void RenameScreen(TLedFactory& screen, const QString& name);
    void RenameProgram(TProgramInfo& program, const QString& name);
    void RenameRegion(TRegionInfo& region, const QString& name);

    // --- Names, over the project's own names: the screens' (`screen` null), or the programs'
    //     of `screen`; the regions' of `program`.
    QStringList ScreenNames() const;
    static QStringList ProgramNames(const TLedFactory& screen);
    static QStringList RegionNames(const TProgramInfo& program);
    QString MakeUniqueName(const QString& format, int number, const TLedFactory* screen) const;
    QString MakeCloneName(const QString& name, const TLedFactory* screen) const;
    static QString MakeRegionName(int regionType, const TProgramInfo& program);
    // The regions of the type in the program's list.
    static int CountChildrenOfImage(const TProgramInfo& program, int regionType);

    // --- The file the project is kept in.
    const QString& FileName() const { return mFileName; }
    void SetFileName(const QString& fileName);

    // --- Changed since it was opened or saved.
    bool Modified() const { return mModified; }
    void SetModified(bool modified);
    // Something in the project changed.
    void MarkModified();

    // --- The selection: nothing, a screen, a program of it, or a region of that program.
    TLedFactory* CurrentScreen() const { return mCurrentScreen; }
    TProgramInfo* CurrentProgram() const { return mCurrentProgram; }
    TRegionInfo* CurrentRegion() const { return mCurrentRegion; }
    // The current screen is being previewed: editing and commands wait until it is not.
    bool Previewing() const;
    // Starts or ends the screen's preview, and says so.
    void SetPreviewing(TLedFactory& screen, bool on);
    // The region shows its page `page` (one of its pages, else nothing changes), and says so.
    void ShowRegionPage(TRegionInfo& region, int page);
    // Selects and says so, also when the selection is what it was (the windows show it anew).
    void Select(TLedFactory* screen, TProgramInfo* program = nullptr,
                TRegionInfo* region = nullptr);
    // A region's control on the canvas was pressed: says so, then selects the region with its
    // program and screen, unless it is selected already (so its panel is not filled again) or
    // is in no program of the project.
    void PressRegion(TRegionInfo* region);
    // Lets go of a selected program or region (and of the region when its program goes)
    // before it is freed, without a selection signal: what is selected next comes after.
    void Release(const TProgramInfo* program, const TRegionInfo* region = nullptr);
    // Lets go of the whole selection, without a selection signal.
    void ClearSelection();

    // --- The add-picture command's request: the new picture region starts a rich-text entry
    //     as soon as its panel is filled. Set before the add, cleared when nothing was added
    //     and as the panel takes it.
    bool StartNewEntry() const { return mStartNewEntry; }
    void SetStartNewEntry(bool start) { mStartNewEntry = start; }
    bool TakeStartNewEntry() { return std::exchange(mStartNewEntry, false); }

signals:
    void ScreenAdded(TLedFactory* screen);
    // The whole list of screens is about to be replaced or emptied: whatever shows a screen,
    // program or region lets go now.
    void ScreensAboutToBeReset();
    // The whole list of screens was replaced or emptied.
    void ScreensReset();
    void FileNameChanged(const QString& fileName);
    void ModifiedChanged(bool modified);
    void SelectionChanged(TLedFactory* screen, TProgramInfo* program, TRegionInfo* region);
    // A region's control on the canvas was pressed; said before the region is selected.
    void RegionPressed(TRegionInfo* region);
    void PreviewingChanged(TLedFactory* screen, bool on);
    void RegionPageShown(TRegionInfo* region);
    // The screen, program or region is about to be freed: whatever shows it lets go now.
    void ScreenAboutToBeRemoved(TLedFactory* screen);
    void ProgramAboutToBeRemoved(TProgramInfo* program);
    void RegionAboutToBeRemoved(TRegionInfo* region);
    // The screen at `index` is gone.
    void ScreenRemoved(int index);
    void ScreenRenamed(TLedFactory* screen);
    void ProgramAdded(TLedFactory* screen, TProgramInfo* program);
    // The program at `index` of the screen's list is gone.
    void ProgramRemoved(TLedFactory* screen, int index);
    // The programs at `from` and `to` of the screen's list changed places.
    void ProgramMoved(TLedFactory* screen, int from, int to);
    void ProgramRenamed(TProgramInfo* program);
    void RegionAdded(TProgramInfo* program, TRegionInfo* region);
    void RegionRemoved(TProgramInfo* program, int index);
    void RegionMoved(TProgramInfo* program, int from, int to);
    void RegionRenamed(TRegionInfo* region);
    // A setting of the region changed (its change callback fired). Nothing in the program
    // follows it; finding the region costs a walk of the project, made only while something
    // is connected.
    void RegionChanged(TRegionInfo* region);

private:
    // The model's change callback: the project is modified, and a region says so.
    void ScreensModified(const void* sender);
    // A new screen named NewScreenName, its settings set up by `setUp` (given the name).
    TLedFactory* AddNewScreen(const std::function<void(TMonitorInfo&, const QString&)>& setUp,
                              const TProgramInfo::PreviewMaker& maker);

    TLedFactoryList mScreens;
    QString mFileName;
    bool mModified = false;
    TLedFactory* mCurrentScreen = nullptr;
    TProgramInfo* mCurrentProgram = nullptr;
    TRegionInfo* mCurrentRegion = nullptr;
    bool mStartNewEntry = false;
};
