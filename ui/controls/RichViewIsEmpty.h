// Whether a rich text holds nothing to show: the send check leaves such text regions out.
#pragma once

class QTextDocument;

// True when the document holds no character and no picture or other object: at most empty
// paragraphs, as an editor cleared or loaded with one empty paragraph holds.
bool RichViewIsEmpty(const QTextDocument& document);
