// The project file's save and open.
#include "model/project/TProjectHandler.h"

#include "core/database/DbQuery.h"
#include "core/database/EDatabaseError.h"
#include "core/database/Tdm.h"
#include "core/language/TLanguageHandler.h"
#include "core/log/TLogHandler.h"
#include "platform/files/FileHandle.h"
#include "platform/files/FileIdentity.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <memory>
#include <utility>
#include <vector>

namespace {

const char* const kSideFiles[] = {"-journal", "-wal", "-shm"};

QString FolderOf(const QString& fileName)
{
    return QDir::toNativeSeparators(QFileInfo(fileName).absolutePath()) + QDir::separator();
}

// Why a save or an open failed, in the user's words; it follows the failure's message.
QString NotProjectReason()
{
    return TLanguageHandler::Current().GetMessage(QStringLiteral("Comm.ProjectFileNotProject"),
                                                  QStringLiteral(u"该文件不是工程文件。"));
}
QString NotProjectOrDamagedReason()
{
    return TLanguageHandler::Current().GetMessage(
        QStringLiteral("Comm.ProjectFileNotProjectOrDamaged"),
        QStringLiteral(u"该文件不是工程文件，或已损坏。"));
}
QString DamagedReason()
{
    return TLanguageHandler::Current().GetMessage(QStringLiteral("Comm.ProjectFileDamaged"),
                                                  QStringLiteral(u"工程文件已损坏。"));
}
QString UnreadableReason()
{
    return TLanguageHandler::Current().GetMessage(QStringLiteral("Comm.ProjectFileUnreadable"),
                                                  QStringLiteral(u"无法读取该文件。"));
}
QString ReadOnlyFileReason()
{
    return TLanguageHandler::Current().GetMessage(QStringLiteral("Comm.ProjectFileReadOnly"),
                                                  QStringLiteral(u"工程文件是只读的。"));
}
QString ReadOnlyFolderReason()
{
    return TLanguageHandler::Current().GetMessage(QStringLiteral("Comm.ProjectFolderReadOnly"),
                                                  QStringLiteral(u"文件夹是只读的。"));
}
QString CannotReplaceReason()
{
    return TLanguageHandler::Current().GetMessage(
        QStringLiteral("Comm.ProjectFileNotReplaceable"),
        QStringLiteral(u"系统不允许替换工程文件（它可能被标记为只能追加或不可更改）。"));
}
QString BrokenLinkReason()
{
    return TLanguageHandler::Current().GetMessage(
        QStringLiteral("Comm.ProjectLinkBroken"),
        QStringLiteral(u"工程文件是一个链接，它指向的文件不存在。"));
}
QString DiskFullReason()
{
    return TLanguageHandler::Current().GetMessage(QStringLiteral("Comm.DiskFull"),
                                                  QStringLiteral(u"磁盘已满。"));
}
QString NoTempFileReason()
{
    return TLanguageHandler::Current().GetMessage(QStringLiteral("Comm.NoTempFile"),
                                                  QStringLiteral(u"无法在文件夹中建立临时文件。"));
}
QString WriteFailReason()
{
    return TLanguageHandler::Current().GetMessage(QStringLiteral("Comm.ProjectFileWriteFail"),
                                                  QStringLiteral(u"写入工程文件时出错。"));
}
QString NotReadCompletelyReason()
{
    return TLanguageHandler::Current().GetMessage(QStringLiteral("Comm.ProjectFileNotRead"),
                                                  QStringLiteral(u"工程文件未能完整打开。"));
}

// The reason of a failed system call on the project's folder or its files; `otherwise` for
// an error that names no cause the user can act on.
QString ReasonOfFileError(const FileError& error, const QString& otherwise)
{
    switch (error.What) {
    case FileError::Kind::DiskFull:
        return DiskFullReason();
    case FileError::Kind::NotPermitted:
    case FileError::Kind::Protected:
        return ReadOnlyFolderReason();
    case FileError::Kind::BrokenLink:
        return BrokenLinkReason();
    default:
        return otherwise;
    }
}

// The reason of a failed statement, from SQLite's own texts of its result codes.
QString ReasonOfDatabaseError(const QString& detail)
{
    if (detail.contains(QLatin1String("disk is full")) ||
        detail.contains(QLatin1String("no space left on device"), Qt::CaseInsensitive))
        return DiskFullReason();
    if (detail.contains(QLatin1String("readonly database")))
        return ReadOnlyFolderReason();
    return WriteFailReason();
}

// A step of a save on the file system that failed; its message is the reason.
class EFileStep : public Exception
{
public:
    using Exception::Exception;
};

// The message names the folder the save could not write in, or `shown` (the file itself when
// the file is what refused).
QString SaveFailMessage(const QString& fileName, const QString& reason,
                        const QString& shown = QString())
{
    return TLanguageHandler::Current().GetMessage(QStringLiteral("Comm.SaveProjectFail"),
                                                  QStringLiteral(u"保存工程失败！")) +
           QStringLiteral("\r\n>>") + (shown.isEmpty() ? FolderOf(fileName) : shown) +
           QStringLiteral("\r\n") + reason;
}

QString OpenFailMessage(const QString& reason)
{
    return TLanguageHandler::Current().GetMessage(QStringLiteral("Comm.OpenProjectFail"),
                                                  QStringLiteral(u"打开工程失败！")) +
           QStringLiteral("\r\n") + reason;
}

// Syncs a file or folder to the disk; raises on failure.
void SyncPath(const QString& path, bool folder)
{
    FileError error;
    FileHandle file = FileHandle::OpenToSync(path, folder, &error);
    if (!file.IsOpen())
        throw EFileStep(ReasonOfFileError(error, WriteFailReason()),
                        QStringLiteral("cannot open %1 to sync").arg(path));
    error = file.Sync();
    file.Close();
    if (error.Failed())
        throw EFileStep(ReasonOfFileError(error, WriteFailReason()),
                        QStringLiteral("cannot sync %1").arg(path));
}

// A save's temporary file, created empty under a name no other file has, in the project's
// folder. Its creator holds an exclusive lock on it for as long as the save runs, so a temporary
// file that nobody holds locked was left by a save that died (killed, power lost).
class TempFile
{
public:
    explicit TempFile(const QString& fileName)
    {
        const QFileInfo info(fileName);
        FileError error;
        for (int attempt = 0; attempt < 100; ++attempt) {
            const QString candidate =
                info.absolutePath() + QStringLiteral("/.") + info.fileName() +
                QStringLiteral(".%1.tmp").arg(QRandomGenerator::global()->generate64(), 16, 16,
                                              QLatin1Char('0'));
            FileHandle file = FileHandle::CreateNew(candidate, &error);
            if (file.IsOpen()) {
                // Nobody else knows the name yet: the lock cannot be held elsewhere.
                file.TryLockExclusive();
                mFile = std::move(file);
                mName = candidate;
                return;
            }
            if (error.What != FileError::Kind::Exists)
                break;
        }
        throw EFileStep(
            ReasonOfFileError(error, NoTempFileReason()),
            QStringLiteral("no temporary file in %1: %2").arg(info.absolutePath(), error.Text));
    }
    ~TempFile() { Release(); }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    const QString& Name() const { return mName; }
    // The file is gone or renamed into place: the lock has nothing left to guard.
    void Release() { mFile.Close(); }

private:
    FileHandle mFile;
    QString mName;
};

void RemoveWithSideFiles(const QString& fileName)
{
    QFile::remove(fileName);
    for (const char* side : kSideFiles)
        QFile::remove(fileName + QLatin1String(side));
}

// Removes the temporary files (and their side files) that saves of this project left when they
// died; a temporary file a running save holds locked is left alone.
void RemoveStaleTempFiles(const QString& fileName)
{
    const QFileInfo info(fileName);
    const QRegularExpression pattern(QStringLiteral("^\\.") +
                                     QRegularExpression::escape(info.fileName()) +
                                     QStringLiteral("\\.[0-9a-f]{16}\\.tmp$"));
    const QDir folder(info.absolutePath());
    const QStringList names =
        folder.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        if (!pattern.match(name).hasMatch())
            continue;
        const QString path = folder.filePath(name);
        FileHandle file = FileHandle::OpenToRead(path, nullptr);
        if (!file.IsOpen())
            continue;
        const bool stale = file.TryLockExclusive();
        if (stale) {
            RemoveWithSideFiles(path);
            TLogHandler::Log(QStringLiteral("Removed %1, left by a save that did not finish")
                                 .arg(QDir::toNativeSeparators(path)));
        }
        file.Close();
    }
    // Side files whose temporary file is gone.
    for (const QString& name : names) {
        for (const char* side : kSideFiles) {
            const QString suffix = QLatin1String(side);
            if (!name.endsWith(suffix))
                continue;
            const QString owner = name.left(name.size() - suffix.size());
            if (pattern.match(owner).hasMatch() && !folder.exists(owner))
                QFile::remove(folder.filePath(name));
        }
    }
}

} // namespace

