// The program-wide switch of the USB export: build every content file in both word orders.
// The order of one build's words is the build's own (WordOrders, BinaryFileBase::
// SetBigEndianWords), never a switch here.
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

    BinaryFilesManager(const BinaryFilesManager&) = delete;
    BinaryFilesManager& operator=(const BinaryFilesManager&) = delete;

private:
    BinaryFilesManager() = default;

    std::atomic<bool> mMakeBothWordOrders{false};
};
