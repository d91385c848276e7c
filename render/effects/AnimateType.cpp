// Names of the entry effects.
#include "render/effects/AnimateType.h"

#include "core/Exception.h"

// The range checks come before the general case: ordinal 2 gives Animator49 (2 + 47), and 50 gives
// Animator889 (50 + 839). Any other ordinal from 1 is padded to two digits, so 6 gives Animator06.
QString AnimateTypeName(AnimateType type)
{
    const int ordinal = int(type);
    if (ordinal == 0)
        return QStringLiteral("Auto");
    if (ordinal >= 2 && ordinal <= 5)
        return QStringLiteral("Animator%1").arg(ordinal + 47);
    if (ordinal >= 49 && ordinal <= 53)
        return QStringLiteral("Animator%1").arg(ordinal + 839);
    if (ordinal >= 1 && ordinal < kAnimateTypeCount)
        return QStringLiteral("Animator%1").arg(ordinal, 2, 10, QLatin1Char('0'));
    throw EClassNotFound(QStringLiteral("AnimateType(%1)").arg(ordinal));
}

AnimateType AnimateTypeFromOrdinal(int ordinal)
{
    if (ordinal < 0 || ordinal >= kAnimateTypeCount)
        throw EClassNotFound(QStringLiteral("AnimateType(%1)").arg(ordinal));
    return AnimateType(ordinal);
}
