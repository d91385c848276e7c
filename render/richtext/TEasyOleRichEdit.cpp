// RTF in and out of the control, spacing of the selection, RTF on the clipboard.
#include "render/richtext/TEasyOleRichEdit.h"

#include "core/Exception.h"
#include "core/language/TLanguageHandler.h"
#include "core/log/TLogHandler.h"
#include "platform/rtf/RtfFormat.h"
#include "platform/rtf/RtfReader.h"
#include "platform/rtf/RtfWriter.h"
#include "platform/text/TextDecoder.h"

#include <QMimeData>
#include <QPalette>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

const QString kRtfMimeTypes[] = {QStringLiteral("text/rtf"), QStringLiteral("application/rtf"),
                                 QStringLiteral("text/richtext")};
const QLatin1String kSpacingWord("\\expndtw");

} // namespace

TEasyOleRichEdit::TEasyOleRichEdit(QWidget* parent) : QTextEdit(parent)
{
    document()->setDefaultFont(DefaultFont());
    SetDefaultTextColor(kDefaultTextColor);
    connect(document(), &QTextDocument::contentsChanged, this, [this] { ++mContentSerial; });
}

QFont TEasyOleRichEdit::DefaultFont()
{
    QFont font(QStringLiteral("WenQuanYi Micro Hei"));
    font.setPointSize(12);
    return font;
}

void TEasyOleRichEdit::SetDefaultTextColor(const QColor& color)
{
    mDefaultTextColor = color;
    QPalette palette = this->palette();
    palette.setColor(QPalette::Text, color);
    setPalette(palette);
    ++mContentSerial;
}

QString TEasyOleRichEdit::RTF() const
{
    return QString::fromLatin1(RtfWriter::Write(document()));
}

void TEasyOleRichEdit::SetRTF(const QString& rtf)
{
    CheckRead(RtfReader::Read(TextDecoder::EncodeLegacy(rtf), document()));
}

QString TEasyOleRichEdit::RefusalText(RtfReader::Result result)
{
    if (result == RtfReader::Result::Read)
        return QString();
    if (result == RtfReader::Result::TooLarge)
        return TLanguageHandler::Current().GetMessageFmt(
            QStringLiteral("RtfTooLarge"),
            QString::fromUtf8("富文本超过 %d 个段落（表格的每个单元格算作一个段落），不予读取。"),
            {RtfReader::kMaxParagraphs});
    return TLanguageHandler::Current().GetMessageFmt(
        QStringLiteral("RtfTablesTooLarge"),
        QString::fromUtf8("富文本中的表格超过 %d 行或 %d 个单元格，不予读取。"),
        {RtfReader::kMaxTableRows, RtfReader::kMaxTableCells});
}

void TEasyOleRichEdit::CheckRead(RtfReader::Result result)
{
    if (result == RtfReader::Result::Read)
        return;
    QString detail = QStringLiteral("too many paragraphs");
    if (result == RtfReader::Result::TooManyTableRows)
        detail = QStringLiteral("too many table rows");
    else if (result == RtfReader::Result::TooManyTableCells)
        detail = QStringLiteral("too many table cells");
    throw Exception(RefusalText(result), detail);
}

QString TEasyOleRichEdit::SelectedRTF() const
{
    const QTextCursor cursor = textCursor();
    return QString::fromLatin1(
        RtfWriter::Write(document(), cursor.selectionStart(), cursor.selectionEnd()));
}

void TEasyOleRichEdit::SetSelectedRTF(const QString& rtf)
{
    QTextCursor cursor = textCursor();
    const int start = cursor.selectionStart();
    const int length = cursor.selectionEnd() - start;
    const RtfReader::Result result = RtfReader::Insert(TextDecoder::EncodeLegacy(rtf), cursor);
    const int last = document()->characterCount() - 1;
    cursor.setPosition(std::min(start, last));
    cursor.setPosition(std::min(start + length, last), QTextCursor::KeepAnchor);
    setTextCursor(cursor);
    CheckRead(result);
}

int TEasyOleRichEdit::LineSpace() const
{
    const QTextCursor selection = textCursor();
    const QTextBlock block = document()->findBlock(selection.selectionStart());
    const RtfFormat::LineSpacing spacing = RtfFormat::BlockLineSpacing(block.blockFormat());
    const int pixels = spacing.multiple ? 0 : LineSpaceTwipsToPixels(std::abs(spacing.sl));
    if (pixels != 0)
        return pixels;
    // The format of the first selected character (at a block start, the block's own one).
    QTextCursor probe(document());
    probe.setPosition(std::min(selection.selectionStart() + 1, document()->characterCount() - 1));
    QTextCharFormat format = probe.charFormat();
    QFont font = format.font();
    font = font.resolve(document()->defaultFont());
    const int height = font.pixelSize() > 0
                           ? font.pixelSize()
                           : int(std::lround(font.pointSizeF() * RtfFormat::kLayoutDpi / 72.0));
    return height + 4;
}

