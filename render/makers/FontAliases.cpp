// Stand-ins for the face names stored in projects.
#include "render/makers/FontAliases.h"

#include <QFont>

#include <utility>
#include <vector>

namespace {

// Every list ends with a CJK face, so a Latin face name still shows Chinese characters.
const std::vector<std::pair<QString, QStringList>>& AliasTable()
{
    // The table is built on the first call only. C++ runs a function-local static's initialiser
    // once, even when the first calls come from several threads at once.
    static const std::vector<std::pair<QString, QStringList>> table = [] {
        // Each list is shared by every stored name of its family, and its first entry is the
        // preferred substitute.
        const QStringList song = {QStringLiteral("AR PL UMing CN"),
                                  QStringLiteral("WenQuanYi Zen Hei")};
        const QStringList hei = {QStringLiteral("WenQuanYi Zen Hei"),
                                 QStringLiteral("WenQuanYi Micro Hei")};
        const QStringList kai = {QStringLiteral("AR PL UKai CN"),
                                 QStringLiteral("WenQuanYi Zen Hei")};
        const QStringList yahei = {QStringLiteral("WenQuanYi Micro Hei"),
                                   QStringLiteral("WenQuanYi Zen Hei")};
        const QStringList sans = {QStringLiteral("Liberation Sans"),
                                  QStringLiteral("WenQuanYi Micro Hei")};
        const QStringList serif = {QStringLiteral("Liberation Serif"),
                                   QStringLiteral("AR PL UMing CN")};
        const QStringList mono = {QStringLiteral("Liberation Mono"),
                                  QStringLiteral("WenQuanYi Micro Hei Mono")};
        const QStringList dejavu = {QStringLiteral("DejaVu Sans"),
                                    QStringLiteral("WenQuanYi Micro Hei")};
        // The stored names are distinct even ignoring case. That means both the registration order
        // and the order of the case-insensitive search give one list per name.
        return std::vector<std::pair<QString, QStringList>>{
            {QStringLiteral(u"宋体"), song},
            {QStringLiteral(u"新宋体"), song},
            {QStringLiteral("SimSun"), song},
            {QStringLiteral("NSimSun"), song},
            {QStringLiteral(u"仿宋"), song},
            {QStringLiteral(u"仿宋_GB2312"), song},
            {QStringLiteral("FangSong"), song},
            {QStringLiteral(u"黑体"), hei},
            {QStringLiteral("SimHei"), hei},
            {QStringLiteral(u"楷体"), kai},
            {QStringLiteral(u"楷体_GB2312"), kai},
            {QStringLiteral("KaiTi"), kai},
            {QStringLiteral(u"微软雅黑"), yahei},
            {QStringLiteral("Microsoft YaHei"), yahei},
            {QStringLiteral("Arial"), sans},
            {QStringLiteral("Helvetica"), sans},
            {QStringLiteral("Times New Roman"), serif},
            {QStringLiteral("Courier New"), mono},
            {QStringLiteral("Tahoma"), dejavu},
            {QStringLiteral("Verdana"), dejavu},
            {QStringLiteral("MS Sans Serif"), dejavu},
        };
    }();
    return table;
}

} // namespace

void FontAliases::Install()
{
    // Every stored name of a family is registered with the same list, so an old project naming any
    // of them resolves to the same installed fonts.
    for (const auto& [face, substitutes] : AliasTable()) {
        // insertSubstitutions appends only the names not there yet.
        QFont::insertSubstitutions(face, substitutes);
    }
}

QStringList FontAliases::SubstitutesOf(const QString& faceName)
{
    for (const auto& [face, substitutes] : AliasTable()) {
        // The match ignores case, so "arial" and "ARIAL" both find the Liberation Sans list.
        if (face.compare(faceName, Qt::CaseInsensitive) == 0)
            return substitutes;
    }
    // A face outside the table gives an empty list rather than an error, so callers can keep the
    // stored name as it is.
    return {};
}
