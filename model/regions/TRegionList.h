// The regions of a program: an owning list that tells the project when a region comes or goes
// and hands every region the project's modified callback.
#pragma once

#include "core/lists/TAutoFreeList.h"
#include "core/settings/ChangeHandler.h"
#include "model/regions/TRegionInfo.h"

class TRegionList : public TAutoFreeList<TRegionInfo>
{
public:
    TRegionList();

    TRegionInfo* GetItem(int index) const { return Items(index); }
    // Deselects every other region, then selects the one at `index`; an index outside
    // 0..Count-1 changes nothing.
    void SetSelectedIndex(int index);

    const TChangeHandler& OnModified() const { return mOnModified; }
    // Stores the callback and hands it to every region.
    void SetOnModified(TChangeHandler handler);

private:
    void DoModified();

    TChangeHandler mOnModified;
};
