// The GPRS colony at run time: its cards, found by screen name or terminal id, and its groups.
#pragma once

#include "core/colony/TColonyCardInfo.h"
#include "core/lists/TAutoFreeList.h"

#include <QHash>
#include <QList>
#include <QString>

class TSystemConfigHandler;

struct TColonyCardGroupInfo
{
    // 0 is the pseudo-group of all cards; groups the user makes count from 1.
    int Id = 0;
    QString Name;

    bool operator==(const TColonyCardGroupInfo&) const = default;
};

class TGprsColonyCardGroupsInfo
{
public:
    TGprsColonyCardGroupsInfo() = default;
    TGprsColonyCardGroupsInfo(const TGprsColonyCardGroupsInfo&) = delete;
    TGprsColonyCardGroupsInfo& operator=(const TGprsColonyCardGroupsInfo&) = delete;

    // In file order, then in order of addition.
    TAutoFreeList<TColonyCardInfo>& Cards() { return mCards; }
    const TAutoFreeList<TColonyCardInfo>& Cards() const { return mCards; }
    QList<TColonyCardGroupInfo>& Groups() { return mGroups; }
    const QList<TColonyCardGroupInfo>& Groups() const { return mGroups; }

    // Reads the cards and groups of gprsgroups.xml and rebuilds both lookups. False, both
    // lists empty and the reason in error, when the file exists but cannot be read. Defined
    // beside the handler's reader of that file, so the colony's data never includes the handler.
    bool Load(TSystemConfigHandler& config, QString* error = nullptr);
    // Empties both lists and lookups.
    void Clear();

    // The smallest id of 1 or more that no group has.
    int GetNextGroupId() const;
    void AddGroup(const QString& name);
    // Cards of the group move to group 0, then the group goes.
    void DeleteGroup(int id);
    // The list index of the first group with that id; -1 when none.
    int IndexOfGroup(int id) const;
    int FindGroupIndex(int id) const { return IndexOfGroup(id); }
    // The id of the group at a list index; -1 outside the list.
    int GetGroupId(int index) const;

    // The list owns the card; each lookup takes it when it does not hold its key yet.
    void AddCard(TColonyCardInfo* card);
    // Removes and frees the card with that terminal id, when there is one.
    void DeleteCard(const QString& id);
    TColonyCardInfo* FindCardByName(const QString& name) const;
    TColonyCardInfo* FindCardById(const QString& id) const;

private:
    void RebuildLookups();

    TAutoFreeList<TColonyCardInfo> mCards;
    QHash<QString, TColonyCardInfo*> mCardsByName;
    QHash<QString, TColonyCardInfo*> mCardsById;
    QList<TColonyCardGroupInfo> mGroups;
};
