// A screen: one LED display of the project, its settings and its programs, and the answers that
// depend on its card model (how many programs and regions it may hold, whether regions overlap).
#pragma once

#include "core/cardmodels/TCardModelInfo.h"
#include "core/settings/TMonitorInfo.h"
#include "model/project/TProgramInfo.h"

#include <memory>

class TLedFactory
{
public:
    // `previewMaker` makes the controls of the programs and regions the loader creates (null:
    // no controls).
    explicit TLedFactory(TProgramInfo::PreviewMaker previewMaker = {});
    ~TLedFactory();
    TLedFactory(const TLedFactory&) = delete;
    TLedFactory& operator=(const TLedFactory&) = delete;

    int ScreenId() const { return mScreenId; }
    void SetScreenId(int id) { mScreenId = id; }
    TMonitorInfo& Settings() { return *mSettings; }
    const TMonitorInfo& Settings() const { return *mSettings; }
    TProgramList& Programs() { return mPrograms; }
    const TProgramList& Programs() const { return mPrograms; }
    int CurrentProgramIndex() const { return mCurrentProgramIndex; }
    // The name of the screen's catalogue on the card ("ALL.ccf"), given by the last content
    // build; not part of the project file.
    const QString& CatalogueName() const { return mCatalogueName; }
    void SetCatalogueName(const QString& name) { mCatalogueName = name; }
    void SetCurrentProgramIndex(int index) { mCurrentProgramIndex = index; }

    void SetOnModified(TChangeHandler handler);
    const TChangeHandler& OnModified() const { return mOnModified; }

    // Null without programs; the first program when the index is outside the list.
    TProgramInfo* GetCurrentProgram() const;
    bool Previewing() const { return mPreviewing; }
    void SetPreviewing(bool on);
    void RedrawCurrentProgram();
    // Every program at zoom 1 and the screen's size, every region filling the content area.
    void FitRegionsToScreen();
    void RefreshGridEntries();
    // Every region gets the screen's colour mode and filter; picture regions lay out again.
    void ColorModeChanged(int colorMode);
    // Every region gets the screen's filter (after its grey code or threshold changed).
    void ColorFilterChanged();

    // Writes the screen's rows under `screenId`: the settings, then every program under a new
    // `ProgramInfo` id. Raises EDatabaseError at the first failed statement.
    void SaveTo(int screenId) const;
    // Reads the settings and the programs (in the order of their ids). Failures are logged and
    // leave what was read. The screen's scan set is looked up in `scanSets`, the installation's
    // list.
    void LoadFrom(int screenId, const QList<TScanSetInfo>& scanSets);
    void AfterSave();
    // A copy made through the rows in a private database and the programs' own copies; the
    // open project file is neither written nor read. Raises ERegionCloneError.
    std::unique_ptr<TLedFactory> Clone() const;

    // The card-model record of the screen's settings.
    TCardModelInfo CardModel() const { return mSettings->GetCardModelInfo(); }
    bool ExceedsProgramLimit(int n) const { return ExceedsProgramLimit(CardModel(), n); }
    bool ExceedsRegionLimit(const TProgramInfo& program, int n) const
    {
        return ExceedsRegionLimit(CardModel(), program, n);
    }
    bool ExceedsRegionTypeLimit(const TProgramInfo& program, int regionType, int& limit,
                                int n) const
    {
        return ExceedsRegionTypeLimit(CardModel(), program, regionType, limit, n);
    }
    // True when no program holds overlapping regions (or the model allows overlap); otherwise
    // false with the message naming the first such program.
    bool CheckRegionOverlap(QString& message) const
    {
        return CheckRegionOverlap(CardModel(), message);
    }

    // The same rules for a given card model.
    bool ExceedsProgramLimit(const TCardModelInfo& model, int n) const;
    static bool ExceedsRegionLimit(const TCardModelInfo& model, const TProgramInfo& program, int n);
    static bool ExceedsRegionTypeLimit(const TCardModelInfo& model, const TProgramInfo& program,
                                       int regionType, int& limit, int n);
    bool CheckRegionOverlap(const TCardModelInfo& model, QString& message) const;

private:
    std::unique_ptr<TProgramInfo> NewProgram() const;

    int mScreenId = 0;
    TProgramInfo::PreviewMaker mPreviewMaker;
    std::unique_ptr<TMonitorInfo> mSettings;
    TProgramList mPrograms;
    int mCurrentProgramIndex = 0;
    QString mCatalogueName;
    TChangeHandler mOnModified;
    bool mPreviewing = false;
};

// The project: the list of screens.
class TLedFactoryList : public TAutoFreeList<TLedFactory>
{
public:
    TLedFactoryList();
    TLedFactory* GetItem(int index) const { return Items(index); }
    const TChangeHandler& OnModified() const { return mOnModified; }
    void SetOnModified(TChangeHandler handler);

private:
    TChangeHandler mOnModified;
};
