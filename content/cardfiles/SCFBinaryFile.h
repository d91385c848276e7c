// The screen configuration file ("SCF"): the screen's size, scan setting, colour and grey
// levels, scan timing and network settings, 68 body bytes. The one card file the system also
// reads back: the card answers its configuration in this layout.
#pragma once

#include "core/cardfiles/BinaryFileBase.h"
#include "core/config/TScanSetInfo.h"

#include <QList>
#include <QString>

#include <array>

class TMonitorInfo;
class TSystemConfigHandler;

class SCFBinaryFile : public BinaryFileBase
{
public:
    static constexpr qint64 kBodySize = 68;
    // A scan-tool set's own .SCF file: a whole screen configuration.
    static constexpr qint64 kSetFileSize = 78;
    static constexpr int kColonyFlag = 0x400;
    static constexpr int kExternalSetFlag = 0x10;

    // The screen is not owned. isColonyCard: the screen's name is on the GPRS colony list.
    SCFBinaryFile(TMonitorInfo* monitor, bool isColonyCard);

    // The file for a screen of the installation: the colony flag from its list and, when the
    // screen's scan set comes from the scan tool, that set's .SCF file (checked, see
    // ScanSetFiles).
    static std::unique_ptr<SCFBinaryFile> ForScreen(TMonitorInfo* monitor,
                                                    const TSystemConfigHandler& handler);

    TMonitorInfo* Monitor() const { return mMonitor; }
    bool IsColonyCard() const { return mIsColonyCard; }

    // The .SCF file of the screen's scan-tool set; refused (naming the file) unless it is
    // 78 bytes long.
    void SetScanSetFile(const QByteArray& bytes, const QString& fileName);
    const QByteArray& ScanSetFile() const { return mScanSetFile; }

    // Where the scan tool's sets start in the installation's list, and that list, for reading
    // back. Without a start the tool's numbers count from 0; without a list the screen keeps
    // its scan set.
    void SetPelvarFirstIndex(int index) { mPelvarFirstIndex = index; }
    void SetScanSets(const QList<TScanSetInfo>& sets) { mScanSets = sets; }

    // Parses a screen configuration (the buffer at body offset 0) into the screen. The whole
    // body is read and checked first: a short body, a colour mode other than 1..3 or a grey
    // code other than 0, 5 and 8 is refused as malformed and the screen keeps its settings.
    void ReadBody(IBuffer& buffer) override;

    // "a.b.c.d" with four decimal parts 0..255; anything else is refused naming the field.
    static std::array<quint8, 4> ParseAddress(const QString& text, const QString& field);

protected:
    // Raises a clear error (nothing is half written): no scan set, a scan-tool set without
    // its file, a value that does not fit its field, a malformed address.
    void WriteBody(IBuffer& buffer) override;

private:
    int PelvarFirstIndex() const;

    TMonitorInfo* mMonitor;
    bool mIsColonyCard;
    QByteArray mScanSetFile;
    QString mScanSetFileName;
    int mPelvarFirstIndex = -1;
    QList<TScanSetInfo> mScanSets;
};
