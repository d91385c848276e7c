// The two program-wide switches the card-file writers share: build every content file in both
// word orders (USB export), and write pixel words most significant byte first (set from the
// card model). A builder sets them on its worker thread before building, so they are atomic.
#pragma once

#include <atomic>

class BinaryFilesManager
{
public:
    // The one instance, made on first use with both switches off.
    static BinaryFilesManager& GetInstance();

    bool MakeBothWordOrders() const noexcept
    {
        return mMakeBothWordOrders.load(std::memory_order_acquire);
    }
    void SetMakeBothWordOrders(bool on) noexcept
    {
        mMakeBothWordOrders.store(on, std::memory_order_release);
    }

    bool BigEndianWords() const noexcept { return mBigEndianWords.load(std::memory_order_acquire); }
    void SetBigEndianWords(bool on) noexcept
    {
        mBigEndianWords.store(on, std::memory_order_release);
    }

    BinaryFilesManager(const BinaryFilesManager&) = delete;
    BinaryFilesManager& operator=(const BinaryFilesManager&) = delete;

private:
    BinaryFilesManager() = default;

    std::atomic<bool> mMakeBothWordOrders{false};
    std::atomic<bool> mBigEndianWords{false};
};
