// A small reader of the rich text a text region stores, written apart from the program's RTF
// reader: the visible characters with their bold state and colour, and the paragraph alignment.
// It knows only what a region's text uses (groups, \uN with \ucN, \'hh, \b, \cfN, \ql \qc \qr
// \qj, the colour table); every other destination is skipped.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QString>
#include <QStringDecoder>

#include <cctype>

namespace xvfbcheck {

// Holds what ScanRtf read: the characters in text order, each with the bold state and colour index
// of its group, the colour table as parsed, and the alignment word met last anywhere in the text.
struct RtfScan
{
    struct Character
    {
        QChar ch;
        bool bold = false;
        int colour = 0; // index into colours; 0 is the reader's default
    };
    QList<Character> characters;
    QList<QColor> colours; // the colour table; index 0 is "auto" (invalid)
    QString alignment = QStringLiteral("left");

    QString PlainText() const
    {
        QString text;
        for (const Character& c : characters)
            text.append(c.ch);
        return text.trimmed();
    }
};

// Reads the bytes once with a stack of group states. '{' pushes a copy of the top state and '}'
// pops it, but never the outermost one, so a stray close brace keeps the base state. Control words
// change the top state, and text reaches the result through addText or the byte buffer.
inline RtfScan ScanRtf(const QByteArray& rtf)
{
    struct State
    {
        bool bold = false;
        int colour = 0;
        int skipPerUnicode = 1;
        bool skip = false; // a destination whose text is not shown
        bool colourTable = false;
    };
    RtfScan scan;
    QList<State> stack{State{}};
    // \'hh bytes are decoded as GB18030. When that codec is not available, each byte becomes one
    // Latin-1 character.
    QStringDecoder gbk("GB18030");
    int pendingSkip = 0;
    // The colour entry being built: \red, \green and \blue fill its parts, and tableColourSet
    // records that at least one part appeared. An entry with no parts, such as the one closed by a
    // leading ';', becomes an invalid QColor.
    QColor tableColour;
    bool tableColourSet = false;
    QByteArray pendingBytes; // \'hh bytes of one multi-byte character
    // Decodes the buffered \'hh bytes as one run, so the bytes of a multi-byte character become
    // one character. It runs before every other token, so a run never crosses a control word or a
    // group edge. In a skipped group the bytes are discarded.
    auto flushBytes = [&] {
        if (pendingBytes.isEmpty())
            return;
        const QString text =
            gbk.isValid() ? gbk.decode(pendingBytes) : QString::fromLatin1(pendingBytes);
        pendingBytes.clear();
        if (stack.last().skip)
            return;
        for (const QChar ch : text)
            scan.characters.append({ch, stack.last().bold, stack.last().colour});
    };
    auto addText = [&](QChar ch) {
        flushBytes();
        if (pendingSkip > 0) {
            --pendingSkip;
            return;
        }
        State& state = stack.last();
        if (state.colourTable) {
            // Each ';' closes one entry. The builder is then reset to black with no part set, so
            // any part left out of the next entry reads as 0.
            if (ch == QLatin1Char(';')) {
                scan.colours.append(tableColourSet ? tableColour : QColor());
                tableColour = QColor(0, 0, 0);
                tableColourSet = false;
            }
            return;
        }
        if (!state.skip && ch != QLatin1Char('\r') && ch != QLatin1Char('\n'))
            scan.characters.append({ch, state.bold, state.colour});
    };
    tableColour = QColor(0, 0, 0);
    for (qsizetype i = 0; i < rtf.size(); ++i) {
        const char c = rtf[i];
        if (c == '{') {
            flushBytes();
            stack.append(stack.last());
            continue;
        }
        if (c == '}') {
            flushBytes();
            if (stack.size() > 1)
                stack.removeLast();
            continue;
        }
        if (c == '\r' || c == '\n')
            continue;
        if (c != '\\') {
            addText(QLatin1Char(c));
            continue;
        }
        if (i + 1 >= rtf.size())
            break;
        const char next = rtf[i + 1];
        if (next == '\'' && i + 3 < rtf.size()) {
            bool ok = false;
            const char byte = char(rtf.mid(i + 2, 2).toInt(&ok, 16));
            i += 3;
            if (pendingSkip > 0) {
                --pendingSkip;
                continue;
            }
            if (ok && !stack.last().colourTable)
                pendingBytes.append(byte);
            continue;
        }
        // Handles a control symbol: \* marks the group as skipped, and \\, \{ and \} give their
        // literal character. Any other symbol is passed over.
        if (!std::isalpha(static_cast<unsigned char>(next))) {
            ++i;
            if (next == '*')
                stack.last().skip = true;
            else if (next == '\\' || next == '{' || next == '}')
                addText(QLatin1Char(next));
            continue;
        }
        // Reads the letters, then an optional sign or digit, then further digits, then one
        // delimiting space. i is set so that the loop's ++i lands on the next token. For "\cf12
        // x", word is cf, value is 12, and the scan resumes at x.
        qsizetype at = i + 1;
        QByteArray word;
        while (at < rtf.size() && std::isalpha(static_cast<unsigned char>(rtf[at])))
            word.append(rtf[at++]);
        QByteArray number;
        if (at < rtf.size() &&
            (rtf[at] == '-' || std::isdigit(static_cast<unsigned char>(rtf[at]))))
            number.append(rtf[at++]);
        while (at < rtf.size() && std::isdigit(static_cast<unsigned char>(rtf[at])))
            number.append(rtf[at++]);
        if (at < rtf.size() && rtf[at] == ' ')
            ++at;
        i = at - 1;
        const bool hasNumber = !number.isEmpty();
        const int value = number.toInt();
        State& state = stack.last();
        flushBytes();
        if (word == "fonttbl" || word == "stylesheet" || word == "info" || word == "pict")
            state.skip = true;
        else if (word == "colortbl")
            state.colourTable = true, state.skip = true;
        else if (word == "red" && state.colourTable)
            tableColour.setRed(value), tableColourSet = true;
        else if (word == "green" && state.colourTable)
            tableColour.setGreen(value), tableColourSet = true;
        else if (word == "blue" && state.colourTable)
            tableColour.setBlue(value), tableColourSet = true;
        else if (word == "b")
            state.bold = !hasNumber || value != 0;
        else if (word == "plain")
            state.bold = false, state.colour = 0;
        else if (word == "cf")
            state.colour = value;
        else if (word == "uc")
            state.skipPerUnicode = value;
        else if (word == "u") {
            addText(QChar(char16_t(value < 0 ? value + 65536 : value)));
            pendingSkip = state.skipPerUnicode;
        } else if (word == "qc")
            scan.alignment = QStringLiteral("center");
        else if (word == "qr")
            scan.alignment = QStringLiteral("right");
        else if (word == "qj")
            scan.alignment = QStringLiteral("justify");
        else if (word == "ql")
            scan.alignment = QStringLiteral("left");
        else if (word == "tab")
            addText(QLatin1Char('\t'));
    }
    flushBytes();
    return scan;
}

} // namespace xvfbcheck
