// The display settings file ("DCF", written by the USB export): brightness, the automatic
// on and off times and the card's clock, 32 body bytes.
#pragma once

#include "core/cardfiles/BinaryFileBase.h"

class TMonitorInfo;

class DCFBinaryFile : public BinaryFileBase
{
public:
    static constexpr qint64 kBodySize = 32;

    explicit DCFBinaryFile(TMonitorInfo* monitor);

    TMonitorInfo* Monitor() const { return mMonitor; }
    // The flags word: 0x80 (0x180 with automatic brightness) when BrightnessStatus is 2, or
    // 0x48 when TimingStatus is 2, or 0x30 when OcStatus is 2 and the automatic switch-on is
    // enabled.
    quint16 Flags() const;

    // Not read back: raises "System.NotImplemented".
    void ReadBody(IBuffer&) override;

protected:
    void WriteBody(IBuffer& buffer) override;

private:
    TMonitorInfo* mMonitor;
};
