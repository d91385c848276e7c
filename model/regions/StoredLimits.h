// Values read from a project file are bounded where they are read: a size, position, speed or
// index the editors could never have written is brought to the nearest value they allow (an
// index outside its table to the table's default) and the replacement is logged, so no stored
// number reaches the arithmetic of the model, the previews or the card files unbounded.
#pragma once

#include "core/log/TLogHandler.h"

#include <QString>

#include <algorithm>

namespace StoredLimits {

// The largest screen side the screen dialog accepts for any card, so the largest extent of a
// program's area and of a region in it.
constexpr int kMaxSide = 9999;
// The longest frame delay (ms) and stay time (100 ms) of a region's entry effect: the region
// panel's largest stay time.
constexpr int kMaxSpeed = 65535;
constexpr int kMaxDelay = 65535;

inline void LogReplaced(const QString& table, int id, const char* column, qint64 stored,
                        qint64 used)
{
    TLogHandler::Log(QStringLiteral("%1 %2: %3 %4 replaced by %5")
                         .arg(table)
                         .arg(id)
                         .arg(QLatin1String(column))
                         .arg(stored)
                         .arg(used));
}

// `value` brought into low..high, logged when it was outside.
inline int Bounded(const QString& table, int id, const char* column, qint64 value, int low,
                   int high)
{
    const qint64 used = std::clamp<qint64>(value, low, high);
    if (used != value)
        LogReplaced(table, id, column, value, used);
    return int(used);
}

// An index of a table of `count` entries: `fallback` when outside it, logged.
inline int Indexed(const QString& table, int id, const char* column, qint64 value, int count,
                   int fallback)
{
    if (value >= 0 && value < count)
        return int(value);
    LogReplaced(table, id, column, value, fallback);
    return fallback;
}

} // namespace StoredLimits
