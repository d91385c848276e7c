// The configuration handler's part for the GPRS colony: config/gcsettings.xml,
// config/gprsgroups.xml with the colony card names, and config/GprsFilters.dll.
#include "core/config/TSystemConfigHandler.h"

#include "core/Exception.h"
#include "core/colony/GprsColonySettingsInfo.h"
#include "core/colony/TGprsColonyCardGroupsInfo.h"
#include "core/config/InstallFolders.h"
#include "core/config/TXmlHandler.h"
#include "core/helpers/DorvessaHelper.h"
#include "core/log/TLogHandler.h"
#include "core/security/PasswordProtection.h"

#include <QFile>
#include <QFileInfo>

namespace {

// Element names of gprsgroups.xml (root and its two lists) and the root of gcsettings.xml; loads
// and saves must agree on them.
const QString kGroupsRoot = QStringLiteral("GprsGroups");
const QString kColonyCardInfos = QStringLiteral("ColonyCardInfos");
const QString kColonyCardInfo = QStringLiteral("ColonyCardInfo");
const QString kColonyCardGroupInfos = QStringLiteral("ColonyCardGroupInfos");
const QString kColonyCardGroupInfo = QStringLiteral("ColonyCardGroupInfo");
const QString kSettingsRoot = QStringLiteral("GprsColonySettingsInfo");

// Built from ConfigPath on each call, so the file follows a base folder changed by
// InstallFolders::SetAppPath.
QString SettingsFileName()
{
    return InstallFolders::ConfigPath() + QStringLiteral("gcsettings.xml");
}

QString GroupsFileName()
{
    return InstallFolders::ConfigPath() + QStringLiteral("gprsgroups.xml");
}

QString FiltersFileName()
{
    return InstallFolders::ConfigPath() + QStringLiteral("GprsFilters.dll");
}

void LogConfig(const QString& text)
{
    TLogHandler::Log(QStringLiteral("Configuration: ") + text);
}

// Loads a file for a change; one that exists but cannot be read is left alone (false).
bool LoadForChange(const QString& fileName, const QString& rootName, QDomDocument& document)
{
    QString error;
    if (!TXmlHandler::LoadForChange(fileName, rootName, document, &error)) {
        LogConfig(QStringLiteral("not changed, it cannot be read: ") + error);
        return false;
    }
    return true;
}

// Logs the reason and returns false; the caller decides whether to go on, as RenameColonyCard does
// by not reloading the names.
bool Save(const QString& fileName, const QDomDocument& document)
{
    QString error;
    if (!TXmlHandler::SaveFile(fileName, document, &error)) {
        LogConfig(QStringLiteral("cannot be written: ") + error);
        return false;
    }
    return true;
}

// Passwords go into the files only in the protected form; an empty one stays empty.
QString StoredPassword(const QString& password)
{
    return password.isEmpty() ? QString() : PasswordProtection::Protect(password);
}

// The password of a stored value (a value in the clear is the password itself). One that
// cannot be revealed leaves the current value and is logged.
QString ReadPassword(const QDomElement& element, const QString& name, const QString& current)
{
    // A missing Password element keeps the caller's current value rather than clearing it.
    const QDomElement child = TXmlHandler::Child(element, name);
    if (child.isNull())
        return current;
    try {
        return PasswordProtection::Reveal(child.text());
    } catch (const Exception& e) {
        LogConfig(QStringLiteral("a stored password cannot be read: ") + e.Message() +
                  QLatin1Char(' ') + e.Detail());
        return current;
    }
}

void ReadCard(const QDomElement& e, TColonyCardInfo& card)
{
    card.Id = TXmlHandler::ReadText(e, QStringLiteral("Id"));
    // A card without GroupId gets -1 instead of the default that ReadInt gives.
    card.GroupId = TXmlHandler::ReadIntDef(e, QStringLiteral("GroupId"), -1);
    card.Name = TXmlHandler::ReadText(e, QStringLiteral("Name"));
    card.Model = TXmlHandler::ReadText(e, QStringLiteral("Model"));
    card.Width = TXmlHandler::ReadInt(e, QStringLiteral("Width"));
    card.Height = TXmlHandler::ReadInt(e, QStringLiteral("Height"));
    card.ScanSetIndex = TXmlHandler::ReadInt(e, QStringLiteral("ScanSetIndex"));
    card.CommunicationType = TXmlHandler::ReadInt(e, QStringLiteral("CommunicationType"));
    card.BrightValue = TXmlHandler::ReadInt(e, QStringLiteral("BrightValue"));
    card.IsTimingSwitchScreen = TXmlHandler::ReadInt(e, QStringLiteral("IsTimingSwitchScreen"));
    card.Capcity = TXmlHandler::ReadInt(e, QStringLiteral("Capcity"));
    card.Selected = TXmlHandler::ReadBool(e, QStringLiteral("Selected"));

    // Every card reaches the colony's one relay server with the colony's login, so a change
    // of relay server reaches all cards: the stored values of GprsParameter are not read (a
    // save still writes the card's own), only its presence counts.
    if (TXmlHandler::Child(e, QStringLiteral("GprsParameter")).isNull())
        return;
    // The relay values come from the program's colony settings as they stand now, so
    // gcsettings.xml should be loaded before the groups for cards to carry its server and login.
    const GprsColonySettingsInfo& colony = DorvessaHelper::GetGprsColonySettings();
    TGprsParameterInfo& gprs = card.GprsParameter();
    gprs.SetModemId(card.Id);
    gprs.SetIp(colony.Ip);
    gprs.SetPort(colony.Port);
    gprs.SetAccount(colony.Account);
    gprs.SetPassword(colony.Password);
    gprs.SetEnableAuth(colony.EnableAuthen);
}

void WriteCard(QDomDocument& document, QDomElement& e, const TColonyCardInfo& card)
{
    TXmlHandler::SetChildString(document, e, QStringLiteral("Id"), card.Id);
    TXmlHandler::SetChildInt(document, e, QStringLiteral("GroupId"), card.GroupId);
    TXmlHandler::SetChildString(document, e, QStringLiteral("Name"), card.Name);
    TXmlHandler::SetChildString(document, e, QStringLiteral("Model"), card.Model);
    TXmlHandler::SetChildInt(document, e, QStringLiteral("Width"), card.Width);
    TXmlHandler::SetChildInt(document, e, QStringLiteral("Height"), card.Height);
    TXmlHandler::SetChildInt(document, e, QStringLiteral("ScanSetIndex"), card.ScanSetIndex);
    TXmlHandler::SetChildInt(document, e, QStringLiteral("CommunicationType"),
                             card.CommunicationType);
    TXmlHandler::SetChildInt(document, e, QStringLiteral("BrightValue"), card.BrightValue);
    TXmlHandler::SetChildInt(document, e, QStringLiteral("IsTimingSwitchScreen"),
                             card.IsTimingSwitchScreen);
    TXmlHandler::SetChildInt(document, e, QStringLiteral("Capcity"), card.Capcity);
    TXmlHandler::SetChildBool(document, e, QStringLiteral("Selected"), card.Selected);
    // Always appended as a new child; the caller passes a freshly created card element, so no card
    // ends up with two parameter blocks.
    QDomElement p = document.createElement(QStringLiteral("GprsParameter"));
    e.appendChild(p);
    const TGprsParameterInfo& gprs = card.GprsParameter();
    TXmlHandler::SetChildString(document, p, QStringLiteral("ModemId"), gprs.ModemId());
    TXmlHandler::SetChildString(document, p, QStringLiteral("Ip"), gprs.Ip());
    TXmlHandler::SetChildInt(document, p, QStringLiteral("Port"), gprs.Port());
    TXmlHandler::SetChildString(document, p, QStringLiteral("Account"), gprs.Account());
    TXmlHandler::SetChildString(document, p, QStringLiteral("Password"),
                                StoredPassword(gprs.Password()));
    TXmlHandler::SetChildBool(document, p, QStringLiteral("EnableAuth"), gprs.EnableAuth());
}

// The list element under the root, emptied, or added when missing.
QDomElement EmptyList(QDomDocument& document, const QString& name)
{
    // Emptying the existing list, rather than rebuilding the document, keeps the list element's
    // place and every other element the file has, while entries absent from the new lists
    // disappear.
    QDomElement root = document.documentElement();
    QDomElement list = TXmlHandler::EnsureChild(document, root, name);
    while (list.hasChildNodes())
        list.removeChild(list.firstChild());
    return list;
}

} // namespace

