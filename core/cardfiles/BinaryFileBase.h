// The common base of every card file: a 10-byte header (three signature letters, the byte 1,
// the 32-bit little-endian total length, two zero bytes) and a body each file kind writes.
// Bodies hold absolute file offsets, written as placeholders and patched when the data they
// point to is written.
#pragma once

#include "core/buffers/ByteArrayWriteBuffer.h"
#include "core/buffers/IBuffer.h"
#include "core/cardfiles/DataStruct.h"

#include <QByteArray>

#include <iterator>
#include <memory>
#include <span>
#include <type_traits>

// Root of the file classes.
class IFile
{
public:
    virtual ~IFile() = default;
};

class IBinaryFile : public IFile
{
public:
    // Reads a whole file (header and body) from a buffer positioned anywhere.
    virtual void ReadFromBuffer(IBuffer& buffer) = 0;
    virtual void LoadFromBytes(const QByteArray& bytes) = 0;
    // Builds the file; the caller owns the buffer, whose position and size are at the end.
    virtual std::unique_ptr<IBuffer> MakeBinary() = 0;
};

namespace CardFileWords {

// A word list given as a pointer (null: none), a smart pointer or a value.
template <typename Item> const auto* AsList(const Item& item)
{
    if constexpr (std::is_pointer_v<Item>)
        return item;
    else if constexpr (requires { item.get(); })
        return item.get();
    else
        return &item;
}

} // namespace CardFileWords

class BinaryFileBase : public IBinaryFile
{
public:
    static constexpr qint64 kHeaderSize = 10;

    // The body length in bytes; each kind sets it before MakeBinary.
    qint64 ContentSize() const noexcept { return mContentSize; }
    void SetContentSize(qint64 contentSize) noexcept { mContentSize = contentSize; }
    const QByteArray& Signature() const noexcept { return mSignature; }
    // The order of the file's pixel words, most significant byte first when set (from the card
    // model; a USB export builds both). Off by default.
    bool BigEndianWords() const noexcept { return mBigEndianWords; }
    void SetBigEndianWords(bool on) noexcept { mBigEndianWords = on; }

    void ReadFromBuffer(IBuffer& buffer) override;
    void LoadFromBytes(const QByteArray& bytes) override;
    std::unique_ptr<IBuffer> MakeBinary() override;
    // The same file built straight into the array it is returned in (no zero-fill, no copy).
    // With wordAreas, the areas of pixel words are noted there, for SwapWordAreas.
    QByteArray MakeBytes(QList<WordArea>* wordAreas = nullptr);

    // Writes the buffer's position P as a 32-bit value at `at` and leaves position and size at
    // P. Called with the position at the end of the content, for a placeholder before it.
    static void PatchOffset(IBuffer& buffer, qint64 at);

    // Every 16-bit pixel word in order, most significant byte first when the buffer's
    // BigEndianWords is set (the file's order, set by MakeBinary and MakeBytes), else least
    // significant first.
    static void WriteWords(IBuffer& buffer, std::span<const quint16> words);
    // A word list (std::vector, QList ...) by pointer; null writes nothing.
    template <typename WordList> static void WriteWords(IBuffer& buffer, const WordList* words)
    {
        if (words)
            WriteWords(buffer, std::span<const quint16>(words->data(), words->size()));
    }
    // Every word list of a list of word lists in order; null writes nothing.
    template <typename Lists> static void WriteWordLists(IBuffer& buffer, const Lists* lists)
    {
        if (!lists)
            return;
        for (const auto& list : *lists)
            WriteWords(buffer, CardFileWords::AsList(list));
    }
    // For each page i: patch the placeholder at offsets[i] with the current position, write the
    // page's words, then its extent when extents are given.
    template <typename Offsets, typename Extents, typename Pages>
    static void WritePages(IBuffer& buffer, const Offsets& offsets, const Extents* extents,
                           const Pages* pages)
    {
        if (!pages)
            return;
        qint64 i = 0;
        for (const auto& page : *pages) {
            CheckPageIndex(i, static_cast<qint64>(std::size(offsets)), "offsets");
            PatchOffset(buffer, static_cast<qint64>(offsets[i]));
            WriteWords(buffer, CardFileWords::AsList(page));
            if (extents) {
                CheckPageIndex(i, static_cast<qint64>(std::size(*extents)), "extents");
                WriteShowParaExAt(buffer, (*extents)[i]);
            }
            ++i;
        }
    }

protected:
    explicit BinaryFileBase(QByteArray signature = QByteArray());

    void SetSignature(QByteArray signature) { mSignature = std::move(signature); }

    // A little-endian buffer for ContentSize + 10 bytes; raises the size-limit error above
    // 51,200,000 bytes before anything is allocated.
    std::unique_ptr<IBuffer> AllocateBuffer() const;
    void WriteHeader(IBuffer& buffer) const;
    // Header and body into a buffer of exactly ContentSize + 10 bytes; raises when the body
    // does not fill it exactly.
    void Build(IBuffer& buffer);
    static void SkipHeader(IBuffer& buffer);

    virtual void WriteBody(IBuffer& buffer) = 0;
    virtual void ReadBody(IBuffer& buffer) = 0;

    qint64 mContentSize = 0;

private:
    // Header and body together; raises for a negative body or one past the largest buffer.
    qint64 CheckedFileLength() const;
    static void CheckPageIndex(qint64 index, qint64 count, const char* what);
    static void WriteShowParaExAt(IBuffer& buffer, const SHOWPARAEXDCB& extent);

    QByteArray mSignature;
    bool mBigEndianWords = false;
};
