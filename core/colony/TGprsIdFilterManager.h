// The GPRS device filters of the installation (config/GprsFilters.dll): 60-byte records kept
// for the program's life. Nothing else reads the records after loading.
#pragma once

#include <QByteArray>

#include <array>
#include <cstdint>
#include <vector>

using GprsIdFilter = std::array<uint8_t, 60>;

class TGprsIdFilterManager
{
public:
    static constexpr int kRecordSize = 60;
    static constexpr int kHeaderSize = 5;

    const std::vector<GprsIdFilter>& Filters() const { return mFilters; }
    void Clear() { mFilters.clear(); }

    // Takes the records of a whole file: byte 0 is the XOR of every following byte, bytes 1-4
    // the record count (little-endian), then the records. A mismatching check byte takes
    // nothing; records that would reach past the end are not taken. Returns whether the check
    // byte matched.
    bool LoadFromBytes(const QByteArray& bytes);

    // A file holding the records, as LoadFromBytes reads it.
    static QByteArray ToBytes(const std::vector<GprsIdFilter>& filters);

private:
    std::vector<GprsIdFilter> mFilters;
};