void TSystemConfigHandler::LoadGprsColonySettings(GprsColonySettingsInfo& settings)
{
    QDomDocument document;
    QString error;
    // A missing file is not an error worth logging; only an existing file that fails to load is
    // logged, and the settings keep their values either way.
    if (!TXmlHandler::LoadFile(SettingsFileName(), document, &error)) {
        if (QFileInfo::exists(SettingsFileName()))
            LogConfig(error);
        return;
    }
    const QDomElement root = document.documentElement();
    // A root with no child elements (a blank file) leaves every setting as it was instead of
    // reading zeros and empty texts.
    if (root.isNull() || root.firstChildElement().isNull())
        return;
    settings.Ip = TXmlHandler::ReadText(root, QStringLiteral("Ip"));
    settings.Port = TXmlHandler::ReadInt(root, QStringLiteral("Port"));
    settings.Account = TXmlHandler::ReadText(root, QStringLiteral("Account"));
    settings.Password = ReadPassword(root, QStringLiteral("Password"), settings.Password);
    settings.EnableAuthen = TXmlHandler::ReadBool(root, QStringLiteral("EnableAuthen"));
    settings.EnableAutoFillScreen =
        TXmlHandler::ReadBool(root, QStringLiteral("EnableAutoFillScreen"));
    // The list is the file's: a reload replaces it.
    settings.GprsColonyFontInfos.clear();
    const QDomElement fonts = TXmlHandler::Child(root, QStringLiteral("GprsColonyFontInfos"));
    for (QDomElement e = fonts.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        GprsColonyFontInfo font;
        font.Height = TXmlHandler::ReadInt(e, QStringLiteral("Height"));
        font.Size = TXmlHandler::ReadInt(e, QStringLiteral("Size"));
        // Fonts with a zero or negative height or size are dropped, e.g. Height 16 Size 0 is
        // skipped.
        if (font.Height > 0 && font.Size > 0)
            settings.GprsColonyFontInfos.push_back(font);
    }
}

