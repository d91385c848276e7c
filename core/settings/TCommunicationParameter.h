// A screen's link to its card: the kind of link, how long to wait for a reply, how long a frame
// may be, and the settings of each kind of link (all three are kept, whichever is in use).
#pragma once

#include "core/settings/ChangeHandler.h"
#include "core/settings/TGprsParameterInfo.h"
#include "core/settings/TNetWorkParameterInfo.h"
#include "core/settings/TSerialPortParameterInfo.h"

#include <QString>

#include <cstdint>

class TCommunicationParameter
{
public:
    // Link kinds (`ProtocolType`).
    enum : std::uint8_t
    {
        kSerialPort = 0,
        kNetWork = 1,
        kDirectNetWork = 2,
        kGprs = 3,
    };

    static constexpr int kDefaultDelaySeconds = 6;
    static constexpr int kDefaultFrameLength = 512;

    TCommunicationParameter() = default;
    // A copy carries the values only, no change handlers (worker threads take copies).
    TCommunicationParameter(const TCommunicationParameter& other);
    TCommunicationParameter& operator=(const TCommunicationParameter&) = delete;

    // Seconds to wait for a card's reply.
    int Delay() const { return mDelay; }
    void SetDelay(int seconds);
    // Bytes per frame when files are cut into packets.
    int FrameLength() const { return mFrameLength; }
    // The frame lengths a card link takes: 256, 512 and 1024. Anything else either leaves no
    // room for a packet's data, overflows a GPRS relay message or the frame's length field.
    static bool IsValidFrameLength(int bytes);
    // The message that refuses another frame length.
    static QString FrameLengthErrorText(int bytes);
    void SetFrameLength(int bytes);
    std::uint8_t ProtocolType() const { return mProtocolType; }
    void SetProtocolType(std::uint8_t value);

    TSerialPortParameterInfo& SerialPort() { return mSerialPort; }
    const TSerialPortParameterInfo& SerialPort() const { return mSerialPort; }
    TNetWorkParameterInfo& NetWork() { return mNetWork; }
    const TNetWorkParameterInfo& NetWork() const { return mNetWork; }
    TGprsParameterInfo& Gprs() { return mGprs; }
    const TGprsParameterInfo& Gprs() const { return mGprs; }

    const TChangeHandler& OnChange() const { return mOnChange; }
    // Gives the handler to this object and to the three link settings.
    void SetOnChange(const TChangeHandler& handler);

    // Delay, FrameLength, ProtocolType, then the three link settings, all through the setters.
    void Assign(const TCommunicationParameter& other);
    // Broadcast on the network settings (with their events), then the default delay and frame
    // length without events. Used by the card search and the direct-network choice.
    void SetSearchDefaults();
    // The status-bar text of the link: the port name, or the network or relay port in decimal.
    QString GetPortText() const;

    // Saves the three link settings under new ids, then this row under Id. A failed insert
    // raises EDatabaseError so the project save rolls back.
    void SaveToDb(int id) const;
    // Reads the row with Id and the three rows it names; fields are set without events. A
    // missing row or a read error leaves the values.
    void LoadFromDb(int id);

private:
    void DoChange();

    int mDelay = kDefaultDelaySeconds;
    int mFrameLength = kDefaultFrameLength;
    std::uint8_t mProtocolType = kSerialPort;
    TSerialPortParameterInfo mSerialPort;
    TNetWorkParameterInfo mNetWork;
    TGprsParameterInfo mGprs;
    TChangeHandler mOnChange;
};
