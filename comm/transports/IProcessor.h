// A transport: carries one request frame to a card (or a relay terminal, or the colony server)
// and collects the reply.
#pragma once

#include "comm/frames/TProtocolResult.h"

#include <QString>

#include <memory>

class IBuffer;

class IProcessor
{
public:
    IProcessor() = default;
    IProcessor(const IProcessor&) = delete;
    IProcessor& operator=(const IProcessor&) = delete;
    virtual ~IProcessor() = default;

    // Sends the frame (the buffer's first Position bytes) and waits for the reply, resending
    // when none comes; the link is closed afterwards. The caller owns the result.
    virtual std::unique_ptr<TProtocolResult> Execute(const IBuffer& frame) = 0;
    // The same, with a name and number stored in the result for the caller.
    virtual std::unique_ptr<TProtocolResult> ExecuteNamed(const IBuffer& frame, const QString& name,
                                                          int number) = 0;
    virtual bool Open() = 0;
    virtual void Close() = 0;
    // Stops sending and waiting; callable from any thread.
    virtual void Cancel() = 0;
    virtual void SetTimeout(int timeoutMs) = 0;
};
