// Matrix type names.
#include "content/matrices/MatrixType.h"

#include <array>

QString MatrixTypeName(MatrixType type)
{
    static const std::array<const char*, 10> names = {
        "mtProgram",  "mtText",          "mtTeleText",          "mtClock",
        "mtDial",     "mtDynamicText",   "mtDynamicBackground", "mtTiming",
        "mtLunar",    "mtTempreture"};
    const int index = int(type);
    if (index < 0 || index >= int(names.size()))
        return QString();
    return QString::fromLatin1(names[std::size_t(index)]);
}

QString MatrixClassName(MatrixType type)
{
    const QString name = MatrixTypeName(type);
    if (name.isEmpty())
        return QString();
    return QStringLiteral("%1Matrix").arg(name.mid(2));
}
