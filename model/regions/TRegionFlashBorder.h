// The animated border of a region (or of a program's area): on or off, its pattern strip from
// the resource library, speed and direction, mirrored on the preview control, and its
// `FlashBorderInfo` row.
#pragma once

#include "core/settings/ChangeHandler.h"
#include "core/types/TLedBitmap.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

class IRegionPreview;

class TRegionFlashBorder
{
public:
    static constexpr int kDefaultSpeed = 5;
    static constexpr std::uint32_t kDefaultDirection = 1; // clockwise
    static constexpr std::uint32_t kMaxDirection = 5;     // blink and anticlockwise

    // `preview` may be null (no control to show the border on).
    explicit TRegionFlashBorder(IRegionPreview* preview);
    TRegionFlashBorder(const TRegionFlashBorder&) = delete;
    TRegionFlashBorder& operator=(const TRegionFlashBorder&) = delete;

    bool Enabled() const { return mEnabled; }
    // When changed: shows or hides the border on the control (`OnBorderChanged`), `OnChange`.
    void SetEnabled(bool value);
    // The pattern family: 1 one colour, any other value flash colours.
    std::uint8_t Style() const { return mStyle; }
    // Stores the family even when unchanged, reloads and applies the pattern, `OnChange`.
    void SetStyle(std::uint8_t value);
    std::uint32_t StyleIndex() const { return mStyleIndex; }
    // A negative index is ignored; else stored, the pattern reloaded and applied, `OnChange`.
    void SetStyleIndex(int index);
    int Speed() const { return mSpeed; }
    void SetSpeed(int value);
    std::uint32_t Direction() const { return mDirection; }
    void SetDirection(std::uint32_t value);

    // The pattern strip of (`Style`, `StyleIndex`); null when the index is outside the family
    // or the strip is missing.
    const TLedBitmap* Pattern() const { return mPattern.get(); }
    // The border's thickness in pixels: the pattern's height, 0 without a pattern.
    int GetWidth() const;
    bool IsOneColor() const { return mStyle == 1; }

    void LoadPattern();
    // Hands the pattern to the control (an empty strip without a pattern, so the control
    // shows what the border's thickness says) and fires `OnBorderChanged`.
    void ApplyPattern();

    IRegionPreview* Preview() const { return mPreview; }
    void SetPreview(IRegionPreview* preview) { mPreview = preview; }

    const std::function<void()>& OnBorderChanged() const { return mOnBorderChanged; }
    void SetOnBorderChanged(std::function<void()> handler)
    {
        mOnBorderChanged = std::move(handler);
    }
    const TChangeHandler& OnChange() const { return mOnChange; }
    void SetOnChange(TChangeHandler handler) { mOnChange = std::move(handler); }

    // Saving raises EDatabaseError. Loading goes through the setters (Enabled, Style,
    // StyleIndex, Speed, Direction) so the pattern is loaded and shown; a stored direction
    // outside 0..5 becomes the default, clockwise. A missing row leaves the values.
    void SaveTo(int id) const;
    void LoadFrom(int id);

private:
    void DoChange();
    void DoBorderChanged();

    IRegionPreview* mPreview;
    // Read by the preview's draw thread (a region's content rectangle) while the UI thread
    // edits the border: the enabled flag and the pattern's height are kept apart from the
    // pattern itself, which only the UI thread touches.
    std::atomic<bool> mEnabled = false;
    std::atomic<int> mPatternHeight = 0;
    std::uint8_t mStyle = 1;
    std::uint32_t mStyleIndex = 0;
    std::unique_ptr<TLedBitmap> mPattern;
    int mSpeed = kDefaultSpeed;
    std::uint32_t mDirection = kDefaultDirection;
    std::function<void()> mOnBorderChanged;
    TChangeHandler mOnChange;
};
