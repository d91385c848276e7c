/*
 * Checks a screen's card-model limits before programs or regions are added, builds default names
 * that avoid the names already present, and fills a new screen's settings from defaults or from a
 * chosen screen. Each limit check asks the screen (TLedFactory) whether n more items would pass
 * the model's maximum and, on refusal, formats the warning from the main window's texts with that
 * maximum filled in. CanHoldRegionsOf tests a source program's regions against a fresh empty
 * program of the screen's size: first the total, then each kind that occurs. The naming helpers
 * share MakeUniqueName, which tries a numbered format and otherwise appends numbers.
 */
#include "model/project/ProjectEditRules.h"

#include "core/language/SafeFormat.h"
#include "core/language/TextSection.h"
#include "core/settings/TGprsParameterInfo.h"
#include "model/project/TLedFactory.h"
#include "model/project/TProgramInfo.h"
#include "model/regions/RegionKinds.h"
#include "model/regions/TRegionInfo.h"

#include <QVariantList>

#include <algorithm>

namespace {
// The texts are the main window's, where the user meets them.
const TextSection kEditTexts(QStringLiteral("TMainForm"));
} // namespace

bool ProjectEditRules::CanAddPrograms(const TLedFactory& screen, int n, QString& warning)
{
    // The screen compares against its current card model; e.g. with MaxPrograms 8 and 7 programs,
    // n = 1 passes and n = 2 is refused.
    if (!screen.ExceedsProgramLimit(n))
        return true;
    // The warning carries the model's maximum, not the number of programs already there.
    warning = kEditTexts.Format("Messages.MaxProgramCountInfo", u"最大支持%d个节目！",
                                {screen.CardModel().MaxPrograms});
    return false;
}

bool ProjectEditRules::CanAddRegions(const TLedFactory& screen, const TProgramInfo& program, int n,
                                     QString& warning)
{
    if (!screen.ExceedsRegionLimit(program, n))
        return true;
    warning = kEditTexts.Format("Messages.MaxRegionCountInfo", u"最大支持%d个区域！",
                                {screen.CardModel().MaxRegions});
    return false;
}

bool ProjectEditRules::CanAddRegionsOfType(const TLedFactory& screen, const TProgramInfo& program,
                                           int regionType, int n, QString& warning)
{
    int limit = 0;
    // The screen fills limit only for a type the kinds' table knows; an unknown type passes and
    // limit stays 0.
    if (!screen.ExceedsRegionTypeLimit(program, regionType, limit, n))
        return true;
    warning =
        kEditTexts.Format("Messages.MaxRegionDetailCountInfo", u"该区域最大支持%d个！", {limit});
    return false;
}

bool ProjectEditRules::CanHoldRegionsOf(const TLedFactory& screen, const TProgramInfo& source,
                                        QString& warning)
{
    // An empty program sized like the screen, so the counts tested are exactly those of source; it
    // gets no canvas control.
    const TProgramInfo empty(nullptr, screen.Settings().Height(), screen.Settings().Width());
    if (!CanAddRegions(screen, empty, source.Regions().Count(), warning))
        return false;
    // A kind with no region in source is skipped, so a limit of 0 for an unused kind does not
    // refuse.
    for (const TRegionKind& kind : RegionKinds::All()) {
        int count = 0;
        for (const TRegionInfo* region : source.Regions())
            count += region->RegionType() == kind.TypeCode ? 1 : 0;
        // The first kind over its limit sets warning and ends the check.
        if (count > 0 && !CanAddRegionsOfType(screen, empty, kind.TypeCode, count, warning))
            return false;
    }
    return true;
}

QString ProjectEditRules::MakeUniqueName(const QString& format, int number,
                                         const QStringList& siblings)
{
    QString name;
    // A failed format, or one that gives back the format unchanged, means there is no number slot;
    // e.g. "Screen" gives "Screen", then "Screen 2", "Screen 3" as those are taken.
    if (!SafeFormat::TryFormat(format, {number}, name) || name == format) {
        // No number in the format: the plain name, then the name with a number after it.
        if (!siblings.contains(format))
            return format;
        // The loop ends because siblings is finite: among n siblings one of 2 .. n + 2 is free.
        for (int n = 2;; ++n) {
            const QString candidate = format + QLatin1Char(' ') + QString::number(n);
            if (!siblings.contains(candidate))
                return candidate;
        }
    }
    if (!siblings.contains(name))
        return name;
    // Among n siblings one of the numbers 1 .. n + 1 is free.
    for (int n = 1;; ++n) {
        // The search restarts from 1, not from number + 1: with format "Program%d", number 3 and
        // siblings "Program1" and "Program3", n = 1 is taken and n = 2 gives "Program2".
        SafeFormat::TryFormat(format, {n}, name);
        if (!siblings.contains(name))
            return name;
    }
}

