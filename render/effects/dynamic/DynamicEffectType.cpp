// Names and labels of the two enumerations of card-played animation.
#include "render/effects/dynamic/DynamicEffectType.h"

#include "core/Exception.h"

#include <array>

namespace {

// `name` forms the registry class name; `label` is the UTF-8 text shown in the style lists.
struct Member
{
    const char* name;
    const char* label; // UTF-8
};

// At indexes these entries by ordinal, so their order must match the enumeration values. The last
// four text labels are empty.
constexpr std::array<Member, kDynamicTextEffectTypeCount> kText{{
    {"HeartBeat", "心跳"},
    {"Waltz", "圆舞曲"},
    {"Excursion", "漂移"},
    {"RadioWave", "电磁波"},
    {"FlashBulb", "镁光灯"},
    {"Spring", "弹簧"},
    {"RollOver", "翻滚"},
    {"Domino", "骨牌"},
    {"Shiver", ""},
    {"Feature", ""},
    {"Flash", ""},
    {"Magnet", ""},
}};

// The same rule holds here: entry i belongs to the background enumeration value i.
constexpr std::array<Member, kDynamicBackgroundEffectTypeCount> kBackground{{
    {"Cirque", "圆环"},
    {"FivePointedStar", "五角星"},
    {"Babysbreath", "满天星"},
    {"Snow", "雪花"},
    {"Arrow", "左右箭头"},
    {"SideswaySlipLine", "竖条侧移"},
    {"FaceToFaceSlipLine", "竖条对移"},
    {"Diamond", "菱形"},
    {"Block", "方块"},
    {"Circle", "圆圈"},
    {"CrewelScan", "双线扫描"},
    {"SingleScan", "单线扫描"},
}};

// An ordinal outside 0..N-1, such as 12 for a 12-entry table, raises an Exception naming the kind
// and the value.
template <std::size_t N>
const Member& At(const std::array<Member, N>& members, int ordinal, const char* what)
{
    if (ordinal < 0 || ordinal >= int(N))
        throw Exception(QStringLiteral("The %1 %2 is not a known style.")
                            .arg(QString::fromLatin1(what))
                            .arg(ordinal));
    return members[std::size_t(ordinal)];
}

} // namespace

namespace DynamicEffectTypes {

QString TextName(int ordinal)
{
    // Names are ASCII, so Latin-1 decoding is enough; labels use UTF-8 below.
    return QString::fromLatin1(At(kText, ordinal, "flash-text display style").name);
}

QString BackgroundName(int ordinal)
{
    return QString::fromLatin1(At(kBackground, ordinal, "dynamic background style").name);
}

QString TextLabel(int ordinal)
{
    return QString::fromUtf8(At(kText, ordinal, "flash-text display style").label);
}

QString BackgroundLabel(int ordinal)
{
    return QString::fromUtf8(At(kBackground, ordinal, "dynamic background style").label);
}

} // namespace DynamicEffectTypes
