// The installation's folders, the names of new and copied content files, the project file
// filter, the version text and status posting to the main window. The configuration files
// (configs.xml, scan sets, colony and GPRS settings) are read and written by the same class.
#pragma once

#include <QEvent>
#include <QObject>
#include <QString>

#include <cstdint>

// The status code message of the main window, delivered as a posted event.
class TStatusEvent : public QEvent
{
public:
    // The window message number the status codes travel under.
    static constexpr int kStatusMessage = 0x801;

    explicit TStatusEvent(int code) : QEvent(EventType()), mCode(code) {}

    static QEvent::Type EventType() { return static_cast<QEvent::Type>(QEvent::User + kStatusMessage); }
    int Code() const { return mCode; }

private:
    int mCode;
};

class TSystemConfigHandler
{
public:
    TSystemConfigHandler();
    ~TSystemConfigHandler();

    TSystemConfigHandler(const TSystemConfigHandler&) = delete;
    TSystemConfigHandler& operator=(const TSystemConfigHandler&) = delete;

    // --- Folders. Every folder is answered with its trailing '/'.

    // The base folder: the folder of the program file, unless SetAppPath points it elsewhere.
    // Every other folder of the installation lies directly inside it.
    static QString GetAppPath();
    // Points the base folder at another folder (tests use a temporary one); an empty text
    // goes back to the program's folder. Set it before the log or any handler starts.
    static void SetAppPath(const QString& folder);

    static QString GetProjectPath();
    static QString GetConfigPath();
    static QString GetBinPath();
    static QString GetLanguagesPath();
    static QString GetLogsPath();
    static QString GetPelvarPath();
    // The picture editor's scratch folder, created when it does not exist.
    static QString GetTempPath();
    // Creates Project/ and bin/ when they are missing; loading the configuration does this
    // first at start-up. Returns false when one of them could not be made.
    static bool CreateFolders();

    static QString GetDefaultProjectFileName();

    // --- Content-file names.

    // "qb", the millisecond tick count and ".rtf" / ".cgr" in Project/. A name is reserved
    // for the program's run when it is handed out, so two names asked for before either is
    // written never coincide.
    static QString NewRtfFileName();
    static QString NewGridFileName();
    // A free name in Project/ for a copy of the source: the source's own file name when it is
    // free, otherwise "<base>.<n><.ext>" for the first free n from 1.
    static QString GetCopyFileName(const QString& sourceFileName);

    // The largest size the font-size lists offer.
    static constexpr int GetMaxFontSize() { return 500; }
    // The colour value of an unlit LED: every canvas, page and preview is cleared with it.
    static constexpr std::uint32_t GetBackgroundColor() { return 0; }
    // The program's version text, from the build.
    static QString GetFileVersion();

    // --- Status posting.

    // Posts the status code to the registered receiver as a TStatusEvent and returns at once;
    // any thread may call it. Without a receiver the code is dropped.
    static void PostStatus(int code);
    // The object that receives status codes (the main window, or whatever stands in for it
    // until the main window exists); nullptr removes it. A receiver that is destroyed is
    // removed by itself.
    static void SetStatusReceiver(QObject* receiver);
};
