// The bit list a matrix fills in output order before packing it into bytes
// (DorvessaHelper::BitsToBytes).
#pragma once

#include <QtGlobal>

#include <cstddef>
#include <vector>

using TBit = quint8; // 0 or 1

class TBitArray
{
public:
    TBitArray() = default;
    explicit TBitArray(std::vector<TBit> bits) : mBits(std::move(bits)) {}

    int Count() const { return int(mBits.size()); }
    bool IsEmpty() const { return mBits.empty(); }
    void Reserve(int count) { mBits.reserve(std::size_t(count < 0 ? 0 : count)); }
    void Clear() { mBits.clear(); }

    // Appends a bit; any non-zero value counts as 1.
    void Add(TBit bit) { mBits.push_back(bit ? 1 : 0); }
    void Add(bool bit) { mBits.push_back(bit ? 1 : 0); }

    TBit operator[](int index) const { return mBits[std::size_t(index)]; }
    TBit Items(int index) const { return mBits[std::size_t(index)]; }

    // Sets bit `index` to 1 or 0; an index outside 0..Count()-1 is ignored.
    void SetBit(int index, bool value)
    {
        if (index < 0 || index >= Count())
            return;
        mBits[std::size_t(index)] = value ? 1 : 0;
    }

    const TBit* Data() const { return mBits.data(); }
    std::vector<TBit>::const_iterator begin() const { return mBits.begin(); }
    std::vector<TBit>::const_iterator end() const { return mBits.end(); }

    bool operator==(const TBitArray& other) const = default;

private:
    std::vector<TBit> mBits;
};
