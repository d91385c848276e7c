// A file packet.
#include "comm/frames/FileProtocol.h"

#include "core/Exception.h"
#include "core/buffers/IBuffer.h"
#include "core/language/TLanguageHandler.h"

#include <QtEndian>

FileProtocol::FileProtocol(quint16 fileType, quint32 offset, const QByteArray& data,
                           const QString& fileName)
    : BinaryProtocol(fileType, data), mFileName(fileName), mOffset(offset)
{
    mNameField = fileName.toLatin1();
    if (mNameField.size() > kNameLength || fileName.toLatin1() != fileName.toUtf8())
        throw Exception(TLanguageHandler::Current().GetMessageFmt(
                            QStringLiteral("Comm.InvalidCardFileName"),
                            QStringLiteral(u"文件名 %s 无效，文件名最多 16 个字符。"), {fileName}),
                        QStringLiteral("file packet name must be at most 16 ASCII bytes"));
    mNameField.resize(kNameLength, '\0');
    SetAddressOrder(false);
    SetBodyLength(BodyLength() + kHeaderLength);
}

void FileProtocol::WriteBody(IBuffer& buffer)
{
    buffer.PutRawBytes(reinterpret_cast<const quint8*>(mNameField.constData()), kNameLength);
    char offset[4];
    qToLittleEndian(mOffset, offset);
    buffer.PutRawBytes(reinterpret_cast<const quint8*>(offset), 4);
    BinaryProtocol::WriteBody(buffer);
}

void FileProtocol::ReadBody(IBuffer& buffer)
{
    mNameField = buffer.GetBytes(kNameLength);
    const qsizetype nul = mNameField.indexOf('\0');
    mFileName = QString::fromLatin1(nul < 0 ? mNameField : mNameField.left(nul));
    const QByteArray offset = buffer.GetBytes(4);
    mOffset = qFromLittleEndian<quint32>(offset.constData());
    BinaryProtocol::ReadBody(buffer);
}
