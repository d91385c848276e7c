// The file dialogs and the service that shows them.
#include "ui/services/FileDialogService.h"

#include <QFileDialog>

#include <atomic>

namespace {

// The real service: each kind blocks in Qt's static modal dialog, and every answer is returned as
// a list.
class ModalFileDialogService : public FileDialogService
{
public:
    QStringList Show(const Request& request) override
    {
        QFileDialog::Options options;
        // The overwrite question only matters to a save dialog. The option is still passed to
        // every kind.
        if (!request.confirmOverwrite)
            options |= QFileDialog::DontConfirmOverwrite;
        switch (request.kind) {
        case Kind::OpenFile:
            // Single turns the empty string that Qt returns on cancel into an empty list.
            return Single(QFileDialog::getOpenFileName(request.owner, request.caption, request.path,
                                                       request.filter, nullptr, options));
        case Kind::OpenFiles:
            // Qt already returns an empty list when this dialog is cancelled.
            return QFileDialog::getOpenFileNames(request.owner, request.caption, request.path,
                                                 request.filter, nullptr, options);
        case Kind::SaveFile:
            return Single(QFileDialog::getSaveFileName(request.owner, request.caption, request.path,
                                                       request.filter, nullptr, options));
        case Kind::Folder:
            // Folder dialogs always show folders only, whatever the request's options.
            return Single(QFileDialog::getExistingDirectory(
                request.owner, request.caption, request.path, options | QFileDialog::ShowDirsOnly));
        }
        // Reached only for a Kind value outside the enumerators.
        return {};
    }

private:
    static QStringList Single(const QString& path)
    {
        return path.isEmpty() ? QStringList() : QStringList{path};
    }
};

ModalFileDialogService& ModalService()
{
    // Built on first use and kept for the rest of the run.
    static ModalFileDialogService service;
    return service;
}

// Null means the modal service is in use. The pointer is atomic, so Current and Install never see
// a half-written value.
std::atomic<FileDialogService*> gInstalled{nullptr};

QStringList ShowDialog(QWidget* owner, FileDialogService::Kind kind, const QString& caption,
                       const QString& path, const QString& filter, bool confirmOverwrite)
{
    FileDialogService::Request request;
    request.owner = owner;
    request.kind = kind;
    request.caption = caption;
    request.path = path;
    request.filter = filter;
    request.confirmOverwrite = confirmOverwrite;
    // Every helper goes through Current, so an installed service receives the same Request the
    // modal one would.
    return FileDialogService::Current().Show(request);
}

QString First(const QStringList& paths)
{
    // An empty list becomes an empty string. When an installed service returns several paths, only
    // the first is kept.
    return paths.isEmpty() ? QString() : paths.constFirst();
}

} // namespace

FileDialogService& FileDialogService::Current()
{
    FileDialogService* installed = gInstalled.load();
    // Installing null makes this fall back to the modal service.
    return installed ? *installed : ModalService();
}

FileDialogService* FileDialogService::Install(FileDialogService* service)
{
    // Returning the previous service lets a test restore it by installing it again. The service is
    // not owned, so it must outlive its installation.
    return gInstalled.exchange(service);
}

QString GetOpenFileName(QWidget* owner, const QString& caption, const QString& folder,
                        const QString& filter)
{
    return First(
        ShowDialog(owner, FileDialogService::Kind::OpenFile, caption, folder, filter, true));
}

QStringList GetOpenFileNames(QWidget* owner, const QString& caption, const QString& folder,
                             const QString& filter)
{
    // Overwrite confirmation is set for open dialogs too, where it has no effect.
    return ShowDialog(owner, FileDialogService::Kind::OpenFiles, caption, folder, filter, true);
}

QString GetSaveFileName(QWidget* owner, const QString& caption, const QString& fileName,
                        const QString& filter, bool confirmOverwrite)
{
    return First(ShowDialog(owner, FileDialogService::Kind::SaveFile, caption, fileName, filter,
                            confirmOverwrite));
}

QString GetExistingDirectory(QWidget* owner, const QString& caption, const QString& folder)
{
    // Folder dialogs take no filter, and the Request gets an empty one.
    return First(
        ShowDialog(owner, FileDialogService::Kind::Folder, caption, folder, QString(), true));
}
