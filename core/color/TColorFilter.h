// The reduction of rendered pixels to the LED colours of a screen's colour mode: every maker
// and matrix passes its frames through the filter of the screen being built or previewed.
#pragma once

#include "core/types/TLedBitmap.h"
#include "core/types/TLedColor.h"

#include <QImage>
#include <QList>

#include <array>

// A value: the whole filter state of one screen (colour mode, grey, threshold, the raised
// threshold and blue-as-yellow switches, the background), owned by whoever previews, builds or
// exports that screen's content and handed down to the makers and matrices it calls. A screen
// yields its own with `TMonitorInfo::ApplyColorFilter`; a temporary setting inside one call is
// a modified copy (WithHighThreshold, WithBlueAsYellow). Nothing is shared, so previews on draw
// threads, builds on workers and edits on the UI thread each get the bytes they would get alone.
class TColorFilter
{
public:
    // The background every filter starts with: the installation's background colour. Code that
    // only draws on the background (effects, faces) and has no filter at hand uses it.
    static TLedColor DefaultBackgroundColor();

    // The filter of no screen: the single-colour palettes, not quantising, threshold 28.
    TColorFilter();
    // The filter of a screen with these settings (Setup on a new filter).
    static TColorFilter ForScreen(int colorMode, int greyCode, int threshold);

    // Sets everything that depends on the screen at once: its colour mode (0 single, 1 dual,
    // 2 full colour), its grey code (0 none) and its threshold; both temporary switches are
    // off afterwards.
    void Setup(int colorMode, int greyCode, int threshold);

    // Mode is the screen's colour mode plus 1 (1 single, 2 dual, 3 full colour): modes 0..2
    // take the dual palette, 3 the full palette, any other value keeps the palettes. Grey 0
    // or less quantises (with the dual palette below mode 3); above 0 colours pass unchanged.
    // A raised threshold (SetHighThreshold) ends here: the saved threshold comes back, as the
    // switch could no longer be turned off once the new mode stops quantising.
    void SetColorMode(int mode, int grey);

    int Threshold() const { return mThreshold; }
    void SetThreshold(int threshold) { mThreshold = threshold; }

    // While quantising: On keeps the threshold and raises it to 150, Off puts it back.
    void SetHighThreshold(bool on);
    // While quantising with the dual palette: On puts pure blue in place of match entry 1
    // (yellow), so blue pixels come out yellow; Off puts yellow back.
    void SetBlueAsYellow(bool on);

    bool Quantise() const { return mQuantise; }
    bool DualPalette() const { return mDualPalette; }
    TLedColor KeyColor() const { return mKeyColor; }
    TLedColor BackgroundColor() const { return mBackgroundColor; }
    const QList<TLedColor>& MatchPalette() const { return mMatchPalette; }
    const QList<TLedColor>& OutputPalette() const { return mOutputPalette; }

    // The LED colour of one pixel: the output entry of the best-matching palette entry when
    // its score is below the threshold, else the background colour.
    TLedColor MatchColor(TLedColor pixel) const;
    // The best score and its entry (-1 when every entry was skipped); for diagnostics and
    // tests.
    double Score(TLedColor pixel, int& bestIndex) const;

    // A new 24-bit RGB image of the image's size with every pixel filtered; the image is not
    // changed. KeepColors only turns black into the background colour. MapYellowToBlue, while
    // quantising with the dual palette, matches pure yellow pixels as pure blue (used with
    // SetBlueAsYellow, so exact yellow stays yellow and near-yellow edges drop out).
    TLedBitmap FilterBitmap(const QImage& image, bool mapYellowToBlue, bool keepColors) const;

    // Copies with one temporary setting on (SetHighThreshold, SetBlueAsYellow), for one call.
    TColorFilter WithHighThreshold() const;
    TColorFilter WithBlueAsYellow() const;

private:
    // What the score of every pixel needs from one match entry, worked out once per palette.
    struct Entry
    {
        int mean;         // t
        int dr, dg, db;   // deviation from the mean
        int lengthSq;     // |deviation|^2
        double length;    // |deviation|
        quint32 argb;
    };

    void RebuildEntries();
    // The smallest cosine an entry can have and still score below the threshold; entries
    // below it are skipped without their arc-cosine and weight.
    double CosineFloor() const;
    // The output colour of one opaque pixel while quantising.
    quint32 MatchRgb(quint32 argb, double cosineFloor) const;
    // The results of one run over pixels: the colour cache and the settings of the call.
    class PixelMapper;
    // Filters the listed rows of `source` (24-bit, or 32-bit RGB when sourcePixelBytes is 4)
    // into the same rows of the 24-bit `bits` (the same buffer when filtering in place), pixel
    // by pixel.
    void FilterRows(const uchar* source, qsizetype sourceBytesPerLine, int sourcePixelBytes,
                    uchar* bits, qsizetype bytesPerLine, int width, const int* rows,
                    qsizetype rowCount, PixelMapper& mapper) const;

    TLedColor mKeyColor;
    TLedColor mBackgroundColor;
    QList<TLedColor> mMatchPalette;
    QList<TLedColor> mOutputPalette;
    TLedColor mSavedEntry;
    int mThreshold = 28;
    int mSavedThreshold = 0;
    bool mQuantise = false;
    bool mDualPalette = false;
    bool mHighThresholdOn = false;
    bool mBlueAsYellowOn = false;
    std::array<Entry, 8> mEntries{};
    int mEntryCount = 0;
};
