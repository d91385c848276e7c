// The scan-configuration tool: an outside program that leaves scan-set pairs in Pelvar/. It is
// configured in configs.xml, under SystemParams:
//
//     <ScanTool><Program>/opt/tools/scantool</Program>
//               <Argument>--pelvar</Argument><Argument>/path/Pelvar</Argument></ScanTool>
//
// and started without a shell, with its arguments as a list followed by the main window's id
// in decimal; the program does not wait for it. Its new sets are seen through the watcher of
// Pelvar/.
#pragma once

#include <QString>
#include <QStringList>

class TScanTool
{
public:
    // The configured tool read from configs.xml (empty program when none is set).
    static TScanTool Load(const QString& configsFileName);

    bool Configured() const { return !mProgram.isEmpty(); }
    const QString& Program() const { return mProgram; }
    // The program started: a name with a folder that is not whole is taken from the
    // installation folder; a bare name is looked up on the search path.
    QString ProgramPath() const;
    const QStringList& Arguments() const { return mArguments; }

    // Starts the tool through the desktop service with `windowId` appended; false when it
    // could not be started or none is configured.
    bool Start(quint64 windowId) const;

private:
    QString mProgram;
    QStringList mArguments;
};
