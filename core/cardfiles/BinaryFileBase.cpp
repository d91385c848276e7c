// The card-file header, build and read-back steps, and the offset and word helpers.
#include "core/cardfiles/BinaryFileBase.h"

#include "core/buffers/BufferExceptions.h"
#include "core/buffers/BufferFactory.h"
#include "core/cardfiles/DataStructBinaryWriter.h"
#include "core/language/TLanguageHandler.h"

namespace {

// The header's fourth byte, after the three signature letters.
constexpr quint8 kFormatByte = 1;

// Restores a buffer's byte order when a word write ends, also by an exception.
class ByteOrderScope
{
public:
    // The buffer's order is saved before it is switched, so the destructor puts back what was
    // there.
    ByteOrderScope(IBuffer& buffer, bool bigEndian) : mBuffer(buffer), mSaved(buffer.BigEndian())
    {
        mBuffer.SetBigEndian(bigEndian);
    }
    ~ByteOrderScope() { mBuffer.SetBigEndian(mSaved); }
    ByteOrderScope(const ByteOrderScope&) = delete;
    ByteOrderScope& operator=(const ByteOrderScope&) = delete;

private:
    IBuffer& mBuffer;
    bool mSaved;
};

} // namespace

BinaryFileBase::BinaryFileBase(QByteArray signature) : mSignature(std::move(signature)) {}

qint64 BinaryFileBase::CheckedFileLength() const
{
    // The negative body is checked first, because adding kHeaderSize could turn it into a small
    // total that looks valid, e.g. a body of -4 would give 6.
    if (mContentSize < 0)
        throw BufferArgumentException(BufferTexts::AllocateText(),
                                      QStringLiteral("card file %1 with a body of %2 bytes")
                                          .arg(QString::fromLatin1(mSignature))
                                          .arg(mContentSize));
    const qint64 total = mContentSize + kHeaderSize;
    BufferFactory::CheckMaxBufferSize(total);
    return total;
}

std::unique_ptr<IBuffer> BinaryFileBase::AllocateBuffer() const
{
    const qint64 total = CheckedFileLength();
    std::unique_ptr<IBuffer> buffer = BufferFactory::Allocate(total);
    // A new buffer starts big-endian, so the file's little-endian order is set here.
    buffer->SetBigEndian(false);
    return buffer;
}

void BinaryFileBase::WriteHeader(IBuffer& buffer) const
{
    // Exactly three signature bytes, whatever the kind gave, so the length stays at offset 4.
    QByteArray signature = mSignature.left(3);
    // For example, "AB" becomes A, B, 0. With the format byte, the 32-bit length and two zero
    // bytes, the header is 3+1+4+2 = 10 bytes, and the length includes it, so a body of 100 gives
    // 110.
    signature.append(3 - signature.size(), '\0');
    DataStructBinaryWriter::WriteBytes(buffer, signature);
    buffer.PutByte(kFormatByte);
    buffer.PutInt32(static_cast<quint32>(mContentSize + kHeaderSize));
    buffer.PutInt16(0);
}

void BinaryFileBase::SkipHeader(IBuffer& buffer)
{
    // The header is not read back; reading starts at byte 10 wherever the position was.
    buffer.SetPosition(kHeaderSize);
}

std::unique_ptr<IBuffer> BinaryFileBase::MakeBinary()
{
    std::unique_ptr<IBuffer> buffer = AllocateBuffer();
    // The allocator rounds small files up; the file may hold exactly the length its header
    // states, so a body longer than ContentSize raises the range error instead of slipping
    // into the spare bytes.
    buffer->SetCapacity(mContentSize + kHeaderSize);
    // The file's word order goes onto the buffer, where WriteWords reads it.
    buffer->SetBigEndianWords(mBigEndianWords);
    Build(*buffer);
    return buffer;
}

QByteArray BinaryFileBase::MakeBytes(QList<WordArea>* wordAreas)
{
    const qint64 total = CheckedFileLength();
    ByteArrayWriteBuffer buffer(total);
    // Areas are recorded only when the caller asks, and they are copied out before Take releases
    // the buffer.
    buffer.SetRecordWordAreas(wordAreas != nullptr);
    buffer.SetBigEndianWords(mBigEndianWords);
    Build(buffer);
    if (wordAreas)
        *wordAreas = buffer.WordAreas();
    return buffer.Take();
}

void BinaryFileBase::Build(IBuffer& buffer)
{
    // Both position and size must reach the header's length, e.g. a body of 100 needs 110; a body
    // that writes 96 reports 96 against 100.
    const qint64 total = mContentSize + kHeaderSize;
    WriteHeader(buffer);
    WriteBody(buffer);
    if (buffer.Position() != total || buffer.Size() != total)
        throw Exception(TLanguageHandler::Current().GetMessageFmt(
            QStringLiteral("Comm.CardFileWrongLength"),
            QStringLiteral(u"卡文件 %s 的内容长度 %d 字节与文件头所写的 %d 字节不符。"),
            {QString::fromLatin1(mSignature), buffer.Position() - kHeaderSize, mContentSize}));
}

void BinaryFileBase::ReadFromBuffer(IBuffer& buffer)
{
    SkipHeader(buffer);
    ReadBody(buffer);
}

void BinaryFileBase::LoadFromBytes(const QByteArray& bytes)
{
    // The buffer is sized from ContentSize, so that must be set before loading, and the bytes must
    // fit in it.
    std::unique_ptr<IBuffer> buffer = AllocateBuffer();
    buffer->PutBytes(bytes);
    // Flip makes the written bytes the content before the header is skipped.
    buffer->Flip();
    SkipHeader(*buffer);
    ReadBody(*buffer);
}

void BinaryFileBase::PatchOffset(IBuffer& buffer, qint64 at)
{
    const qint64 position = buffer.Position();
    // Checked first so a bad placeholder changes nothing: the 4 bytes must lie before P.
    if (at < 0 || at + 4 > position)
        throw BufferRangeException(
            QStringLiteral("offset placeholder at %1, position %2").arg(at).arg(position));
    // Example: at 20 with position 64, bytes 20 to 23 get 64 and position and size both end at 64.
    // Flip drops any size past P, and the last SetPosition undoes any move Flip made.
    buffer.SetPosition(at);
    buffer.PutInt32(static_cast<quint32>(position));
    buffer.SetPosition(position);
    buffer.Flip();
    buffer.SetPosition(position);
}

void BinaryFileBase::WriteWords(IBuffer& buffer, std::span<const quint16> words)
{
    // An empty list returns before the order is touched and notes no word area.
    if (words.empty())
        return;
    // The scope restores the buffer's order even if the write raises, so header and offset writes
    // after it keep the file's little-endian order.
    ByteOrderScope order(buffer, buffer.BigEndianWords());
    buffer.PutInt16Array(words.data(), static_cast<qint64>(words.size()));
}

void BinaryFileBase::CheckPageIndex(qint64 index, qint64 count, const char* what)
{
    // Raises when there are more pages than offsets or extents, before any out-of-range read.
    if (index >= count)
        throw BufferArgumentException(BufferTexts::PartText(),
                                      QStringLiteral("page %1 without %2 (%3 given)")
                                          .arg(index)
                                          .arg(QLatin1String(what))
                                          .arg(count));
}

void BinaryFileBase::WriteShowParaExAt(IBuffer& buffer, const SHOWPARAEXDCB& extent)
{
    DataStructBinaryWriter::WriteShowParaEx(buffer, extent);
}