QString ProjectEditRules::RegionNameFormat(int regionType)
{
    // A known type uses its kind's own text key and default; the fallback keeps a number slot, so
    // MakeUniqueName still numbers it.
    if (const TRegionKind* kind = RegionKinds::Find(regionType))
        return kEditTexts.Text(QLatin1String(kind->NameKey), kind->NameDefault);
    return kEditTexts.Text("Messages.RegionNameDefaul", u"区域%d");
}

QString ProjectEditRules::MakeRegionName(int regionType, int countOfType,
                                         const QStringList& siblings)
{
    // countOfType is the number already of that type, so the first region of a kind asks for
    // number 1.
    return MakeUniqueName(RegionNameFormat(regionType), countOfType + 1, siblings);
}

QString ProjectEditRules::MakeCloneName(const QString& name, const QStringList& siblings)
{
    const QString prefix = kEditTexts.Text("Messages.CloneAddText", u"复件");
    // The first try carries no number; later tries put "(2)", "(3)" ... between the prefix and the
    // name.
    QString candidate = prefix + QLatin1Char(' ') + name;
    // Among n siblings one of the numbers 2 .. n + 2 is free, so the search ends.
    for (int n = 2; siblings.contains(candidate); ++n)
        candidate = QStringLiteral("%1 (%2) %3").arg(prefix).arg(n).arg(name);
    return candidate;
}

// --- A new screen's settings.

void ProjectEditRules::ApplyDefaultScreen(TMonitorInfo& settings, const QString& name,
                                          const TCardModelInfo& record0,
                                          const QList<TScanSetInfo>& scanSets)
{
    // Each side starts at the default and is lowered only when the record gives a positive
    // maximum; a maximum of 0 or less leaves the default.
    int width = TMonitorInfo::kDefaultWidth;
    int height = TMonitorInfo::kDefaultHeight;
    if (record0.MaxWidth > 0)
        width = std::min(width, int(record0.MaxWidth));
    if (record0.MaxHeight > 0)
        height = std::min(height, int(record0.MaxHeight));
    settings.SetName(name);
    settings.SetWidth(width);
    settings.SetHeight(height);
    settings.SetColorMode(0);
    settings.SetColorGrayed(0);
    TControlCardInfo& card = settings.ControlCardInfo();
    card.SetModel(record0.Name);
    card.SetColorCount(record0.ColorMode);
    card.SetGreyScale(record0.GreyLevels);
    // The capacity is stored in bytes, capped at the largest int.
    card.SetCapacity(int(std::min<qint64>(record0.CapacityKB * 1024, INT32_MAX)));
    settings.SetScanSetIndex(0, scanSets);
    settings.SetUseAdvancedConfig(false);
}

void ProjectEditRules::ApplyChosenScreen(TMonitorInfo& settings, const QString& name,
                                         const TMonitorInfo& chosen, const TCardModelInfo& record)
{
    settings.SetName(name);
    settings.SetWidth(chosen.Width());
    settings.SetHeight(chosen.Height());
    settings.SetColorMode(chosen.ColorMode());
    settings.SetColorGrayed(chosen.ColorGrayed());
    TControlCardInfo& card = settings.ControlCardInfo();
    card.SetModel(record.Name);
    card.SetColorCount(record.ColorMode);
    card.SetGreyScale(record.GreyLevels);
    // The kilobytes are widened to 64 bits before multiplying, then capped; e.g. 4,194,304 KB
    // gives 4,294,967,296 bytes, stored as 2,147,483,647.
    card.SetCapacity(int(std::min<qint64>(qint64(record.CapacityKB) * 1024, INT32_MAX)));
    // The scan set is taken from chosen itself, not looked up in a list by index.
    settings.AssignScanSet(chosen);
    settings.SetThreshold(chosen.Threshold());
    settings.SetDotFrequency(chosen.DotFrequency());
    settings.SetAutoDotFrequency(chosen.AutoDotFrequency());
    settings.SetLineBlanking(chosen.LineBlanking());
    settings.SetAutoLineBlanking(chosen.AutoLineBlanking());
    settings.SetInterlaceControl(chosen.InterlaceControl());
    settings.SetGammaReviseValue(chosen.GammaReviseValue());
    settings.SetUseAdvancedConfig(chosen.UseAdvancedConfig());
}

TLedFactory* ProjectEditRules::FirstGprsScreen(const TLedFactoryList& screens)
{
    // Screens are tried in list order; any screen on another protocol is passed over.
    for (TLedFactory* screen : screens)
        if (screen->Settings().CommunicationParameter().ProtocolType() ==
            TCommunicationParameter::kGprs)
            return screen;
    return nullptr;
}

void ProjectEditRules::CopyGprsParameters(const TLedFactory& from, TLedFactory& to)
{
    // Only the GPRS block is assigned; the rest of to's communication parameters is not touched
    // here.
    to.Settings().CommunicationParameter().Gprs().Assign(
        from.Settings().CommunicationParameter().Gprs());
}
