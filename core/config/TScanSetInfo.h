// One scan setting of a control card. Screens point into the installation's list of them by
// index, so the order of the list is part of what projects store.
#pragma once

#include <QString>

#include <cstdint>

struct TScanSetInfo
{
    // The set's name: its key in configs.xml and, for a set of the scan tool, the base name of
    // its .SEF/.SCF pair in Pelvar/.
    QString Name;
    int32_t ScanType = 0;
    int32_t RowCount = 0;
    int32_t WindingDigit = 0;
    int32_t BitControl = 0;
    int32_t DecodedMode = 0;
    int32_t ColorCount = 0;
    // A built-in set: shown read-only and never deleted.
    bool DefaultTemplate = false;
    // -1 for a set of configs.xml; for a set of the scan tool its position among those sets,
    // the number also written into its two files.
    int32_t Index = -1;

    static TScanSetInfo Create(const QString& name)
    {
        TScanSetInfo info;
        info.Name = name;
        return info;
    }

    static TScanSetInfo CreateFull(const QString& name, int32_t scanType, bool defaultTemplate,
                                   int32_t colorCount, int32_t decodedMode, int32_t bitControl,
                                   int32_t windingDigit, int32_t rowCount)
    {
        TScanSetInfo info;
        info.Name = name;
        info.ScanType = scanType;
        info.DefaultTemplate = defaultTemplate;
        info.ColorCount = colorCount;
        info.DecodedMode = decodedMode;
        info.BitControl = bitControl;
        info.WindingDigit = windingDigit;
        info.RowCount = rowCount;
        return info;
    }

    bool operator==(const TScanSetInfo&) const = default;
};