TProjectHandler& GetProjectHandler()
{
    static TProjectHandler handler;
    return handler;
}

void TProjectHandler::Fault(const char* step) const
{
    if (mFaultHook)
        mFaultHook(step);
}

bool TProjectHandler::SaveBlocked(const QString& fileName) const
{
    return !mBlockedFile.isEmpty() &&
           QFileInfo(mBlockedFile).absoluteFilePath() == QFileInfo(fileName).absoluteFilePath();
}

bool TProjectHandler::IsReadOnly(const QString& fileName)
{
    return FileIdentity::IsMarkedReadOnly(fileName);
}

bool TProjectHandler::ChangedOnDisk(const QString& fileName) const
{
    if (mKnownFile.isEmpty() ||
        QFileInfo(mKnownFile).absoluteFilePath() != QFileInfo(fileName).absoluteFilePath())
        return false;
    // A file that is gone is not written over: saving it again loses nothing.
    const FileIdentity now = FileIdentity::Of(fileName);
    return now.Exists && now != mKnownIdentity;
}

void TProjectHandler::Remember(const QString& fileName)
{
    mKnownFile = fileName;
    mKnownIdentity = FileIdentity::Of(fileName);
}

void TProjectHandler::SaveProject(TLedFactoryList& screens, const QString& fileName)
{
    if (SaveBlocked(fileName))
        throw Exception(SaveFailMessage(fileName, NotReadCompletelyReason()),
                        QStringLiteral("the file's open failed; the partial project is not "
                                       "saved over it"));
    // A link stays a link: the project is written beside the file it names and renamed over
    // that file. A link that names no file is refused rather than followed to a folder that may
    // be a drive not mounted now, or created anew by the save.
    QString target;
    const FileError resolved = FinalTarget(fileName, target);
    if (resolved.Failed())
        throw Exception(SaveFailMessage(fileName, ReasonOfFileError(resolved, WriteFailReason())),
                        QStringLiteral("cannot follow %1: %2").arg(fileName, resolved.Text));
    // The rename would go over a read-only file as over any other: the mark is the user's, and
    // a save honours it.
    if (QFileInfo::exists(target) && IsReadOnly(target))
        throw Exception(
            SaveFailMessage(target, ReadOnlyFileReason(),
                            QDir::toNativeSeparators(QFileInfo(target).absoluteFilePath())),
            QStringLiteral("%1 is read-only").arg(target));
    const QString folder = QFileInfo(target).absolutePath();
    if (QFileInfo(folder).isDir() && FileIdentity::IsMarkedReadOnly(folder))
        throw Exception(SaveFailMessage(target, ReadOnlyFolderReason()),
                        QStringLiteral("%1 is read-only").arg(folder));
    dm.SetDatabaseFile(QString());
    if (!QDir().mkpath(folder))
        throw Exception(TLanguageHandler::Current().GetMessage(QStringLiteral("Comm.CreateDirFail"),
                                                               QStringLiteral(u"创建目录失败！")) +
                            QStringLiteral("\r\n>>") + FolderOf(target),
                        folder);

    RemoveStaleTempFiles(target);
    std::unique_ptr<TempFile> temp;
    bool inTransaction = false;
    try {
        temp = std::make_unique<TempFile>(target);
        const QString tempFile = temp->Name();
        dm.SetDatabaseFile(tempFile);
        if (!dm.Connected())
            throw EFileStep(NoTempFileReason(), QStringLiteral("cannot open %1").arg(tempFile));
        dm.StartTransaction();
        inTransaction = true;
        {
            // No window events run while the rows are written: the objects cannot change or go.
            // Each statement is prepared once and the ids are counted as rows go in.
            DbBatch batch(dm.Connection());
            for (const TLedFactory* screen : screens) {
                Fault("write");
                screen->SaveTo(dm.GetNextId(QStringLiteral("ScreenInfo")));
            }
        }
        dm.Commit();
        inTransaction = false;
        dm.SetDatabaseFile(QString());
        Fault("sync");
        SyncPath(tempFile, false);
        // A stale side file of the old project would be applied to the new one.
        for (const char* side : kSideFiles)
            QFile::remove(target + QLatin1String(side));
        Fault("rename");
        const FileError renamed = RenameOver(tempFile, target);
        // Refused whatever the permissions: the file (or its folder) is marked append-only or
        // immutable; the folder itself may be writable.
        if (renamed.What == FileError::Kind::Protected)
            throw EFileStep(CannotReplaceReason(),
                            QStringLiteral("cannot replace %1: %2").arg(target, renamed.Text));
        if (renamed.Failed())
            throw EFileStep(ReasonOfFileError(renamed, WriteFailReason()),
                            QStringLiteral("cannot replace %1: %2").arg(target, renamed.Text));
        temp.reset();
        // The new file is in place: the save has succeeded. A folder that cannot be synced
        // only leaves the rename less sure to outlive a power cut, so it is logged; reporting
        // the save as failed would leave the screens holding files the saved project names.
        try {
            Fault("folder sync");
            SyncPath(folder, true);
        } catch (const Exception& e) {
            TLogHandler::Log(
                QStringLiteral("Project saved, but its folder was not synced: %1").arg(e.Detail()));
        }
    } catch (const Exception& e) {
        if (inTransaction) {
            try {
                dm.RollBack();
            } catch (const Exception&) {
            }
        }
        dm.SetDatabaseFile(QString());
        if (temp)
            RemoveWithSideFiles(temp->Name());
        temp.reset();
        if (QFileInfo::exists(fileName))
            dm.SetDatabaseFile(fileName);
        TLogHandler::Log(QStringLiteral("Project save failed: %1").arg(e.Detail()));
        const QString reason =
            dynamic_cast<const EFileStep*>(&e) ? e.Message() : ReasonOfDatabaseError(e.Detail());
        throw Exception(SaveFailMessage(target, reason), e.Detail());
    }
    // Only now is the project on disk: the screens may let go of the files they owned.
    for (TLedFactory* screen : screens)
        screen->AfterSave();
    dm.SetDatabaseFile(fileName);
    Remember(fileName);
}