void TSystemConfigHandler::SaveGprsColonySettings(const GprsColonySettingsInfo& settings)
{
    QDomDocument document;
    // Loads the existing file so elements this save does not write, including the font list, stay
    // as they are in the file.
    if (!LoadForChange(SettingsFileName(), kSettingsRoot, document))
        return;
    // A throw from any setter abandons the whole save; nothing is written, and no half-changed
    // file reaches the disk.
    try {
        QDomElement root = document.documentElement();
        TXmlHandler::SetChildString(document, root, QStringLiteral("Ip"), settings.Ip);
        TXmlHandler::SetChildInt(document, root, QStringLiteral("Port"), settings.Port);
        TXmlHandler::SetChildString(document, root, QStringLiteral("Account"), settings.Account);
        TXmlHandler::SetChildString(document, root, QStringLiteral("Password"),
                                    StoredPassword(settings.Password));
        TXmlHandler::SetChildBool(document, root, QStringLiteral("EnableAuthen"),
                                  settings.EnableAuthen);
        TXmlHandler::SetChildBool(document, root, QStringLiteral("EnableAutoFillScreen"),
                                  settings.EnableAutoFillScreen);
    } catch (const Exception& e) {
        LogConfig(QStringLiteral("GPRS colony settings not saved: ") + e.Message());
        return;
    }
    Save(SettingsFileName(), document);
}

bool TGprsColonyCardGroupsInfo::Load(TSystemConfigHandler& config, QString* error)
{
    const bool read = config.LoadGprsGroups(*this, error);
    // The lookups are rebuilt even when the read fails, so they match the emptied lists
    // LoadGprsGroups leaves.
    RebuildLookups();
    return read;
}

bool TSystemConfigHandler::LoadGprsGroups(TGprsColonyCardGroupsInfo& groups, QString* error)
{
    // Cleared first so that on failure the caller gets empty lists, as the header promises,
    // instead of stale ones.
    groups.Clear();
    QDomDocument document;
    QString reason;
    if (!TXmlHandler::LoadFile(GroupsFileName(), document, &reason)) {
        // A missing or blank file holds no groups; only one with something in it is unreadable.
        QDomDocument blank;
        // LoadForChange succeeds for a file that is missing or blank, giving a fresh document that
        // is thrown away here; the reason reported on failure is the first load's.
        if (TXmlHandler::LoadForChange(GroupsFileName(), kGroupsRoot, blank))
            return true;
        LogConfig(reason);
        if (error)
            *error = reason;
        return false;
    }
    const QDomElement root = document.documentElement();
    const QDomElement cards = TXmlHandler::Child(root, kColonyCardInfos);
    for (QDomElement e = cards.firstChildElement(kColonyCardInfo); !e.isNull();
         e = e.nextSiblingElement(kColonyCardInfo)) {
        // Held by unique_ptr while ReadCard runs, so a throw from it frees the card; release hands
        // the bare pointer to AddCard.
        auto card = std::make_unique<TColonyCardInfo>();
        ReadCard(e, *card);
        groups.AddCard(card.release());
    }
    const QDomElement list = TXmlHandler::Child(root, kColonyCardGroupInfos);
    for (QDomElement e = list.firstChildElement(kColonyCardGroupInfo); !e.isNull();
         e = e.nextSiblingElement(kColonyCardGroupInfo)) {
        groups.Groups().append({TXmlHandler::ReadInt(e, QStringLiteral("Id")),
                                TXmlHandler::ReadText(e, QStringLiteral("Name"))});
    }
    return true;
}

