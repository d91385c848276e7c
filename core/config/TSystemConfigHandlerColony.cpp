// The configuration handler's part for the GPRS colony: config/gcsettings.xml,
// config/gprsgroups.xml with the colony card names, and config/GprsFilters.dll.
#include "core/config/TSystemConfigHandler.h"

#include "core/colony/GprsColonySettingsInfo.h"
#include "core/config/TXmlHandler.h"
#include "core/log/TLogHandler.h"

#include <QFile>
#include <QFileInfo>

namespace {

const QString kGroupsRoot = QStringLiteral("GprsGroups");
const QString kColonyCardInfos = QStringLiteral("ColonyCardInfos");
const QString kColonyCardInfo = QStringLiteral("ColonyCardInfo");
const QString kColonyCardGroupInfos = QStringLiteral("ColonyCardGroupInfos");
const QString kColonyCardGroupInfo = QStringLiteral("ColonyCardGroupInfo");
const QString kSettingsRoot = QStringLiteral("GprsColonySettingsInfo");

QString SettingsFileName()
{
    return TSystemConfigHandler::GetConfigPath() + QStringLiteral("gcsettings.xml");
}

QString GroupsFileName()
{
    return TSystemConfigHandler::GetConfigPath() + QStringLiteral("gprsgroups.xml");
}

QString FiltersFileName()
{
    return TSystemConfigHandler::GetConfigPath() + QStringLiteral("GprsFilters.dll");
}

void LogConfig(const QString& text)
{
    TLogHandler::Log(QStringLiteral("Configuration: ") + text);
}

// Loads a file for a change: a missing file starts a new document with the root; a file that
// exists but cannot be read is left alone (false).
bool LoadForChange(const QString& fileName, const QString& rootName, QDomDocument& document)
{
    if (!QFileInfo::exists(fileName)) {
        document = TXmlHandler::NewDocument(rootName);
        return true;
    }
    QString error;
    if (!TXmlHandler::LoadFile(fileName, document, &error)) {
        LogConfig(QStringLiteral("not changed, it cannot be read: ") + error);
        return false;
    }
    if (document.documentElement().isNull())
        document = TXmlHandler::NewDocument(rootName);
    return true;
}

bool Save(const QString& fileName, const QDomDocument& document)
{
    QString error;
    if (!TXmlHandler::SaveFile(fileName, document, &error)) {
        LogConfig(QStringLiteral("cannot be written: ") + error);
        return false;
    }
    return true;
}

} // namespace

void TSystemConfigHandler::LoadGprsColonySettings(GprsColonySettingsInfo& settings)
{
    QDomDocument document;
    QString error;
    if (!TXmlHandler::LoadFile(SettingsFileName(), document, &error)) {
        if (QFileInfo::exists(SettingsFileName()))
            LogConfig(error);
        return;
    }
    const QDomElement root = document.documentElement();
    if (root.isNull() || root.firstChildElement().isNull())
        return;
    settings.Ip = TXmlHandler::ReadText(root, QStringLiteral("Ip"));
    settings.Port = TXmlHandler::ReadInt(root, QStringLiteral("Port"));
    settings.Account = TXmlHandler::ReadText(root, QStringLiteral("Account"));
    settings.Password = TXmlHandler::ReadText(root, QStringLiteral("Password"));
    settings.EnableAuthen = TXmlHandler::ReadBool(root, QStringLiteral("EnableAuthen"));
    settings.EnableAutoFillScreen =
        TXmlHandler::ReadBool(root, QStringLiteral("EnableAutoFillScreen"));
    const QDomElement fonts = TXmlHandler::Child(root, QStringLiteral("GprsColonyFontInfos"));
    for (QDomElement e = fonts.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        GprsColonyFontInfo font;
        font.Height = TXmlHandler::ReadInt(e, QStringLiteral("Height"));
        font.Size = TXmlHandler::ReadInt(e, QStringLiteral("Size"));
        if (font.Height > 0 && font.Size > 0)
            settings.GprsColonyFontInfos.push_back(font);
    }
}

void TSystemConfigHandler::LoadColonyCardNames()
{
    mColonyCardNames.clear();
    QDomDocument document;
    QString error;
    if (!TXmlHandler::LoadFile(GroupsFileName(), document, &error)) {
        if (QFileInfo::exists(GroupsFileName()))
            LogConfig(error);
        return;
    }
    const QDomElement cards = TXmlHandler::Child(document.documentElement(), kColonyCardInfos);
    for (QDomElement e = cards.firstChildElement(kColonyCardInfo); !e.isNull();
         e = e.nextSiblingElement(kColonyCardInfo))
        mColonyCardNames.append(TXmlHandler::ReadText(e, QStringLiteral("Name")));
}

bool TSystemConfigHandler::IsColonyCardName(const QString& name) const
{
    return mColonyCardNames.contains(name);
}

bool TSystemConfigHandler::RenameColonyCard(const QString& oldName, const QString& newName)
{
    QDomDocument document;
    if (!LoadForChange(GroupsFileName(), kGroupsRoot, document))
        return false;
    const QDomElement cards = TXmlHandler::Child(document.documentElement(), kColonyCardInfos);
    for (QDomElement e = cards.firstChildElement(kColonyCardInfo); !e.isNull();
         e = e.nextSiblingElement(kColonyCardInfo)) {
        if (TXmlHandler::ReadText(e, QStringLiteral("Name")) != oldName)
            continue;
        TXmlHandler::SetChildString(document, e, QStringLiteral("Name"), newName);
        if (!Save(GroupsFileName(), document))
            return false;
        LoadColonyCardNames();
        return true;
    }
    return false;
}

void TSystemConfigHandler::LoadGprsFilters()
{
    mGprsIdFilters->Clear();
    QFile file(FiltersFileName());
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly)) {
        LogConfig(QStringLiteral("%1: %2").arg(file.fileName(), file.errorString()));
        return;
    }
    if (!mGprsIdFilters->LoadFromBytes(file.readAll()))
        LogConfig(QStringLiteral("%1: the check byte does not match").arg(file.fileName()));
}
