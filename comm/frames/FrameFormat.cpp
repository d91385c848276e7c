// The card frame's fixed parts.
#include "comm/frames/FrameFormat.h"

namespace FrameFormat {

std::uint8_t Checksum(const std::uint8_t* data, qsizetype count)
{
    std::uint32_t sum = 0;
    for (qsizetype i = 0; i < count; ++i)
        sum += data[i];
    return std::uint8_t(sum & 0xFF);
}

void WriteChecksum(std::uint8_t checksum, char* out)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    out[0] = kHex[checksum >> 4];
    out[1] = kHex[checksum & 0x0F];
}

void WriteFourDigits(int value, char* out)
{
    for (int i = 3; i >= 0; --i) {
        out[i] = char('0' + value % 10);
        value /= 10;
    }
}

bool ReadFourDigits(const char* in, int& value)
{
    int result = 0;
    for (int i = 0; i < 4; ++i) {
        if (in[i] < '0' || in[i] > '9')
            return false;
        result = result * 10 + (in[i] - '0');
    }
    value = result;
    return true;
}

} // namespace FrameFormat

bool IsValidCommandCode(int code)
{
    if (code >= FrameFormat::kReplyCodeOffset)
        code -= FrameFormat::kReplyCodeOffset;
    switch (code) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 7:
    case 9:
    case 10:
    case 20:
    case 21:
    case 50:
    case 51:
    case 52:
    case 54:
        return true;
    default:
        return code >= 80 && code <= 87;
    }
}
