// The card-model data file (config/CardModels.dll): a scrambled array of 309-byte records.
// Bytes in, records out, and back; the loader and the tool that makes the file do the I/O.
#pragma once

#include "core/cardmodels/TCardModelInfo.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

namespace CardModelFile {

constexpr int kRecordSize = 309;
constexpr int kHeaderSize = 6;
// UTF-16 units of the name field (200 bytes).
constexpr int kNameLength = 100;

// The records of a file in file order; empty when the check byte does not match or the file is
// too short for its header. A count larger than the file holds gives the whole records only.
std::vector<TCardModelInfo> Decode(const QByteArray& bytes);

// The file for the records, scrambled with the key. Bytes the reader skips are written zero.
// Raises Exception for a name longer than the name field.
QByteArray Encode(const std::vector<TCardModelInfo>& records, uint8_t key);

// The readable table the installation's file is made from (comma-separated, see
// tools/cardmodels.csv): the scrambling key and the records. Raises Exception with the line
// number on a malformed line.
struct Table
{
    uint8_t Key = 0;
    std::vector<TCardModelInfo> Records;
};
Table ParseTable(const QString& text);

} // namespace CardModelFile
