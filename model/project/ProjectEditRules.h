// The rules of editing a project that hold whatever window shows it: the card model's limits on
// adding programs and regions (each refusal gives the warning the user reads), the default
// names of new screens, programs, regions and copies among the names already there, and the
// settings a new screen starts with.
#pragma once

#include "core/cardmodels/TCardModelInfo.h"
#include "core/settings/TMonitorInfo.h"

#include <QList>
#include <QString>
#include <QStringList>

class TLedFactory;
class TLedFactoryList;
class TProgramInfo;

class ProjectEditRules
{
public:
    // --- The card model's limits; false with `warning` set when `n` more do not fit.
    static bool CanAddPrograms(const TLedFactory& screen, int n, QString& warning);
    static bool CanAddRegions(const TLedFactory& screen, const TProgramInfo& program, int n,
                              QString& warning);
    static bool CanAddRegionsOfType(const TLedFactory& screen, const TProgramInfo& program,
                                    int regionType, int n, QString& warning);
    // A program of `screen` could take every region of `source` (their number and each kind's).
    static bool CanHoldRegionsOf(const TLedFactory& screen, const TProgramInfo& source,
                                 QString& warning);

    // --- Names.
    // `format` with `number`; when a sibling carries it, with 1, 2, 3 ... until one is free. A
    // format without a number gives itself, then itself with " 2", " 3" ...
    static QString MakeUniqueName(const QString& format, int number, const QStringList& siblings);
    // The default name format of a region type ("字幕%d" ...); "区域%d" for another type.
    static QString RegionNameFormat(int regionType);
    // The type's format with the number of regions of that type + 1, made unique among the
    // program's regions.
    static QString MakeRegionName(int regionType, int countOfType, const QStringList& siblings);
    // "复件 X"; when a sibling carries it, "复件 (2) X", "复件 (3) X" ...
    static QString MakeCloneName(const QString& name, const QStringList& siblings);

    // --- A new screen's settings.
    // The default screen: 1024 x 128 lowered to the first card-model record's largest size,
    // colour mode 0, no grey, scan set 0; the card settings take that record's model, colour
    // count, grey code and capacity. Set 0 is the first of `scanSets`, the installation's list.
    static void ApplyDefaultScreen(TMonitorInfo& settings, const QString& name,
                                   const TCardModelInfo& record0,
                                   const QList<TScanSetInfo>& scanSets);
    // A screen of the values chosen in the screen-parameter dialog: the name, the chosen size,
    // colours and board type, the card settings from the model record, then the dialog's
    // timing values and advanced flag.
    static void ApplyChosenScreen(TMonitorInfo& settings, const QString& name,
                                  const TMonitorInfo& chosen, const TCardModelInfo& record);
    // The first screen that uses the GPRS link, whose parameters a new screen copies; null.
    static TLedFactory* FirstGprsScreen(const TLedFactoryList& screens);
    static void CopyGprsParameters(const TLedFactory& from, TLedFactory& to);
};
