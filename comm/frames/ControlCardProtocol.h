// A card command with a text body (codes 54, 20, 21), and the colony server's requests.
#pragma once

#include "comm/frames/ProtocolBase.h"

#include <QString>

class ControlCardProtocol : public ProtocolBase
{
public:
    explicit ControlCardProtocol(quint16 code);

    const QString& Body() const { return mBody; }
    void SetBody(const QString& body);

    // The card query: model, version, capacity, id, colours, grey levels and the rest.
    void MakeQueryBody();
    // The GPRS terminal's status query.
    void MakeGprsQueryBody();
    void MakeClearBody();
    void MakeSaveBody();

    // The body counted in bytes after encoding.
    std::unique_ptr<IBuffer> AllocateBuffer() override;
    void WriteBody(IBuffer& buffer) override;

private:
    QString mBody;
    QByteArray mBodyBytes;
};

// A request to the colony server (login 84, card list 82), in colony address order. The
// password travels as the body's text: the colony server's protocol has no other way.
class ColonyProtocol : public ControlCardProtocol
{
public:
    explicit ColonyProtocol(quint16 code);

    // "P%s," with the colony server's password.
    void MakeLoginBody(const QString& password);
    void MakeCardListBody(const QString& password);
};
