// The plain array types the LED value types pass around.
#pragma once

#include <QByteArray>
#include <QList>
#include <QtGlobal>

using TUInt16DynArray = QList<quint16>;
using TAnsiCharDynArray = QByteArray;
