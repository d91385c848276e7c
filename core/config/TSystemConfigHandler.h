// The installation's configuration files (configs.xml, scan sets, the scan tool's pairs, colony
// and GPRS settings), read and written, with the project file filter, the version text and the
// fixed values. The folders and the names of content files are InstallFolders', status posting
// is StatusPoster's.
#pragma once

#include "core/colony/ColonyClientInfo.h"
#include "core/colony/TGprsIdFilterManager.h"
#include "core/config/TScanSetInfo.h"

#include <QDomDocument>
#include <QDomElement>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

class GprsColonySettingsInfo;
class QFileSystemWatcher;
class QTimer;
class TGprsColonyCardGroupsInfo;

class TSystemConfigHandler : public QObject
{
    Q_OBJECT

public:
    TSystemConfigHandler();
    ~TSystemConfigHandler();

    TSystemConfigHandler(const TSystemConfigHandler&) = delete;
    TSystemConfigHandler& operator=(const TSystemConfigHandler&) = delete;

    // The open and save dialogs' filter of project files: the translated description and
    // the pattern, "Dorvessa工程文件(*.pvz)" in the built-in language.
    static QString GetProjectFileFilter();

    // The largest size the font-size lists offer.
    static constexpr int GetMaxFontSize() { return 500; }
    // The colour value of an unlit LED: every canvas, page and preview is cleared with it.
    static constexpr std::uint32_t GetBackgroundColor() { return 0; }
    // The program's version text, from the build.
    static QString GetFileVersion();

    // --- Configuration files: configs.xml, scan sets and the scan tool's pairs in Pelvar/.
    //     Every reader keeps its defaults on error and logs it; every writer leaves the old
    //     file when it cannot write the new one.

    // The program's handler (the one made last), or nullptr before the main window made it.
    static TSystemConfigHandler* Instance();

    // What SaveScanSetInfo does with the set.
    enum ScanSetAction
    {
        ssaAppend = 0,
        ssaReplace = 1,
        ssaDelete = 2
    };

    // The start-up load: folders, scan sets, GPRS colony settings into the program's settings,
    // GPRS filters, colony client, colony card names; then watches Pelvar/ for the scan tool.
    // Every reader swallows its own errors, so the result is true.
    bool LoadConfigs();

    // The sets of configs.xml in file order (the built-in set when the file holds none), then
    // the scan tool's sets in Pelvar/ by name.
    void LoadScanSets();
    void ReloadScanSets() { LoadScanSets(); }
    // Replaces the scan tool's sets at the end of the list and numbers them 0, 1, 2 ... in the
    // order of their names (without regard to case), writing each number into the pair.
    void LoadPelvarSets();
    // Appends (index ignored), replaces or deletes (a built-in set is never deleted) a set of
    // configs.xml. True when the file was changed; the list follows.
    bool SaveScanSetInfo(const TScanSetInfo& set, int index, int action);
    bool AddDefaultScanSet();
    // The built-in set that a new installation has.
    static TScanSetInfo DefaultScanSet();

    const QList<TScanSetInfo>& ScanSets() const { return mScanSets; }
    // The list index of the first set of the scan tool: the number of sets of configs.xml.
    int PelvarFirstIndex() const { return mPelvarFirstIndex; }

    // The .SEF / .SCF file of the set at a list index: for a set of the scan tool the file
    // found in Pelvar/, otherwise Pelvar/<Name>.SEF; empty outside the list.
    QString GetScanSetSefFileName(int index) const;
    QString GetScanSetScfFileName(int index) const;
    // The set's name as the user sees it: the language text "Comm.<Name>", else the name.
    QString GetScanSetDisplayName(const TScanSetInfo& set) const;
    // Appends the display name of every set, in list order.
    void GetScanSetNames(QStringList& names) const;

    // The last project file: a stored relative name resolved inside Project/ (empty when that
    // file is missing); a stored absolute name unchanged.
    QString LoadLastProjectFileName();
    // The stored last project resolved as above, whether or not the file exists; empty when
    // none is stored. `relative` tells whether the stored name was taken inside Project/.
    QString RecordedLastProjectFileName(bool* relative = nullptr);
    void SaveLastProjectFileName(const QString& fileName);

