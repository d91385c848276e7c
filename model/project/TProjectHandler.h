// Writes the project's screen list into a project file and reads a project file back.
//
// A save is all or nothing: the project is written into a new file beside the old one inside
// one transaction; any failed statement rolls it back and deletes the new file, and only a
// committed, synced file replaces the old one, by an atomic rename. Saving and opening process
// no window events, so nothing being written can be changed or freed meanwhile.
#pragma once

#include "core/Exception.h"
#include "model/project/TLedFactory.h"
#include "platform/files/FileIdentity.h"

#include <QString>

#include <functional>

class TProjectHandler
{
public:
    // Test seams: runs before each step of a save with the step's name ("write", "sync",
    // "rename"); raising from it fails the save there.
    using FaultHook = std::function<void(const char* step)>;

    // Writes every screen into FileName; raises Exception with the user's message on failure
    // (the reason after it), leaving an existing FileName byte for byte as it was. A file
    // marked read-only, or one in a folder marked read-only, is refused. When FileName is a
    // symbolic link (or a link to a link) the file it names is saved over, from a temporary file
    // in that file's folder, and the link stays; a link that names no file is refused.
    void SaveProject(TLedFactoryList& screens, const QString& fileName);
    // Appends the screens stored in FileName; nothing when the file is missing. Raises with the
    // user's message on failure (the reason after it); an empty file or one that is no project
    // is refused without a byte written; the screens read before the failure stay in the list and
    // the file is marked not to be saved over (SaveBlocked). The screens' programs and regions get
    // their preview controls from `previewMaker` (none when it is empty), and their scan sets
    // from `scanSets`, the installation's list.
    void OpenProject(TLedFactoryList& screens, const QString& fileName,
                     const QList<TScanSetInfo>& scanSets,
                     const TProgramInfo::PreviewMaker& previewMaker = {});

    // A file whose open failed half way: saving the partial project over it is refused until
    // the user chooses another name (or confirms with ClearSaveBlock).
    bool SaveBlocked(const QString& fileName) const;
    void ClearSaveBlock() { mBlockedFile.clear(); }

    // The file is marked read-only: it is opened, but never saved over.
    static bool IsReadOnly(const QString& fileName);
    // The file is the one last opened or saved here, and another file now stands in its place
    // or it was written since (its device, inode, size, time of the last write or of the
    // inode's last change differ): a save would write over what someone else put there.
    bool ChangedOnDisk(const QString& fileName) const;
    // Takes the file as it is now for the one last opened or saved (a save over it confirmed).
    void Remember(const QString& fileName);

    void SetFaultHook(FaultHook hook) { mFaultHook = std::move(hook); }
    // Test seam: false makes an open look every row up in the file on its own, the way a
    // single screen, program or region reads itself; what it builds is the same.
    void SetReadWholeTables(bool on) { mReadWholeTables = on; }

private:
    void Fault(const char* step) const;

    QString mBlockedFile;
    QString mKnownFile;
    FileIdentity mKnownIdentity;
    FaultHook mFaultHook;
    bool mReadWholeTables = true;
};

TProjectHandler& GetProjectHandler();
