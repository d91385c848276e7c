// The owning list of a program's regions.
#include "model/regions/TRegionList.h"

TRegionList::TRegionList()
{
    // Each added region fires the list's modified callback and receives that callback, so its own
    // changes reach the same handler. SetOnModified later replaces the callback on every region.
    SetOnAdd([this](TRegionInfo* region) {
        DoModified();
        region->SetOnModified(mOnModified);
    });
    // Freeing a region fires the callback too, so a removal counts as a change.
    SetOnFree([this](TRegionInfo*) { DoModified(); });
}

void TRegionList::DoModified()
{
    if (mOnModified)
        mOnModified(this);
}

void TRegionList::SetSelectedIndex(int index)
{
    if (index < 0 || index >= Count())
        return;
    for (int i = 0; i < Count(); ++i)
        if (i != index)
            Items(i)->SetSelected(false);
    Items(index)->SetSelected(true);
}

void TRegionList::SetOnModified(TChangeHandler handler)
{
    mOnModified = std::move(handler);
    for (TRegionInfo* region : *this)
        region->SetOnModified(mOnModified);
}
