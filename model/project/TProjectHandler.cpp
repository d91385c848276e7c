// The project file's save and open.
#include "model/project/TProjectHandler.h"

#include "core/database/DbQuery.h"
#include "core/database/EDatabaseError.h"
#include "core/database/Tdm.h"
#include "core/language/TLanguageHandler.h"
#include "core/log/TLogHandler.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

const char* const kSideFiles[] = {"-journal", "-wal", "-shm"};

QString FolderOf(const QString& fileName)
{
    return QDir::toNativeSeparators(QFileInfo(fileName).absolutePath()) + QDir::separator();
}

QString SaveFailMessage(const QString& fileName)
{
    return TLanguageHandler::Current().GetMessage(QStringLiteral("Comm.SaveProjectFail"),
                                                  QStringLiteral(u"保存工程失败！")) +
           QStringLiteral("\r\n>>") + FolderOf(fileName);
}

QString OpenFailMessage()
{
    return TLanguageHandler::Current().GetMessage(QStringLiteral("Comm.OpenProjectFail"),
                                                  QStringLiteral(u"打开工程失败！"));
}

// Syncs a file or folder to the disk; raises on failure.
void SyncPath(const QString& path, bool folder)
{
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), folder ? (O_RDONLY | O_DIRECTORY) : O_RDWR);
    if (fd < 0)
        throw EDatabaseError(QStringLiteral("cannot open %1 to sync").arg(path));
    const int rc = ::fsync(fd);
    ::close(fd);
    if (rc != 0)
        throw EDatabaseError(QStringLiteral("cannot sync %1").arg(path));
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
        for (int attempt = 0; attempt < 100; ++attempt) {
            const QString candidate =
                info.absolutePath() + QStringLiteral("/.") + info.fileName() +
                QStringLiteral(".%1.tmp").arg(QRandomGenerator::global()->generate64(), 16, 16,
                                              QLatin1Char('0'));
            const int fd = ::open(QFile::encodeName(candidate).constData(),
                                  O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
            if (fd >= 0) {
                // Nobody else knows the name yet: the lock cannot be held elsewhere.
                ::flock(fd, LOCK_EX | LOCK_NB);
                mFd = fd;
                mName = candidate;
                return;
            }
            if (errno != EEXIST)
                break;
        }
        throw EDatabaseError(QStringLiteral("no temporary file in %1").arg(info.absolutePath()));
    }
    ~TempFile() { Release(); }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    const QString& Name() const { return mName; }
    // The file is gone or renamed into place: the lock has nothing left to guard.
    void Release()
    {
        if (mFd >= 0)
            ::close(mFd);
        mFd = -1;
    }

private:
    int mFd = -1;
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
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            continue;
        const bool stale = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        if (stale) {
            RemoveWithSideFiles(path);
            TLogHandler::Log(QStringLiteral("Removed %1, left by a save that did not finish")
                                 .arg(QDir::toNativeSeparators(path)));
        }
        ::close(fd);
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

void TProjectHandler::SaveProject(TLedFactoryList& screens, const QString& fileName)
{
    if (SaveBlocked(fileName))
        throw Exception(SaveFailMessage(fileName),
                        QStringLiteral("the file's open failed; the partial project is not "
                                       "saved over it"));
    dm.SetDatabaseFile(QString());
    const QString folder = QFileInfo(fileName).absolutePath();
    if (!QDir().mkpath(folder))
        throw Exception(TLanguageHandler::Current().GetMessage(QStringLiteral("Comm.CreateDirFail"),
                                                               QStringLiteral(u"创建目录失败！")) +
                            QStringLiteral("\r\n>>") + FolderOf(fileName),
                        folder);

    RemoveStaleTempFiles(fileName);
    std::unique_ptr<TempFile> temp;
    bool inTransaction = false;
    try {
        temp = std::make_unique<TempFile>(fileName);
        const QString tempFile = temp->Name();
        dm.SetDatabaseFile(tempFile);
        if (!dm.Connected())
            throw EDatabaseError(QStringLiteral("cannot open %1").arg(tempFile));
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
            QFile::remove(fileName + QLatin1String(side));
        Fault("rename");
        if (::rename(QFile::encodeName(tempFile).constData(),
                     QFile::encodeName(fileName).constData()) != 0)
            throw EDatabaseError(QStringLiteral("cannot replace %1").arg(fileName));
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
        throw Exception(SaveFailMessage(fileName), e.Detail());
    }
    // Only now is the project on disk: the screens may let go of the files they owned.
    for (TLedFactory* screen : screens)
        screen->AfterSave();
    dm.SetDatabaseFile(fileName);
}

void TProjectHandler::OpenProject(TLedFactoryList& screens, const QString& fileName,
                                  const TProgramInfo::PreviewMaker& previewMaker)
{
    if (!QFileInfo::exists(fileName))
        return;
    dm.SetDatabaseFile(QString());
    dm.SetDatabaseFile(fileName);
    if (!dm.Connected()) {
        mBlockedFile = fileName;
        throw Exception(OpenFailMessage(), QStringLiteral("cannot open %1").arg(fileName));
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
                added->LoadFrom(id);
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
        throw Exception(OpenFailMessage(), e.Detail());
    }
    if (SaveBlocked(fileName))
        mBlockedFile.clear();
}
