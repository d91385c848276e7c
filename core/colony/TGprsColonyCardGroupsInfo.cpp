// The GPRS colony's cards and groups with their lookups.
#include "core/colony/TGprsColonyCardGroupsInfo.h"

void TGprsColonyCardGroupsInfo::Clear()
{
    // The lookups are emptied before the owning list frees the cards, so they never hold pointers
    // to freed cards.
    mCardsByName.clear();
    mCardsById.clear();
    mCards.Clear();
    mGroups.clear();
}

int TGprsColonyCardGroupsInfo::GetNextGroupId() const
{
    // A linear search for the first gap: with groups 1, 2 and 4 this returns 3.
    int id = 1;
    while (IndexOfGroup(id) >= 0)
        ++id;
    return id;
}

void TGprsColonyCardGroupsInfo::AddGroup(const QString& name)
{
    mGroups.append({GetNextGroupId(), name});
}

void TGprsColonyCardGroupsInfo::DeleteGroup(int id)
{
    // Cards are reset to group 0 even when no group with that id exists.
    for (TColonyCardInfo* card : mCards) {
        if (card->GroupId == id)
            card->GroupId = 0;
    }
    const int index = IndexOfGroup(id);
    if (index >= 0)
        mGroups.removeAt(index);
}

int TGprsColonyCardGroupsInfo::IndexOfGroup(int id) const
{
    for (int i = 0; i < mGroups.size(); ++i) {
        if (mGroups.at(i).Id == id)
            return i;
    }
    return -1;
}

int TGprsColonyCardGroupsInfo::GetGroupId(int index) const
{
    if (index < 0 || index >= mGroups.size())
        return -1;
    return mGroups.at(index).Id;
}

void TGprsColonyCardGroupsInfo::AddCard(TColonyCardInfo* card)
{
    if (!card)
        return;
    mCards.Add(card);
    // When names repeat, the earlier card keeps the key, so FindCardByName returns the first card
    // added under that name.
    if (!mCardsByName.contains(card->Name))
        mCardsByName.insert(card->Name, card);
    if (!mCardsById.contains(card->Id))
        mCardsById.insert(card->Id, card);
}

void TGprsColonyCardGroupsInfo::DeleteCard(const QString& id)
{
    // Only the card the id lookup holds is removed; a later card with the same id stays.
    TColonyCardInfo* card = mCardsById.value(id);
    if (!card)
        return;
    mCards.Remove(card);
    // Another card may share the name or the id; it takes the key, the first in list order.
    RebuildLookups();
}

TColonyCardInfo* TGprsColonyCardGroupsInfo::FindCardByName(const QString& name) const
{
    return mCardsByName.value(name);
}

TColonyCardInfo* TGprsColonyCardGroupsInfo::FindCardById(const QString& id) const
{
    return mCardsById.value(id);
}

void TGprsColonyCardGroupsInfo::RebuildLookups()
{
    mCardsByName.clear();
    mCardsById.clear();
    // Walking in list order lets the first card take each key, as AddCard does.
    for (TColonyCardInfo* card : mCards) {
        if (!mCardsByName.contains(card->Name))
            mCardsByName.insert(card->Name, card);
        if (!mCardsById.contains(card->Id))
            mCardsById.insert(card->Id, card);
    }
}
