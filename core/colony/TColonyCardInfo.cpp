// A GPRS colony card and the parsing of its status reply.
#include "core/colony/TColonyCardInfo.h"

#include "core/settings/ECardReplyError.h"

#include <QStringList>

TColonyCardInfo::TColonyCardInfo() : mGprsParameter(std::make_unique<TGprsParameterInfo>()) {}

TColonyCardInfo::~TColonyCardInfo() = default;

void TColonyCardInfo::ParseCardInfo(const QString& text)
{
    // Empty items are dropped by the split; an item of one character, a key with no value, is
    // skipped below.
    const QStringList items = text.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString& item : items) {
        if (item.size() < 2)
            continue;
        const QChar key = item.at(0);
        const QString value = item.mid(1);
        auto number = [&]() {
            bool ok = false;
            // For example "B-1" sets BrightValue to -1, while "Bx" raises ECardReplyError after
            // the earlier items have already been stored.
            const int n = value.toInt(&ok, 10);
            if (!ok)
                throw ECardReplyError(
                    QStringLiteral("status item \"%1\" holds no number").arg(item));
            return n;
        };
        switch (key.unicode()) {
        case u'A':
            IsTimingSwitchScreen = number();
            break;
        case u'B':
            BrightValue = number();
            break;
        case u'D':
            Capcity = number();
            break;
        case u'H':
            Height = number();
            break;
        case u'P':
            // The model is the only item kept as text, unparsed.
            Model = value;
            break;
        case u'W':
            Width = number();
            break;
        case u't':
            ScanSetIndex = number();
            break;
        default:
            // Keys are case-sensitive, so "T5" is ignored while "t5" sets the board type.
            break;
        }
    }
}
