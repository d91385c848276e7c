// The installation's folders: the base folder (the program's own, or one a test points at)
// and the folders directly inside it. Depends on nothing else of the program, so the log,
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
};
