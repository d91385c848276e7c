// Reads the two files of a scan-tool set (Pelvar/<name>.SCF and .SEF) for the card files that
// copy them. A set's name comes from the installation's configuration, so a name that could
// reach outside the scan tool's folder is refused, and each file is checked for the length
// its copy needs when it is read.
#pragma once

#include <QByteArray>
#include <QString>

class TMonitorInfo;
class TSystemConfigHandler;

class ScanSetFiles
{
public:
    ScanSetFiles() = delete;

    // Refuses a set name holding "/", "\" or "..".
    static void CheckSetName(const QString& name);
    // The whole file; raises naming it when it cannot be read or is shorter than minSize
    // (or, with exactSize, of any other length).
    static QByteArray ReadSetFile(const QString& fileName, qint64 minSize, bool exactSize);

    // The .SCF (78 bytes) and .SEF (at least 10 bytes) of the set at a list index.
    static QByteArray ReadScf(const TSystemConfigHandler& handler, int index, QString* fileName);
    static QString SefFileName(const TSystemConfigHandler& handler, int index);

    // A scan extension goes to the card when the screen's set is one of the scan tool's and
    // its .SEF file exists.
    static bool HasScanExtension(const TMonitorInfo& monitor, const TSystemConfigHandler& handler);
};
