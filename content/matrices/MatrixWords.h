// The word lists of the matrices: a frame becomes one list of 16-bit words, a set of frames
// (pages, glyphs, hand positions) an owning list of such lists.
#pragma once

#include "core/lists/TAutoFreeList.h"
#include "core/types/DynArrays.h"

#include <memory>

using WordList = TUInt16DynArray;
using WordLists = TAutoFreeList<WordList>;

namespace MatrixWords {

// Bytes of a word list (2 a word), 0 for none.
inline qint64 Size(const WordList* words)
{
    return words ? qint64(words->size()) * 2 : 0;
}
// The sum over a list of word lists, 0 for none.
inline qint64 Size(const WordLists* lists)
{
    qint64 total = 0;
    if (lists)
        for (const WordList* words : *lists)
            total += Size(words);
    return total;
}
inline qint64 Size(const std::unique_ptr<WordList>& words)
{
    return Size(words.get());
}
inline qint64 Size(const std::unique_ptr<WordLists>& lists)
{
    return Size(lists.get());
}

} // namespace MatrixWords
