// The file dialogs of the system, shown through one replaceable service: the program shows
// real modal dialogs, tests install an answering service so nothing ever blocks.
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

class FileDialogService
{
public:
    enum class Kind
    {
        OpenFile,
        OpenFiles,
        SaveFile,
        Folder
    };

    struct Request
    {
        QWidget* owner = nullptr;
        Kind kind = Kind::OpenFile;
        QString caption;
        // The folder shown first, or (for a save) the offered file name with its folder.
        QString path;
        // Filters in Qt's form: "Pictures (*.bmp *.png);;All files (*)".
        QString filter;
        // A save asks before it replaces an existing file.
        bool confirmOverwrite = true;
    };

    virtual ~FileDialogService() = default;

    // Shows the dialog and returns the chosen paths; empty when the user cancelled.
    virtual QStringList Show(const Request& request) = 0;

    // The service in use: the real one unless another was installed.
    static FileDialogService& Current();
    // Installs `service` (not owned); null puts the real one back. Returns the previous one.
    static FileDialogService* Install(FileDialogService* service);
};

// Each returns an empty text (or list) when the user cancelled.
QString GetOpenFileName(QWidget* owner, const QString& caption, const QString& folder,
                        const QString& filter);
QStringList GetOpenFileNames(QWidget* owner, const QString& caption, const QString& folder,
                             const QString& filter);
QString GetSaveFileName(QWidget* owner, const QString& caption, const QString& fileName,
                        const QString& filter, bool confirmOverwrite = true);
QString GetExistingDirectory(QWidget* owner, const QString& caption, const QString& folder);