    ColonyClientInfo& ColonyClient() { return *mColonyClient; }
    void LoadColonyClientInfo();
    // Writes the colony client into configs.xml, its password protected; a file that exists
    // but cannot be read is left alone.
    void SaveColonyClientInfo();

    // The delay between a change in Pelvar/ and the reload, so one reload follows the many
    // changes of a tool writing its files; the start-up load uses 300 ms.
    void SetPelvarReloadDelay(int delayMs);

    // --- GPRS colony files: gcsettings.xml, gprsgroups.xml, GprsFilters.dll.

    void LoadGprsColonySettings(GprsColonySettingsInfo& settings);
    void SaveGprsColonySettings(const GprsColonySettingsInfo& settings);
    // Fills the card and group lists of the groups from gprsgroups.xml. False, the lists
    // empty and the reason in error, when the file exists but cannot be read.
    bool LoadGprsGroups(TGprsColonyCardGroupsInfo& groups, QString* error = nullptr);
    // What a write of a settings file came to.
    struct FileWrite
    {
        enum class Outcome
        {
            Written,
            Unreadable, // the file exists but cannot be read: left as it was
            Failed,     // it could not be written: the old file stays
        };
        Outcome Result = Outcome::Written;
        QString Error;  // the reason when not written
        QString KeptAs; // where an unreadable file was set aside before the new one was written
    };
    // Rewrites both lists of gprsgroups.xml, then reloads the colony card names. A file that
    // exists but cannot be read is left alone; with `replaceUnreadable` it is set aside
    // (TXmlHandler::SetAside) and a new file holds the groups.
    FileWrite SaveGprsGroups(const TGprsColonyCardGroupsInfo& groups,
                             bool replaceUnreadable = false);
    // The file SaveGprsGroups writes.
    static QString GprsGroupsFileName();
    // The screen names of the GPRS colony cards, in file order.
    const QStringList& ColonyCardNames() const { return mColonyCardNames; }
    void LoadColonyCardNames();
    bool IsColonyCardName(const QString& name) const;
    // Gives the colony card named oldName the new name; false, nothing written, without one.
    bool RenameColonyCard(const QString& oldName, const QString& newName);
    TGprsIdFilterManager& GprsIdFilters() { return *mGprsIdFilters; }
    void LoadGprsFilters();

signals:
    // A set of configs.xml is about to leave the list at index; screens at or past it move.
    void ScanSetDeleted(int index);
    // A set of configs.xml entered the list at index, before the scan tool's sets.
    void ScanSetAdded(int index);
    // The list was rebuilt (a load, or the scan tool changed Pelvar/).
    void ScanSetsReloaded();

private:
    static void RegisterInstance(TSystemConfigHandler* handler);
    static void UnregisterInstance(TSystemConfigHandler* handler);
    void WatchPelvarFolder();
    void OnPelvarChanged();
    // Gives a configs.xml document every element the file has: the root, and the sets of the
    // list when it lacks ScanSetInfos. Returns that element.
    QDomElement CompleteConfigs(QDomDocument& document) const;
    int OwnScanSetCount() const;

    QList<TScanSetInfo> mScanSets;
    // The .SEF and .SCF files of the scan tool's sets, in their order.
    QList<QPair<QString, QString>> mPelvarFiles;
    int mPelvarFirstIndex = -1;
    bool mLoadingScanSets = false;
    std::unique_ptr<ColonyClientInfo> mColonyClient = std::make_unique<ColonyClientInfo>();
    std::unique_ptr<TGprsIdFilterManager> mGprsIdFilters = std::make_unique<TGprsIdFilterManager>();
    QStringList mColonyCardNames;
    QFileSystemWatcher* mPelvarWatcher = nullptr;
    QTimer* mPelvarReloadTimer = nullptr;
    int mPelvarReloadDelayMs = 300;
};
