// The card frame's fixed parts: markers, address pairs, the four-digit fields and the checksum.
//
//   offset  size  content
//   0       3     "QBB"
//   3       4     address A (four decimal digits)
//   7       4     address B
//   11      4     command code, zero-padded decimal
//   15      4     body length n, zero-padded decimal
//   19      n     body: text for commands, binary for file packets
//   19+n    3     "QBE"
//   22+n    2     low byte of the sum of bytes 0 .. 21+n, two upper-case hex digits
//
// Requests to a card carry "0001" "0000"; colony requests and every reply "0000" "0001".
#pragma once

#include <QByteArray>

#include <cstdint>

namespace FrameFormat {

constexpr int kHeaderLength = 19;
constexpr int kTrailerLength = 5;
constexpr int kOverhead = kHeaderLength + kTrailerLength; // 24 bytes around the body
// The length field has four digits, so no body can be longer.
constexpr int kMaxBodyLength = 9999;

// A card may answer a request with its code or with the code plus this.
constexpr int kReplyCodeOffset = 5000;

constexpr char kStartMarker[] = "QBB";
constexpr char kEndMarker[] = "QBE";
constexpr char kSystemAddress[] = "0001";
constexpr char kCardAddress[] = "0000";

// The low byte of the sum of `count` bytes.
std::uint8_t Checksum(const std::uint8_t* data, qsizetype count);
inline std::uint8_t Checksum(const QByteArray& bytes)
{
    return Checksum(reinterpret_cast<const std::uint8_t*>(bytes.constData()), bytes.size());
}

// The checksum as the frame carries it: two upper-case hex digits ("0A", never "A").
void WriteChecksum(std::uint8_t checksum, char* out);

// `value` (0 .. 9999) as four zero-padded digits.
void WriteFourDigits(int value, char* out);

// Exactly four ASCII digits at `in`; false for anything else (signs, blanks, letters).
bool ReadFourDigits(const char* in, int& value);

} // namespace FrameFormat

// True for the codes a card, relay terminal or colony server may carry: 0, 1, 2, 3, 4, 5, 7,
// 9, 10, 20, 21, 50, 51, 52, 54, 80 .. 87, and each of them plus 5000.
bool IsValidCommandCode(int code);
