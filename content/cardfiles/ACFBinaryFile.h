// The region content files ("ACF", "p%d_r%d.acf"): one per region sent, its body starting with
// a 16-bit kind code that tells the card how to play the rest. Each kind takes its matrix
// result (not owned), uses the result's Size as its body length and writes every offset as a
// placeholder, filled with the absolute file position just before the data it points to.
#pragma once

#include "core/cardfiles/BinaryFileBase.h"

class BinaryMatrixInfo;
class HyperTextMatrixInfo;
class ClockBinaryMatrixInfo;
class DialBinaryMatrixInfo;
class TimingBinaryMatrixInfo;
class DynamicBinaryMatrixInfo;
class TempretureBinaryMatrixInfo;

class ACFBinaryFile : public BinaryFileBase
{
public:
    // Not read back: raises "NotImplemented".
    void ReadBody(IBuffer& buffer) override;

protected:
    ACFBinaryFile();
    void WriteBody(IBuffer&) override {}

    // Takes the result's Size as body length; raises `missing` when there is no result.
    void TakeSize(const BinaryMatrixInfo* matrix, const QString& missing);

    // A 32-bit placeholder; returns where it lies.
    static qint64 WritePlaceholder(IBuffer& buffer);
    // The border record with a zero offset; returns where it lies.
    static qint64 WriteBorderRecord(IBuffer& buffer, const BinaryMatrixInfo& matrix);
    // Fills the border record's offset and writes the border words (at the end of the body).
    static void WriteBorderWords(IBuffer& buffer, qint64 borderAt, const BinaryMatrixInfo& matrix);
};

// Writes the tables of a dynamic effect after its fixed part: the element table, the icon
// table, the locus lists and the icon words, each offset filled as the data is reached.
// Shared by flash-text regions and animated backgrounds.
namespace DynamicTables {
void Write(IBuffer& buffer, const DynamicBinaryMatrixInfo& matrix, qint64 elementTableAt,
           qint64 iconTableAt);
}

// Kind 1: text and picture regions, one page table entry and one word list per page.
class TeleTextACFBinaryFile : public ACFBinaryFile
{
public:
    static constexpr quint16 kKind = 1;
    explicit TeleTextACFBinaryFile(const HyperTextMatrixInfo* matrix);
    const HyperTextMatrixInfo* Matrix() const { return mMatrix; }

protected:
    void WriteBody(IBuffer& buffer) override;

private:
    const HyperTextMatrixInfo* mMatrix;
};

// Kind 2: clock regions, the face and three glyph sets.
class ClockACFBinaryFile : public ACFBinaryFile
{
public:
    static constexpr quint16 kKind = 2;
    explicit ClockACFBinaryFile(const ClockBinaryMatrixInfo* matrix);
    const ClockBinaryMatrixInfo* Matrix() const { return mMatrix; }

protected:
    void WriteBody(IBuffer& buffer) override;

private:
    const ClockBinaryMatrixInfo* mMatrix;
};

// Kind 3: watch regions, the face and the hand frames.
class DialACFBinaryFile : public ACFBinaryFile
{
public:
    static constexpr quint16 kKind = 3;
    explicit DialACFBinaryFile(const DialBinaryMatrixInfo* matrix);
    const DialBinaryMatrixInfo* Matrix() const { return mMatrix; }

protected:
    void WriteBody(IBuffer& buffer) override;

private:
    const DialBinaryMatrixInfo* mMatrix;
};

// Kind 4: timing regions, the face, the label strip and the digit glyphs.
class TimingACFBinaryFile : public ACFBinaryFile
{
public:
    static constexpr quint16 kKind = 4;
    explicit TimingACFBinaryFile(const TimingBinaryMatrixInfo* matrix);
    const TimingBinaryMatrixInfo* Matrix() const { return mMatrix; }

protected:
    void WriteBody(IBuffer& buffer) override;

private:
    const TimingBinaryMatrixInfo* mMatrix;
};

// Kind 7: flash-text regions, the elements, icons and loci of the effect.
class DynamicTextACFBinaryFile : public ACFBinaryFile
{
public:
    static constexpr quint16 kKind = 7;
    explicit DynamicTextACFBinaryFile(const DynamicBinaryMatrixInfo* matrix);
    const DynamicBinaryMatrixInfo* Matrix() const { return mMatrix; }

protected:
    void WriteBody(IBuffer& buffer) override;

private:
    const DynamicBinaryMatrixInfo* mMatrix;
};

// Kind 8: temperature regions, the face, the unit sign and the digit glyphs.
class TempretureACFBinaryFile : public ACFBinaryFile
{
public:
    static constexpr quint16 kKind = 8;
    explicit TempretureACFBinaryFile(const TempretureBinaryMatrixInfo* matrix);
    const TempretureBinaryMatrixInfo* Matrix() const { return mMatrix; }

protected:
    void WriteBody(IBuffer& buffer) override;

private:
    const TempretureBinaryMatrixInfo* mMatrix;
};