void TProjectHandler::OpenProject(TLedFactoryList& screens, const QString& fileName,
                                  const QList<TScanSetInfo>& scanSets,
                                  const TProgramInfo::PreviewMaker& previewMaker)
{
    if (!QFileInfo::exists(fileName))
        return;
    // Refused before the file is handed to the database, which would take an empty file for a
    // new project and write the schema into it: a file that is not a project is never written.
    const QFileInfo info(fileName);
    QString refused;
    if (!info.isFile() || info.size() == 0) {
        refused = NotProjectReason();
    } else {
        QFile probe(fileName);
        if (!probe.open(QIODevice::ReadOnly))
            refused = UnreadableReason();
    }
    if (!refused.isEmpty()) {
        mBlockedFile = fileName;
        TLogHandler::Log(QStringLiteral("Project %1 not opened: %2").arg(fileName, refused));
        throw Exception(OpenFailMessage(refused), QStringLiteral("cannot open %1").arg(fileName));
    }
    dm.SetDatabaseFile(QString());
    dm.SetDatabaseFile(fileName);
    if (!dm.Connected()) {
        mBlockedFile = fileName;
        // The project key did not open it: another program's file, or one whose first pages
        // are damaged, which no reader can tell apart.
        throw Exception(OpenFailMessage(NotProjectOrDamagedReason()),
                        QStringLiteral("cannot open %1").arg(fileName));
    }
    try {
        // One read transaction: the file is locked and checked once rather than for every row,
        // and its decrypted pages stay cached throughout. Each statement is prepared once, and
        // each table the screens, programs and regions read is read whole, once, its rows
        // grouped by the id they are found by.
        DbBatch batch(dm.Connection());
        if (mReadWholeTables)
            dm.Connection().CacheRows();
        dm.StartTransaction();
        try {
            std::vector<int> ids;
            {
                DbQuery query(dm.Connection(),
                              QStringLiteral("select * from ScreenInfo order by ID"));
                while (query.Next())
                    ids.push_back(query.Int(QStringLiteral("ID")));
            }
            for (int id : ids) {
                auto screen = std::make_unique<TLedFactory>(previewMaker);
                screen->SetScreenId(id);
                TLedFactory* added = screen.get();
                screens.Add(std::move(screen));
                added->LoadFrom(id, scanSets);
            }
        } catch (...) {
            try {
                dm.RollBack();
            } catch (const Exception&) {
            }
            throw;
        }
        dm.Commit();
    } catch (const Exception& e) {
        mBlockedFile = fileName;
        throw Exception(OpenFailMessage(DamagedReason()), e.Detail());
    }
    if (SaveBlocked(fileName))
        mBlockedFile.clear();
    Remember(fileName);
}