QString TSystemConfigHandler::GprsGroupsFileName()
{
    return GroupsFileName();
}

TSystemConfigHandler::FileWrite
TSystemConfigHandler::SaveGprsGroups(const TGprsColonyCardGroupsInfo& groups,
                                     bool replaceUnreadable)
{
    // Outcomes: a readable file gives Written, or Failed when the save fails; an unreadable one
    // gives Unreadable, unless replaceUnreadable sets it aside and a new document takes its place.
    FileWrite result;
    QDomDocument document;
    if (!TXmlHandler::LoadForChange(GroupsFileName(), kGroupsRoot, document, &result.Error)) {
        LogConfig(QStringLiteral("not changed, it cannot be read: ") + result.Error);
        result.Result = FileWrite::Outcome::Unreadable;
        if (replaceUnreadable) {
            QString error;
            if (TXmlHandler::SetAside(GroupsFileName(), result.KeptAs, &error)) {
                LogConfig(QStringLiteral("%1 kept as %2").arg(GroupsFileName(), result.KeptAs));
                // The new document holds only the root; EmptyList below adds both lists to it.
                document = TXmlHandler::NewDocument(kGroupsRoot);
                result.Result = FileWrite::Outcome::Written;
                result.Error.clear();
            } else {
                LogConfig(QStringLiteral("not set aside: ") + error);
                // The set-aside reason replaces the read error, and the outcome stays Unreadable,
                // so nothing is written below.
                result.Error = error;
            }
        }
    }
    if (result.Result == FileWrite::Outcome::Written) {
        try {
            QDomElement cards = EmptyList(document, kColonyCardInfos);
            for (const TColonyCardInfo* card : groups.Cards()) {
                QDomElement e = document.createElement(kColonyCardInfo);
                cards.appendChild(e);
                WriteCard(document, e, *card);
            }
            QDomElement list = EmptyList(document, kColonyCardGroupInfos);
            for (const TColonyCardGroupInfo& group : groups.Groups()) {
                QDomElement e = document.createElement(kColonyCardGroupInfo);
                list.appendChild(e);
                TXmlHandler::SetChildInt(document, e, QStringLiteral("Id"), group.Id);
                TXmlHandler::SetChildString(document, e, QStringLiteral("Name"), group.Name);
            }
            if (!TXmlHandler::SaveFile(GroupsFileName(), document, &result.Error)) {
                LogConfig(QStringLiteral("cannot be written: ") + result.Error);
                result.Result = FileWrite::Outcome::Failed;
            }
        } catch (const Exception& e) {
            LogConfig(QStringLiteral("GPRS groups not saved: ") + e.Message());
            result.Result = FileWrite::Outcome::Failed;
            result.Error = e.Message();
        }
    }
    // Reloaded whatever the outcome, so the cached names follow the file on disk, not the groups
    // passed in.
    LoadColonyCardNames();
    return result;
}

void TSystemConfigHandler::LoadColonyCardNames()
{
    // Cleared first, so a missing or unreadable file leaves no names; names keep file order and
    // duplicates.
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
    // An exact, case-sensitive match against the names read at the last reload.
    return mColonyCardNames.contains(name);
}

// Only the first card whose name equals oldName is renamed; cards sharing that name keep it.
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
        // The cached names are refreshed only after the file was written, so a failed save leaves
        // them matching the old file.
        LoadColonyCardNames();
        return true;
    }
    return false;
}

void TSystemConfigHandler::LoadGprsFilters()
{
    // Cleared first, so a missing file means no filters, silently; an unopenable one is logged and
    // also leaves none.
    mGprsIdFilters->Clear();
    QFile file(FiltersFileName());
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly)) {
        LogConfig(QStringLiteral("%1: %2").arg(file.fileName(), file.errorString()));
        return;
    }
    // A false from LoadFromBytes is logged as a check-byte mismatch and not raised.
    if (!mGprsIdFilters->LoadFromBytes(file.readAll()))
        LogConfig(QStringLiteral("%1: the check byte does not match").arg(file.fileName()));
}
