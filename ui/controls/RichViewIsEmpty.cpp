// The emptiness test of rich text.
#include "ui/controls/RichViewIsEmpty.h"

#include <QTextBlock>
#include <QTextDocument>

bool RichViewIsEmpty(const QTextDocument& document)
{
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // Any character counts, a blank too; pictures and tables are object characters.
        if (block.length() > 1)
            return false;
    }
    // A table has cells, each a block, and a frame of its own beyond the root frame.
    return document.rootFrame()->childFrames().isEmpty();
}
