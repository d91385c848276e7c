// The digit glyphs of a timing or temperature region: the glyph cell, where the digits start
// inside the region, and one list of 16-bit words per glyph, as the region content file holds
// them.
#pragma once

#include "core/lists/TAutoFreeList.h"
#include "core/types/DynArrays.h"

#include <QtGlobal>

#include <memory>

class DigitalsInfo
{
public:
    using GlyphList = TAutoFreeList<TUInt16DynArray>;

    quint8 CellWidth() const { return mCellWidth; }
    void SetCellWidth(quint8 value) { mCellWidth = value; }
    quint8 CellHeight() const { return mCellHeight; }
    void SetCellHeight(quint8 value) { mCellHeight = value; }
    quint8 CellWidth2() const { return mCellWidth2; }
    void SetCellWidth2(quint8 value) { mCellWidth2 = value; }
    quint8 CellHeight2() const { return mCellHeight2; }
    void SetCellHeight2(quint8 value) { mCellHeight2 = value; }
    qint16 X() const { return mX; }
    void SetX(qint16 value) { mX = value; }
    qint16 Y() const { return mY; }
    void SetY(qint16 value) { mY = value; }

    // Null until a matrix fills the glyphs.
    GlyphList* Glyphs() const { return mGlyphs.get(); }
    void SetGlyphs(std::unique_ptr<GlyphList> glyphs) { mGlyphs = std::move(glyphs); }
    // The glyph list, made empty on first use.
    GlyphList& EnsureGlyphs()
    {
        if (!mGlyphs)
            mGlyphs = std::make_unique<GlyphList>();
        return *mGlyphs;
    }

private:
    quint8 mCellWidth = 0;
    quint8 mCellHeight = 0;
    quint8 mCellWidth2 = 0;
    quint8 mCellHeight2 = 0;
    qint16 mX = 0;
    qint16 mY = 0;
    std::unique_ptr<GlyphList> mGlyphs;
};
