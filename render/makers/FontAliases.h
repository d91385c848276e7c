// The face names that projects store (宋体, 黑体, 楷体, 微软雅黑, SimSun, Arial, Times New
// Roman ...) resolved to fonts the setup installs, so a project made elsewhere draws with the
// nearest font here. A face that is really installed is still used first.
#pragma once

#include <QString>
#include <QStringList>

class FontAliases
{
public:
    FontAliases() = delete;

    // Registers every alias with Qt's font substitution table. Called once at start-up, before
    // any frame is drawn; calling it again changes nothing.
    static void Install();

    // The installed families a stored face name stands for, nearest first (empty for a face
    // without an alias).
    static QStringList SubstitutesOf(const QString& faceName);
};
