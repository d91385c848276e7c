// Sets the word order of one card-file build and restores the previous one on every exit,
// exceptions included, so no build depends on a switch an earlier build left on.
#pragma once

#include "core/cardfiles/BinaryFilesManager.h"

class WordOrderScope
{
public:
    explicit WordOrderScope(bool bigEndianWords)
        : mSaved(BinaryFilesManager::GetInstance().BigEndianWords())
    {
        BinaryFilesManager::GetInstance().SetBigEndianWords(bigEndianWords);
    }
    ~WordOrderScope() { BinaryFilesManager::GetInstance().SetBigEndianWords(mSaved); }
    WordOrderScope(const WordOrderScope&) = delete;
    WordOrderScope& operator=(const WordOrderScope&) = delete;

private:
    bool mSaved;
};
