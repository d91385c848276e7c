// Fonts pinned to one file for tests that look at glyph pixels, so the pixels do not depend on
// which fonts or aliases a machine has.
#pragma once

#include <QFont>
#include <QFontDatabase>
#include <QString>

namespace testsupport {

// DejaVu Sans (fonts-dejavu-core) for Latin text and WenQuanYi Micro Hei (fonts-wqy-microhei)
// for Chinese text; both are installed by scripts/setup.
inline constexpr const char* kPinnedLatinFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline constexpr const char* kPinnedCjkFontFile = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

inline QString LoadPinnedFamily(const char* file)
{
    const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(file));
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    return families.isEmpty() ? QString() : families.first();
}

// The pinned family (empty when the file is missing: the setup was not run).
inline QString PinnedLatinFamily()
{
    static const QString family = LoadPinnedFamily(kPinnedLatinFontFile);
    return family;
}
inline QString PinnedCjkFamily()
{
    static const QString family = LoadPinnedFamily(kPinnedCjkFontFile);
    return family;
}

// A font of the pinned file at a point size, with no fallback to other fonts.
inline QFont PinnedFont(int pointSize, bool cjk = false)
{
    QFont font(cjk ? PinnedCjkFamily() : PinnedLatinFamily());
    font.setPointSize(pointSize);
    font.setStyleStrategy(QFont::NoFontMerging);
    return font;
}

} // namespace testsupport
