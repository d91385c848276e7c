// Layout of the GPRS device filter file.
#include "core/colony/TGprsIdFilterManager.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>

bool TGprsIdFilterManager::LoadFromBytes(const QByteArray& bytes)
{
    mFilters.clear();
    // Empty input gives no records and counts as a failed check.
    if (bytes.isEmpty())
        return false;
    const auto* data = reinterpret_cast<const uchar*>(bytes.constData());
    uchar check = 0;
    // The check covers bytes 1 onward; byte 0 holds the check itself.
    for (qsizetype i = 1; i < bytes.size(); ++i)
        check ^= data[i];
    if (check != data[0])
        return false;
    // A file of 1 to 4 bytes whose check matches loads no records but still returns true.
    if (bytes.size() < kHeaderSize)
        return true;
    const quint32 count = qFromLittleEndian<quint32>(data + 1);
    const quint64 whole = static_cast<quint64>(bytes.size() - kHeaderSize) / kRecordSize;
    // With a count of 10 and 130 bytes after the header, only 2 whole records are taken.
    const quint64 taken = std::min<quint64>(count, whole);
    mFilters.resize(taken);
    for (quint64 n = 0; n < taken; ++n)
        std::memcpy(mFilters[n].data(), data + kHeaderSize + n * kRecordSize, kRecordSize);
    return true;
}

QByteArray TGprsIdFilterManager::ToBytes(const std::vector<GprsIdFilter>& filters)
{
    // The buffer starts zero-filled, so byte 0 is 0 until the check is written.
    QByteArray bytes(kHeaderSize + static_cast<qsizetype>(filters.size()) * kRecordSize, '\0');
    auto* data = reinterpret_cast<uchar*>(bytes.data());
    qToLittleEndian<quint32>(static_cast<quint32>(filters.size()), data + 1);
    for (size_t n = 0; n < filters.size(); ++n)
        std::memcpy(data + kHeaderSize + n * kRecordSize, filters[n].data(), kRecordSize);
    uchar check = 0;
    for (qsizetype i = 1; i < bytes.size(); ++i)
        check ^= data[i];
    // The check is written last, after every byte it covers.
    data[0] = check;
    return bytes;
}
