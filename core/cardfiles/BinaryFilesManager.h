// A program-wide "both word orders" switch that no build reads. Every build carries its own word
// order (WordOrders, BinaryFileBase::SetBigEndianWords): the USB export asks its build for both
// orders and a send for the card's one, so two builds never share a setting. Nothing in the
// program includes this header; its tests show that the switch never reaches a file's words.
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