void TEasyOleRichEdit::SetLineSpace(int pixels)
{
    QTextCursor cursor = textCursor();
    if (pixels <= 0 || !cursor.hasSelection())
        return;
    QTextBlockFormat format;
    RtfFormat::SetLineSpacing(format, {-LineSpacePixelsToTwips(pixels), 0});
    cursor.mergeBlockFormat(format);
}

int TEasyOleRichEdit::WordSpace() const
{
    // The digits after the keyword; a minus sign ends the number, so a negative spacing reads
    // as 0.
    const QString rtf = SelectedRTF();
    const qsizetype at = rtf.indexOf(kSpacingWord);
    if (at < 0)
        return 0;
    long long value = 0;
    for (qsizetype i = at + kSpacingWord.size();
         i < rtf.size() && rtf.at(i).unicode() >= '0' && rtf.at(i).unicode() <= '9' &&
         value < 1000000;
         ++i)
        value = value * 10 + (rtf.at(i).unicode() - '0');
    return int(value / 20);
}

void TEasyOleRichEdit::SetWordSpace(int points)
{
    SetSelectedRTF(InsertCharacterSpacing(SelectedRTF(), points * 20));
}

QString TEasyOleRichEdit::InsertCharacterSpacing(const QString& rtf, int twips)
{
    // The keyword follows the control words of every top-level formatting run and precedes
    // every top-level run of hex escapes. It goes in before a blank: when that blank ends a
    // control word it ends the keyword instead; when the blank is text (after a control
    // symbol such as \{ or \~, or after the fallback character of \uN) the keyword brings a
    // blank of its own, so no text is ever swallowed.
    const QString keyword = kSpacingWord + QString::number(twips);
    const auto isLetter = [](QChar c) {
        return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
               (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
    };
    const auto isDigit = [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); };
    QString out;
    out.reserve(rtf.size() + rtf.size() / 8);
    int depth = 0;
    bool pending = false;         // a control word at depth 1 is open
    bool hexRun = false;          // inside a run of \' escapes
    qsizetype delimiterAt = -1;   // the blank that ends the last control word
    const qsizetype n = rtf.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = rtf.at(i);
        if (c == QLatin1Char('{')) {
            ++depth;
            hexRun = false;
        } else if (c == QLatin1Char('}')) {
            --depth;
        } else if (c == QLatin1Char('\\') && i + 1 < n) {
            const QChar next = rtf.at(i + 1);
            if (next == QLatin1Char('\'')) {
                if (!hexRun) {
                    pending = false;
                    hexRun = true;
                    if (depth == 1)
                        out += keyword;
                }
                out += c;
                continue;
            }
            hexRun = false;
            if (depth == 1)
                pending = true;
            qsizetype end = i + 2;
            if (isLetter(next)) {
                // A control word: letters, then an optional signed number.
                while (end < n && isLetter(rtf.at(end)))
                    ++end;
                if (end < n && rtf.at(end) == QLatin1Char('-'))
                    ++end;
                while (end < n && isDigit(rtf.at(end)))
                    ++end;
                if (end < n && rtf.at(end) == QLatin1Char(' '))
                    delimiterAt = end;
            }
            // A control symbol (\\, \{, \}, \~ ...) is two characters and takes no blank.
            out += rtf.mid(i, end - i);
            i = end - 1;
            continue;
        } else if (c == QLatin1Char(' ') && pending) {
            pending = false;
            if (depth == 1) {
                out += keyword;
                if (i != delimiterAt)
                    out += QLatin1Char(' ');
            }
        }
        out += c;
    }
    return out;
}

bool TEasyOleRichEdit::canInsertFromMimeData(const QMimeData* source) const
{
    for (const QString& type : kRtfMimeTypes) {
        if (source->hasFormat(type))
            return true;
    }
    return QTextEdit::canInsertFromMimeData(source);
}

void TEasyOleRichEdit::insertFromMimeData(const QMimeData* source)
{
    for (const QString& type : kRtfMimeTypes) {
        if (source->hasFormat(type)) {
            const QByteArray bytes = source->data(type);
            // A paste is an event of the control: a refusal is reported, not raised, and read
            // first so that the selection it would have replaced stays.
            QTextDocument probe;
            const QString refusal = RefusalText(RtfReader::Read(bytes, &probe));
            if (!refusal.isEmpty()) {
                TLogHandler::Log(QStringLiteral("Pasted rich text not inserted: its tables are "
                                                "too large"));
                emit PasteRefused(refusal);
                return;
            }
            QTextCursor cursor = textCursor();
            RtfReader::Insert(bytes, cursor);
            setTextCursor(cursor);
            return;
        }
    }
    if (source->hasText()) {
        textCursor().insertText(source->text()); // pasted HTML would bring formats RTF lacks
        return;
    }
    QTextEdit::insertFromMimeData(source);
}

QMimeData* TEasyOleRichEdit::createMimeDataFromSelection() const
{
    QMimeData* data = QTextEdit::createMimeDataFromSelection();
    const QTextCursor cursor = textCursor();
    const QByteArray rtf =
        RtfWriter::Write(document(), cursor.selectionStart(), cursor.selectionEnd());
    for (const QString& type : kRtfMimeTypes)
        data->setData(type, rtf);
    return data;
}
