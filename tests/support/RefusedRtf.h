// A rich text the reader refuses whole: its table asks for one row more than a document may hold.
#pragma once

#include "platform/rtf/RtfReader.h"

#include <QByteArray>

inline QByteArray RefusedRtf()
{
    QByteArray rtf = "{\\rtf1\\ansi Stored text ";
    for (int row = 0; row <= RtfReader::kMaxTableRows; ++row)
        rtf += "\\intbl x\\cell\\row ";
    return rtf + "}";
}
