// The installation's folders: the base folder (the program's own, or one a test points at)
// and the folders directly inside it, and the names of new files in its project folder. Depends on nothing else of the program, so the log,
// the language texts and the configuration files all take their paths from here.
#pragma once

#include <QString>

class InstallFolders
{
public:
    // Every folder is answered with its trailing '/'.

    // The base folder: the folder of the program file, unless SetAppPath points it elsewhere.
    static QString AppPath();
    // Points the base folder at another folder (tests use a temporary one); an empty text
    // goes back to the program's folder. Set it before the log or any handler starts.
    static void SetAppPath(const QString& folder);

    static QString ProjectPath();
    static QString ConfigPath();
    static QString BinPath();
    static QString LanguagesPath();
    static QString LogsPath();
    static QString PelvarPath();
    // The picture editor's scratch folder, created when it does not exist.
    static QString TempPath();
    // Creates Project/ and bin/ when they are missing. False when one could not be made.
    static bool CreateFolders();

    // Names of new files in Project/. The project file the program starts with.
    static QString DefaultProjectFileName();
    // "qb", the millisecond tick count and ".rtf" / ".cgr". A name is reserved for the
    // program's run when it is handed out, so two names asked for before either is written
    // never coincide.
    static QString NewRtfFileName();
    static QString NewGridFileName();
    // A free name for a copy of the source: the source's own file name when it is free,
    // otherwise "<base>.<n><.ext>" for the first free n from 1.
    static QString CopyFileName(const QString& sourceFileName);
};
