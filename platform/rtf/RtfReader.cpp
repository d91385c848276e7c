// RTF into QTextDocument: a tokenizer over the bytes and a stack of group states.
#include "platform/rtf/RtfReader.h"

#include "platform/rtf/RtfFormat.h"
#include "platform/text/TextDecoder.h"

#include <QAtomicInteger>
#include <QColor>
#include <QImage>
#include <QMap>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QUrl>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Control-word parameters are clamped so that hostile numbers cannot overflow.
constexpr long long kMaxParameter = 1'000'000'000;
// Groups nested deeper than this are skipped whole: their state is never pushed, so a file of
// millions of "{" costs no memory. Real documents nest a few dozen levels.
constexpr int kMaxGroupDepth = 1000;
// Font sizes in half-points accepted from a file (1 pt to 1638 pt).
constexpr int kMinHalfPoints = 2;
constexpr int kMaxHalfPoints = 3276;
constexpr int kMaxPicturePixels = 32767;
// A font's \fcharset, when given, names the code page of its \'hh bytes; a font without one
// (or with one we don't know) uses the document's \ansicpg.
constexpr int kCharsetUnset = -1;
// Cells of one table row kept (as many as Word allows); the text of further cells goes into the
// last one.
constexpr int kMaxTableColumns = 63;
constexpr int kMaxBorderTwips = 1440;

// Thrown inside the parser when the document passes a bound; Read and Insert turn it into their
// result.
struct Refusal
{
    RtfReader::Result result;
};

// The Windows code page of a font character set; 0 when the document's code page holds.
int CodePageOfCharset(int charset)
{
    switch (charset) {
    case 0: return 1252;   // Western
    case 128: return 932;  // Japanese
    case 129: return 949;  // Korean
    case 134: return 936;  // Simplified Chinese
    case 136: return 950;  // Traditional Chinese
    case 161: return 1253; // Greek
    case 162: return 1254; // Turkish
    case 163: return 1258; // Vietnamese
    case 177: return 1255; // Hebrew
    case 178: return 1256; // Arabic
    case 186: return 1257; // Baltic
    case 204: return 1251; // Cyrillic
    case 222: return 874;  // Thai
    case 238: return 1250; // Central European
    default: return 0;
    }
}

enum class Destination { Text, Skip, FontTable, ColorTable, Picture, Object };

struct CharState
{
    int font = -1; // -1: the document's default font (\deff)
    int halfPoints = 24;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    int foreground = 0; // colour-table index, 0 = automatic
    int background = 0; // colour-table index, 0 = none
    int spacingTwips = 0;
};

struct ParaState
{
    Qt::Alignment alignment = Qt::AlignLeft;
    int sl = 0;
    int slmult = 0;
    int li = 0;
    int ri = 0;
    int fi = 0;
    int sb = 0;
    int sa = 0;
    bool inTable = false; // \intbl: the paragraph is in a table cell
};

// One side of a cell's border as a row definition gives it.
struct BorderState
{
    bool on = false;
    QTextFrameFormat::BorderStyle style = QTextFrameFormat::BorderStyle_Solid;
    int widthTwips = 0;
    int color = 0; // colour-table index, 0 = automatic
};

// One cell of a row definition (\trowd ... \cellx): its right edge and its four border sides
// in the order of RtfFormat::kCellBorderSides.
struct CellDefinition
{
    int rightTwips = 0;
    BorderState sides[4];
};

struct RowDefinition
{
    int leftTwips = 0;
    std::vector<CellDefinition> cells;
};

// What the open table holds, in the order it was read; the table is made from it at its end.
struct TableOp
{
    enum Kind : std::uint8_t
    {
        OpenCell,             // row, column: the content that follows goes into this cell
        Text,                 // text in a character format
        Block,                // a new paragraph
        BlockFormat,          // the paragraph's format
        EmptyBlockCharFormat, // the character format of the paragraph's mark, if it is empty
        Image,                // a picture
        CellBorders,          // row, column = cells: the row definition's borders
    };
    explicit TableOp(Kind kind, int row = 0, int column = 0) : kind(kind), row(row), column(column)
    {}

    Kind kind;
    int row;
    int column;
    QString text;
    QTextFormat format;
    std::shared_ptr<const RowDefinition> definition;
};

struct GroupState
{
    Destination destination = Destination::Text;
    CharState chars;
    ParaState para;
    int unicodeSkip = 1;
    bool ignorable = false; // "\*" opened this group
    bool atStart = true;    // nothing but "\*" seen yet in this group
};

struct FontEntry
{
    QString name;
    int charset = kCharsetUnset;
};

struct PictureState
{
    QByteArray kind; // "png", "jpeg", or another blip kind we cannot show
    QByteArray hex;
    QByteArray binary;
    int goalWidthTwips = 0;
    int goalHeightTwips = 0;
    int scaleX = 100;
    int scaleY = 100;
};

// Destinations whose content is not document text. Groups marked "\*" whose first word is not
// handled are skipped as well.
bool IsSkippedDestination(QByteArrayView word)
{
    static constexpr QByteArrayView kSkipped[] = {
        "stylesheet",   "info",       "header",
        "headerl",      "headerr",    "headerf",
        "footer",       "footerl",    "footerr",
        "footerf",      "footnote",   "annotation",
        "fldinst",      "listtable",  "listoverridetable",
        "revtbl",       "rsidtbl",    "filetbl",
        "xmlnstbl",     "themedata",  "colorschememapping",
        "latentstyles", "datastore",  "mmathPr",
        "generator",    "nonshppict", "bkmkstart",
        "bkmkend",      "template",   "userprops",
        "docvar",       "xe",         "tc",
        "txe",          "atnid",      "atnauthor",
        "objdata",      "objclass",   "objname",
        "pgdsctbl",     "pn",         "pnseclvl",
        "author",       "operator",   "title",
        "subject",      "keywords",   "comment",
        "doccomm",      "upr",        "falt",
        "panose",       "fontemb",    "fontfile",
        "printim",      "buptim",     "creatim",
        "revtim"};
    for (QByteArrayView skipped : kSkipped) {
        if (word == skipped)
            return true;
    }
    return false;
}

QAtomicInteger<quint64> gPictureSerial{0};

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

class Parser
{
public:
    // A counting parser goes through the document as a reading one does, tables and their
    // bounds included, but puts nothing into the document and decodes no picture.
    Parser(QTextCursor& cursor, bool wholeDocument, RtfReader::FontSizes sizes,
           bool counting = false)
        : mCursor(cursor), mWholeDocument(wholeDocument), mSizes(sizes), mCounting(counting)
    {
    }

    void Run(const QByteArray& data);

    // What laying the document out costs, once it has been gone through: its paragraph marks,
    // each cell of its tables counted as one more (empty cells are laid out too).
    qint64 Size() const { return mParagraphMarks + mCellsBefore; }

private:
    GroupState& Top() { return mStack.back(); }
    Destination ParentDestination() const
    {
        return mStack.size() >= 2 ? mStack[mStack.size() - 2].destination : Destination::Text;
    }

    void OpenGroup();
    void CloseGroup();
    void ParseControl();
    void ControlWord(QByteArrayView word, bool hasParameter, int parameter);
    void TextControlWord(QByteArrayView word, bool hasParameter, int parameter);
    void TextByte(char byte, bool escaped);
    void SpecialCharacter(QChar ch);
    void UnicodeCharacter(int value);

    QString Decode(const QByteArray& bytes, int fontIndex) const;
    const FontEntry* Font(int index) const;
    QTextCharFormat CharFormat() const;
    QTextBlockFormat BlockFormat() const;
    void DecodePendingBytes();
    void FlushText();
    void BeginContent();
    void EndParagraph();
    void ApplyParagraph();
    void FinishFontEntry();
    void FinishColorEntry();
    void InsertPicture();
    void RowWord(QByteArrayView word, bool hasParameter, int parameter);
    void SyncTable();
    void StartTable();
    void LeaveTable();
    void EndCell();
    void EndRow();
    void ApplyRowDefinition();
    void AddColumn();
    void CheckTableSize(qint64 rows, qint64 columns) const;
    void BuildTable();
    void ApplyCellBorders(QTextTable* table, int row, int cells,
                          const RowDefinition& definition) const;
    // Content goes into the document at the cursor, or into the open table's log.
    void Write(TableOp::Kind kind, const QTextFormat& format = QTextFormat(),
               const QString& text = QString());
    void Apply(const TableOp& op);

    QTextCursor& mCursor;
    bool mWholeDocument;
    RtfReader::FontSizes mSizes;
    bool mCounting;
    QByteArray mData;
    qsizetype mPos = 0;

    std::vector<GroupState> mStack;
    int mSkippedDepth = 0; // open groups below kMaxGroupDepth, skipped with their content
    QMap<int, FontEntry> mFonts;
    std::vector<QColor> mColors;
    int mDefaultFont = 0;
    int mCodePage = 936;

    int mCurrentFont = 0;
    QByteArray mFontNameBytes;
    QString mFontNameText; // the name's part before its last \u character, already decoded
    int mRed = -1;
    int mGreen = -1;
    int mBlue = -1;
    PictureState mPicture;

    QByteArray mPendingBytes;
    QString mPendingText;
    int mSkipChars = 0;
    bool mPendingParagraph = false;
    int mParagraphs = 0;
    qint64 mParagraphMarks = 0;

    // Tables: the row definition being read or last read, the border side its next \brdr
    // words describe (-1: none of a cell's), and where the text of the open table goes.
    RowDefinition mRowDefinition;
    CellDefinition mCellDefinition;
    int mBorderSide = -1;
    bool mTableOpen = false;
    int mRow = 0;
    int mColumn = 0;
    int mColumns = 0;
    QList<QTextLength> mTableWidths;
    std::vector<TableOp> mTableOps;
    std::shared_ptr<const RowDefinition> mSharedDefinition; // of mRowDefinition, once asked
    bool mCellEnded = false; // the next content opens the cell mColumn
    bool mRowEnded = false;  // the next content in the table opens a new row
    // The widths the open table was given by a row definition: that definition's cells, and one
    // more for every column added after it.
    std::size_t mWidthCells = 0;
    // Rows and cells of the tables already read, for the document's bounds.
    qint64 mRowsBefore = 0;
    qint64 mCellsBefore = 0;
};

void Parser::Run(const QByteArray& data)
{
    mData = data;
    mPos = 0;
    const qsizetype size = mData.size();
    while (mPos < size) {
        const char c = mData.at(mPos);
        if (mSkippedDepth > 0) {
            // Inside a group too deep to keep: only its braces count; an escaped brace is text.
            if (c == '{')
                ++mSkippedDepth;
            else if (c == '}')
                --mSkippedDepth;
            mPos += c == '\\' ? 2 : 1;
            continue;
        }
        switch (c) {
        case '{':
            ++mPos;
            if (mStack.size() >= std::size_t(kMaxGroupDepth)) {
                FlushText();
                mSkippedDepth = 1;
                break;
            }
            OpenGroup();
            break;
        case '}':
            ++mPos;
            if (mStack.empty())
                break;
            CloseGroup();
            if (mStack.empty())
                mPos = size; // the document group is closed: anything after it is not content
            break;
        case '\\':
            ParseControl();
            break;
        case '\r':
        case '\n':
            ++mPos;
            break;
        default:
            ++mPos;
            if (!mStack.empty())
                TextByte(c, false);
            break;
        }
    }
    // A truncated file keeps everything read so far.
    while (!mStack.empty())
        CloseGroup();
}

void Parser::OpenGroup()
{
    FlushText();
    GroupState state = mStack.empty() ? GroupState{} : Top();
    state.ignorable = false;
    state.atStart = true;
    if (state.destination == Destination::Object || state.destination == Destination::Picture)
        state.destination = Destination::Skip;
    mStack.push_back(state);
    mSkipChars = 0;
}

void Parser::CloseGroup()
{
    FlushText();
    if (mStack.size() == 1) {
        if (mTableOpen)
            LeaveTable();
        // The document group ends: the last paragraph without a mark takes the state it ends in.
        if (!mPendingParagraph && (mWholeDocument || mParagraphs > 0))
            ApplyParagraph();
        mStack.pop_back();
        return;
    }
    const Destination destination = Top().destination;
    const Destination parent = ParentDestination();
    if (destination == Destination::FontTable
        && (!mFontNameBytes.isEmpty() || !mFontNameText.isEmpty()))
        FinishFontEntry();
    if (destination == Destination::Picture && parent != Destination::Picture) {
        mStack.pop_back();
        if (!mStack.empty() && Top().destination == Destination::Text)
            InsertPicture();
        mSkipChars = 0;
        return;
    }
    mStack.pop_back();
    mSkipChars = 0;
}

void Parser::ParseControl()
{
    const qsizetype size = mData.size();
    if (mPos + 1 >= size) {
        mPos = size;
        return;
    }
    const char next = mData.at(mPos + 1);
    if ((next >= 'a' && next <= 'z') || (next >= 'A' && next <= 'Z')) {
        qsizetype end = mPos + 1;
        while (end < size && ((mData.at(end) >= 'a' && mData.at(end) <= 'z')
                              || (mData.at(end) >= 'A' && mData.at(end) <= 'Z')))
            ++end;
        // A view into the text: a document holds thousands of control words, each compared
        // with the words we know by its length first.
        const QByteArrayView word(mData.constData() + mPos + 1, end - mPos - 1);
        bool negative = false;
        bool hasParameter = false;
        long long value = 0;
        if (end < size && mData.at(end) == '-' && end + 1 < size && mData.at(end + 1) >= '0'
            && mData.at(end + 1) <= '9') {
            negative = true;
            ++end;
        }
        while (end < size && mData.at(end) >= '0' && mData.at(end) <= '9') {
            hasParameter = true;
            value = std::min(kMaxParameter, value * 10 + (mData.at(end) - '0'));
            ++end;
        }
        if (end < size && mData.at(end) == ' ')
            ++end;
        mPos = end;
        if (!mStack.empty())
            ControlWord(word, hasParameter, int(negative ? -value : value));
        return;
    }
    mPos += 2;
    if (mStack.empty())
        return;
    switch (next) {
    case '\'': {
        int byte = 0;
        int digits = 0;
        while (digits < 2 && mPos < size) {
            const int digit = HexValue(mData.at(mPos));
            if (digit < 0)
                break;
            byte = byte * 16 + digit;
            ++digits;
            ++mPos;
        }
        if (digits > 0)
            TextByte(char(byte), true);
        break;
    }
    case '*':
        Top().ignorable = true;
        break;
    case '\\':
    case '{':
    case '}':
        TextByte(next, true);
        break;
    case '~':
        SpecialCharacter(QChar(0x00A0));
        break;
    case '_':
        SpecialCharacter(QChar(0x2011));
        break;
    case '\n':
    case '\r':
        if (Top().destination == Destination::Text)
            EndParagraph();
        break;
    default: // "\-" optional hyphen, "\|", "\:" and unknown symbols
        if (Top().destination == Destination::Text && mSkipChars > 0)
            --mSkipChars;
        break;
    }
}

void Parser::ControlWord(QByteArrayView word, bool hasParameter, int parameter)
{
    GroupState& group = Top();
    const bool first = group.atStart;
    group.atStart = false;

    if (word == "bin") {
        // Raw bytes follow; they are picture data or skipped, never parsed as RTF.
        const qsizetype length =
            std::clamp<qsizetype>(hasParameter ? parameter : 0, 0, mData.size() - mPos);
        if (group.destination == Destination::Picture)
            mPicture.binary.append(mData.mid(mPos, length));
        mPos += length;
        return;
    }
    if (word == "result" && (group.destination == Destination::Object
                             || ParentDestination() == Destination::Object)) {
        // The picture an embedded object left for readers that cannot run it.
        group.destination = Destination::Text;
        return;
    }
    if (group.destination == Destination::Skip)
        return;
    if (group.destination == Destination::Object)
        return;
    if (group.ignorable && first && word != "shppict") {
        group.destination = Destination::Skip;
        return;
    }
    if (word == "fonttbl") {
        group.destination = Destination::FontTable;
        mFontNameBytes.clear();
        mFontNameText.clear();
        return;
    }
    if (word == "colortbl") {
        group.destination = Destination::ColorTable;
        mRed = mGreen = mBlue = -1;
        return;
    }
    if (word == "pict") {
        FlushText();
        group.destination = Destination::Picture;
        mPicture = PictureState{};
        return;
    }
    if (word == "object") {
        FlushText();
        group.destination = Destination::Object;
        return;
    }
    if (IsSkippedDestination(word)) {
        FlushText();
        group.destination = Destination::Skip;
        return;
    }

    switch (group.destination) {
    case Destination::FontTable:
        if (word == "u") {
            UnicodeCharacter(parameter);
            return;
        }
        if (mSkipChars > 0) {
            --mSkipChars; // a control word standing as a \u fallback
            return;
        }
        if (word == "f") {
            if (!mFontNameBytes.isEmpty() || !mFontNameText.isEmpty())
                FinishFontEntry();
            mCurrentFont = parameter;
            mFonts[mCurrentFont] = FontEntry{};
        } else if (word == "fcharset") {
            mFonts[mCurrentFont].charset = parameter;
        } else if (word == "uc") {
            group.unicodeSkip = std::clamp(parameter, 0, 16);
        }
        return;
    case Destination::ColorTable:
        if (word == "red")
            mRed = std::clamp(parameter, 0, 255);
        else if (word == "green")
            mGreen = std::clamp(parameter, 0, 255);
        else if (word == "blue")
            mBlue = std::clamp(parameter, 0, 255);
        return;
    case Destination::Picture:
        if (word == "pngblip")
            mPicture.kind = "png";
        else if (word == "jpegblip")
            mPicture.kind = "jpeg";
        else if (word == "wmetafile" || word == "emfblip" || word == "dibitmap"
                 || word == "wbitmap" || word == "macpict" || word == "pmmetafile")
            mPicture.kind = word.toByteArray();
        else if (word == "picwgoal")
            mPicture.goalWidthTwips = std::max(0, parameter);
        else if (word == "pichgoal")
            mPicture.goalHeightTwips = std::max(0, parameter);
        else if (word == "picscalex")
            mPicture.scaleX = std::clamp(parameter, 1, 10000);
        else if (word == "picscaley")
            mPicture.scaleY = std::clamp(parameter, 1, 10000);
        return;
    case Destination::Text:
        TextControlWord(word, hasParameter, parameter);
        return;
    default:
        return;
    }
}

void Parser::TextControlWord(QByteArrayView word, bool hasParameter, int parameter)
{
    GroupState& group = Top();
    if (word == "u") {
        UnicodeCharacter(parameter);
        return;
    }
    if (mSkipChars > 0) {
        // A control word standing as the fallback of a \u character counts as one character.
        --mSkipChars;
        return;
    }
    if (word == "cell")
        group.para.inTable = true; // a cell mark is in a table even where \intbl was left out
    FlushText();
    CharState& chars = group.chars;
    ParaState& para = group.para;
    const bool on = !hasParameter || parameter != 0;
    if (word == "par" || word == "sect" || word == "page" || word == "nestrow") {
        EndParagraph();
    } else if (word == "cell") {
        EndCell();
    } else if (word == "row") {
        EndRow();
    } else if (word == "intbl") {
        para.inTable = on;
    } else if (word == "line") {
        SpecialCharacter(QChar::LineSeparator);
    } else if (word == "tab" || word == "nestcell") {
        SpecialCharacter(QLatin1Char('\t'));
    } else if (word == "plain") {
        chars = CharState{};
    } else if (word == "f") {
        chars.font = parameter;
    } else if (word == "fs") {
        chars.halfPoints = std::clamp(hasParameter ? parameter : 24, kMinHalfPoints, kMaxHalfPoints);
    } else if (word == "b") {
        chars.bold = on;
    } else if (word == "i") {
        chars.italic = on;
    } else if (word == "ulnone") {
        chars.underline = false;
    } else if (word == "ul" || word == "uld" || word == "uldb" || word == "ulw" || word == "ulth"
               || word == "uldash" || word == "ulwave") {
        chars.underline = on;
    } else if (word == "strike") {
        chars.strike = on;
    } else if (word == "cf") {
        chars.foreground = std::max(0, parameter);
    } else if (word == "highlight" || word == "cb" || word == "chcbpat") {
        chars.background = std::max(0, parameter);
    } else if (word == "expndtw") {
        chars.spacingTwips = std::clamp(parameter, -32767, 32767);
    } else if (word == "expnd") {
        chars.spacingTwips = std::clamp(parameter, -6553, 6553) * 5; // quarter points
    } else if (word == "pard") {
        para = ParaState{};
    } else if (word == "ql") {
        para.alignment = Qt::AlignLeft;
    } else if (word == "qc") {
        para.alignment = Qt::AlignHCenter;
    } else if (word == "qr") {
        para.alignment = Qt::AlignRight;
    } else if (word == "qj") {
        para.alignment = Qt::AlignJustify;
    } else if (word == "sl") {
        para.sl = std::clamp(parameter, -32767, 32767);
    } else if (word == "slmult") {
        para.slmult = parameter != 0 ? 1 : 0;
    } else if (word == "li") {
        para.li = std::clamp(parameter, -32767, 32767);
    } else if (word == "ri") {
        para.ri = std::clamp(parameter, -32767, 32767);
    } else if (word == "fi") {
        para.fi = std::clamp(parameter, -32767, 32767);
    } else if (word == "sb") {
        para.sb = std::clamp(parameter, 0, 32767);
    } else if (word == "sa") {
        para.sa = std::clamp(parameter, 0, 32767);
    } else if (word == "uc") {
        group.unicodeSkip = std::clamp(parameter, 0, 16);
    } else if (word.startsWith("tr") || word.startsWith("cl") || word.startsWith("brdr")
               || word == "cellx" || word == "box") {
        RowWord(word, hasParameter, parameter);
    } else if (word == "ansicpg") {
        mCodePage = parameter;
    } else if (word == "deff") {
        mDefaultFont = parameter;
    } else if (word == "emdash") {
        SpecialCharacter(QChar(0x2014));
    } else if (word == "endash") {
        SpecialCharacter(QChar(0x2013));
    } else if (word == "bullet") {
        SpecialCharacter(QChar(0x2022));
    } else if (word == "lquote") {
        SpecialCharacter(QChar(0x2018));
    } else if (word == "rquote") {
        SpecialCharacter(QChar(0x2019));
    } else if (word == "ldblquote") {
        SpecialCharacter(QChar(0x201C));
    } else if (word == "rdblquote") {
        SpecialCharacter(QChar(0x201D));
    } else if (word == "emspace") {
        SpecialCharacter(QChar(0x2003));
    } else if (word == "enspace") {
        SpecialCharacter(QChar(0x2002));
    }
    // Every other word (\lang, \kerning, \nowidctlpar ...) changes nothing we lay out.
}

void Parser::TextByte(char byte, bool escaped)
{
    switch (Top().destination) {
    case Destination::Text:
        if (mSkipChars > 0) {
            --mSkipChars;
            return;
        }
        mPendingBytes.append(byte);
        return;
    case Destination::FontTable:
        if (byte == ';' && !escaped) {
            mSkipChars = 0; // the entry ends even where a fallback was due
            FinishFontEntry();
        } else if (mSkipChars > 0) {
            --mSkipChars;
        } else {
            mFontNameBytes.append(byte);
        }
        return;
    case Destination::ColorTable:
        if (byte == ';' && !escaped)
            FinishColorEntry();
        return;
    case Destination::Picture:
        if (!escaped && HexValue(byte) >= 0)
            mPicture.hex.append(byte);
        return;
    default:
        return;
    }
}

void Parser::SpecialCharacter(QChar ch)
{
    if (Top().destination != Destination::Text)
        return;
    if (mSkipChars > 0) {
        --mSkipChars;
        return;
    }
    DecodePendingBytes();
    mPendingText.append(ch);
}

void Parser::UnicodeCharacter(int value)
{
    // \u takes a signed 16-bit value; writers put characters above 32767 as negative numbers.
    if (value < 0)
        value += 65536;
    if (value >= 0 && value <= 0xFFFF && Top().destination == Destination::Text) {
        DecodePendingBytes();
        mPendingText.append(QChar(char16_t(value)));
    } else if (value >= 0 && value <= 0xFFFF && Top().destination == Destination::FontTable) {
        // Bytes before the character are decoded now, by the font's own character set.
        mFontNameText.append(Decode(mFontNameBytes, mCurrentFont));
        mFontNameBytes.clear();
        mFontNameText.append(QChar(char16_t(value)));
    }
    mSkipChars = Top().unicodeSkip;
}

const FontEntry* Parser::Font(int index) const
{
    auto it = mFonts.constFind(index < 0 ? mDefaultFont : index);
    return it == mFonts.constEnd() ? nullptr : &it.value();
}

QString Parser::Decode(const QByteArray& bytes, int fontIndex) const
{
    // The font's character set first (a Western font inside a Chinese document holds Western
    // bytes), else the document's code page.
    const FontEntry* font = Font(fontIndex);
    int codePage = font ? CodePageOfCharset(font->charset) : 0;
    if (codePage == 0)
        codePage = mCodePage;
    return TextDecoder::DecodeCodePage(bytes, codePage);
}

void Parser::DecodePendingBytes()
{
    if (mPendingBytes.isEmpty())
        return;
    mPendingText.append(Decode(mPendingBytes, Top().chars.font));
    mPendingBytes.clear();
}

QTextCharFormat Parser::CharFormat() const
{
    const CharState& chars = mStack.empty() ? CharState{} : mStack.back().chars;
    QTextCharFormat format;
    if (const FontEntry* font = Font(chars.font); font && !font->name.isEmpty())
        RtfFormat::SetFontFamily(format, font->name);
    format.setFontPointSize(chars.halfPoints / 2.0);
    format.setFontWeight(chars.bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(chars.italic);
    format.setFontUnderline(chars.underline);
    format.setFontStrikeOut(chars.strike);
    if (chars.foreground > 0 && chars.foreground < int(mColors.size())
        && mColors[chars.foreground].isValid())
        format.setForeground(mColors[chars.foreground]);
    if (chars.background > 0 && chars.background < int(mColors.size())
        && mColors[chars.background].isValid())
        format.setBackground(mColors[chars.background]);
    RtfFormat::SetCharacterSpacing(format, chars.spacingTwips);
    return mSizes == RtfReader::FontSizes::LedPixels ? RtfFormat::LedPixelFormat(format) : format;
}

QTextBlockFormat Parser::BlockFormat() const
{
    const ParaState& para = mStack.empty() ? ParaState{} : mStack.back().para;
    QTextBlockFormat format;
    format.setAlignment(para.alignment);
    RtfFormat::SetLineSpacing(format, {para.sl, para.slmult});
    RtfFormat::SetBlockTwips(format, RtfFormat::LeftIndentTwips, para.li);
    RtfFormat::SetBlockTwips(format, RtfFormat::RightIndentTwips, para.ri);
    RtfFormat::SetBlockTwips(format, RtfFormat::FirstIndentTwips, para.fi);
    RtfFormat::SetBlockTwips(format, RtfFormat::SpaceBeforeTwips, para.sb);
    RtfFormat::SetBlockTwips(format, RtfFormat::SpaceAfterTwips, para.sa);
    return format;
}

void Parser::RowWord(QByteArrayView word, bool hasParameter, int parameter)
{
    if (word == "trowd" || word == "trleft" || word == "cellx")
        mSharedDefinition.reset();
    if (word == "trowd") {
        mRowDefinition = RowDefinition{};
        mCellDefinition = CellDefinition{};
        mBorderSide = -1;
        return;
    }
    if (word == "trleft") {
        mRowDefinition.leftTwips = std::clamp(parameter, -32767, 32767);
        return;
    }
    if (word == "cellx") {
        mCellDefinition.rightTwips = std::clamp(parameter, -32767, 32767);
        if (mRowDefinition.cells.size() < std::size_t(kMaxTableColumns))
            mRowDefinition.cells.push_back(mCellDefinition);
        mCellDefinition = CellDefinition{};
        mBorderSide = -1;
        return;
    }
    for (int side = 0; side < 4; ++side) {
        if (word == RtfFormat::kCellBorderSides[side].word) {
            mBorderSide = side;
            mCellDefinition.sides[side] = BorderState{};
            return;
        }
    }
    if (!word.startsWith("brdr")) {
        // Row and paragraph borders (\trbrdrt, \brdrt, \box ...) are not a cell's: the
        // \brdr words after them leave the cell alone.
        if (word.startsWith("trbrdr") || word == "box")
            mBorderSide = -1;
        return;
    }
    if (word == "brdrt" || word == "brdrb" || word == "brdrl" || word == "brdrr"
        || word == "brdrbtw" || word == "brdrbar") {
        mBorderSide = -1;
        return;
    }
    if (mBorderSide < 0)
        return;
    BorderState& border = mCellDefinition.sides[mBorderSide];
    if (word == "brdrw") {
        border.widthTwips = std::clamp(hasParameter ? parameter : 0, 0, kMaxBorderTwips);
    } else if (word == "brdrcf") {
        border.color = std::max(0, parameter);
    } else if (word == "brdrnone" || word == "brdrnil" || word == "brdrtbl") {
        border.on = false;
    } else if (word != "brdrsp") {
        border.on = true;
        if (word == "brdrdb")
            border.style = QTextFrameFormat::BorderStyle_Double;
        else if (word == "brdrdot")
            border.style = QTextFrameFormat::BorderStyle_Dotted;
        else if (word == "brdrdash" || word == "brdrdashsm")
            border.style = QTextFrameFormat::BorderStyle_Dashed;
        else if (word == "brdrdashd")
            border.style = QTextFrameFormat::BorderStyle_DotDash;
        else if (word == "brdrdashdd")
            border.style = QTextFrameFormat::BorderStyle_DotDotDash;
        else
            border.style = QTextFrameFormat::BorderStyle_Solid;
    }
}

// Where the text of the current paragraph goes: into the open table's cell when the paragraph
// is in a table, else after the table.
void Parser::SyncTable()
{
    const bool inTable = Top().para.inTable;
    if (!mTableOpen) {
        if (inTable)
            StartTable();
        return;
    }
    if (!inTable) {
        LeaveTable();
        return;
    }
    if (mRowEnded) {
        ++mRow;
        CheckTableSize(mRow + 1, mColumns);
        mColumn = 0;
        mRowEnded = false;
        mCellEnded = true;
    }
    if (mCellEnded) {
        if (mColumn >= mColumns)
            AddColumn();
        mTableOps.emplace_back(TableOp::OpenCell, mRow, mColumn);
        mCellEnded = false;
        mPendingParagraph = false;
    }
}

void Parser::CheckTableSize(qint64 rows, qint64 columns) const
{
    if (mRowsBefore + rows > RtfReader::kMaxTableRows)
        throw Refusal{RtfReader::Result::TooManyTableRows};
    if (mCellsBefore + rows * columns > RtfReader::kMaxTableCells)
        throw Refusal{RtfReader::Result::TooManyTableCells};
}

// A column for a row holding more cells than the table has; it takes the width of its left
// neighbour, so that the widths always cover every column.
void Parser::AddColumn()
{
    CheckTableSize(mRow + 1, mColumns + 1);
    ++mColumns;
    if (!mTableWidths.isEmpty()) {
        const QTextLength last = mTableWidths.last(); // resize reallocates the list
        mTableWidths.resize(mColumns, last);
        ++mWidthCells;
    }
}

// The table's content is collected as it is read and the table is made once, at its end, with
// all of its rows: a table that grows a row at a time costs the square of its rows, since Qt goes
// over the whole table at every change of its shape.
void Parser::StartTable()
{
    const int columns = std::max(1, int(mRowDefinition.cells.size()));
    CheckTableSize(1, columns);
    mTableOpen = true;
    mRow = 0;
    mColumn = 0;
    mColumns = columns;
    mTableWidths.clear();
    mWidthCells = 0;
    mTableOps.clear();
    mTableOps.emplace_back(TableOp::OpenCell, 0, 0);
    mRowEnded = false;
    mCellEnded = false;
    mPendingParagraph = false;
}

void Parser::LeaveTable()
{
    if (!mRowEnded)
        ApplyRowDefinition(); // a last row without its \row keeps its borders too
    if (!mCounting)
        BuildTable();
    mRowsBefore += mRow + 1;
    mCellsBefore += qint64(mRow + 1) * mColumns;
    mTableOpen = false;
    mTableOps.clear();
    mTableOps.shrink_to_fit();
    mRowEnded = false;
    mCellEnded = false;
    mPendingParagraph = false;
}

void Parser::BuildTable()
{
    QTextTableFormat format;
    format.setBorder(0); // the cells have their own borders
    format.setBorderCollapse(true);
    format.setCellSpacing(0);
    format.setCellPadding(1);
    format.setAlignment(Qt::AlignLeft);
    if (!mTableWidths.isEmpty())
        format.setColumnWidthConstraints(mTableWidths);
    QTextTable* table = mCursor.insertTable(mRow + 1, mColumns, format);
    for (const TableOp& op : mTableOps) {
        switch (op.kind) {
        case TableOp::OpenCell:
            mCursor = table->cellAt(op.row, op.column).firstCursorPosition();
            break;
        case TableOp::CellBorders:
            ApplyCellBorders(table, op.row, op.column, *op.definition);
            break;
        default:
            Apply(op);
            break;
        }
    }
    mCursor.setPosition(table->lastPosition() + 1);
}

void Parser::EndCell()
{
    FlushText();
    SyncTable();
    if (mPendingParagraph)
        Write(TableOp::Block);
    ApplyParagraph();
    mPendingParagraph = false;
    ++mParagraphs;
    if (mColumn + 1 < kMaxTableColumns) {
        ++mColumn;
        mCellEnded = true;
    } else {
        mPendingParagraph = true; // the text of cells past the last goes into the last one
    }
}

void Parser::EndRow()
{
    FlushText();
    if (!mTableOpen) {
        EndParagraph(); // a row mark without cells ends its paragraph
        return;
    }
    if (!mRowEnded) {
        ApplyRowDefinition();
        mRowEnded = true;
        mCellEnded = false;
        mPendingParagraph = false;
    }
}

void Parser::ApplyRowDefinition()
{
    // The column widths come from the first row that defines more cells than the table has
    // widths; columns past its cells take the width of the last one.
    if (mRowDefinition.cells.size() > mWidthCells) {
        QList<QTextLength> widths;
        int left = mRowDefinition.leftTwips;
        for (const CellDefinition& cell : mRowDefinition.cells) {
            widths << QTextLength(QTextLength::FixedLength,
                                  RtfFormat::TwipsToPixels(std::max(1, cell.rightTwips - left)));
            left = cell.rightTwips;
        }
        const QTextLength last = widths.last();
        if (widths.size() < mColumns)
            widths.resize(mColumns, last);
        mTableWidths = widths;
        mWidthCells = mRowDefinition.cells.size();
    }
    if (!mSharedDefinition)
        mSharedDefinition = std::make_shared<const RowDefinition>(mRowDefinition);
    TableOp op(TableOp::CellBorders, mRow, std::min(mColumns, int(mRowDefinition.cells.size())));
    op.definition = mSharedDefinition;
    mTableOps.push_back(std::move(op));
}

// The borders of the first `cells` cells of the row, as the row's definition gives them.
void Parser::ApplyCellBorders(QTextTable* table, int row, int cells,
                              const RowDefinition& definition) const
{
    for (int column = 0; column < cells; ++column) {
        QTextTableCell cell = table->cellAt(row, column);
        if (cell.row() != row || cell.column() != column)
            continue;
        QTextTableCellFormat format = cell.format().toTableCellFormat();
        const CellDefinition& cellDefinition = definition.cells[std::size_t(column)];
        for (int side = 0; side < 4; ++side) {
            const RtfFormat::CellBorderSide& names = RtfFormat::kCellBorderSides[side];
            const BorderState& border = cellDefinition.sides[side];
            if (!border.on) {
                format.setProperty(names.width, 0.0);
                format.setProperty(names.style, QTextFrameFormat::BorderStyle_None);
                format.clearProperty(names.brush);
                format.clearProperty(names.twips);
                continue;
            }
            format.setProperty(names.width, RtfFormat::BorderTwipsToPixels(border.widthTwips));
            format.setProperty(names.style, border.style);
            const bool known = border.color > 0 && border.color < int(mColors.size())
                               && mColors[std::size_t(border.color)].isValid();
            // An automatic colour is the text's default: black in a word processor.
            const QColor color = known ? mColors[std::size_t(border.color)] : QColor(Qt::black);
            format.setProperty(names.brush, QBrush(color));
            format.setProperty(names.twips, border.widthTwips);
        }
        cell.setFormat(format);
    }
}

void Parser::Write(TableOp::Kind kind, const QTextFormat& format, const QString& text)
{
    if (mCounting)
        return;
    TableOp op(kind);
    op.format = format;
    op.text = text;
    if (mTableOpen)
        mTableOps.push_back(std::move(op));
    else
        Apply(op);
}

void Parser::Apply(const TableOp& op)
{
    switch (op.kind) {
    case TableOp::Text:
        mCursor.insertText(op.text, op.format.toCharFormat());
        break;
    case TableOp::Block:
        mCursor.insertBlock();
        break;
    case TableOp::BlockFormat:
        mCursor.setBlockFormat(op.format.toBlockFormat());
        break;
    case TableOp::EmptyBlockCharFormat:
        if (mCursor.block().length() <= 1)
            mCursor.setBlockCharFormat(op.format.toCharFormat());
        break;
    case TableOp::Image:
        mCursor.insertImage(op.format.toImageFormat());
        break;
    case TableOp::OpenCell:
    case TableOp::CellBorders:
        break; // the table's own, see BuildTable
    }
}

void Parser::BeginContent()
{
    SyncTable();
    if (mPendingParagraph) {
        Write(TableOp::Block);
        mPendingParagraph = false;
    }
}

void Parser::FlushText()
{
    if (mStack.empty())
        return;
    DecodePendingBytes();
    if (mPendingText.isEmpty())
        return;
    BeginContent();
    if (!mCounting)
        Write(TableOp::Text, CharFormat(), mPendingText);
    mPendingText.clear();
}

void Parser::ApplyParagraph()
{
    if (mCounting)
        return;
    Write(TableOp::BlockFormat, BlockFormat());
    // An empty line takes the height of its mark.
    Write(TableOp::EmptyBlockCharFormat, CharFormat());
}

void Parser::EndParagraph()
{
    FlushText();
    SyncTable();
    // A paragraph mark opens the next paragraph only when content follows it: the last mark of
    // a document is the document's own end.
    if (mPendingParagraph)
        Write(TableOp::Block);
    ApplyParagraph();
    mPendingParagraph = true;
    ++mParagraphs;
    ++mParagraphMarks;
}

void Parser::FinishFontEntry()
{
    QString name = (mFontNameText + Decode(mFontNameBytes, mCurrentFont)).trimmed();
    mFontNameBytes.clear();
    mFontNameText.clear();
    if (!name.isEmpty())
        mFonts[mCurrentFont].name = name;
}

void Parser::FinishColorEntry()
{
    if (mRed < 0 && mGreen < 0 && mBlue < 0)
        mColors.emplace_back(); // "auto"
    else
        mColors.emplace_back(std::max(0, mRed), std::max(0, mGreen), std::max(0, mBlue));
    mRed = mGreen = mBlue = -1;
}

void Parser::InsertPicture()
{
    // Counting, a picture is not content: whether it is one is known only once it is decoded,
    // and counting must never find more rows than the reading does.
    if (mCounting)
        return;
    const char* format = mPicture.kind == "png" ? "PNG" : mPicture.kind == "jpeg" ? "JPEG" : nullptr;
    if (!format)
        return; // metafiles and device bitmaps are not shown
    const QByteArray bytes =
        mPicture.binary.isEmpty() ? QByteArray::fromHex(mPicture.hex) : mPicture.binary;
    const QImage image = QImage::fromData(bytes, format);
    if (image.isNull())
        return; // broken picture data: the text around it stays
    double width = mPicture.goalWidthTwips > 0 ? RtfFormat::TwipsToPixels(mPicture.goalWidthTwips)
                                               : image.width();
    double height = mPicture.goalHeightTwips > 0
                        ? RtfFormat::TwipsToPixels(mPicture.goalHeightTwips)
                        : image.height();
    width = std::clamp(width * mPicture.scaleX / 100.0, 1.0, double(kMaxPicturePixels));
    height = std::clamp(height * mPicture.scaleY / 100.0, 1.0, double(kMaxPicturePixels));

    const QString name = QStringLiteral("rtfpict:%1").arg(++gPictureSerial);
    mCursor.document()->addResource(QTextDocument::ImageResource, QUrl(name), image);
    QTextImageFormat imageFormat;
    imageFormat.merge(CharFormat());
    imageFormat.setName(name);
    imageFormat.setWidth(width);
    imageFormat.setHeight(height);
    imageFormat.setProperty(RtfFormat::PictureData, bytes);
    imageFormat.setProperty(RtfFormat::PictureKind, QString::fromLatin1(mPicture.kind));
    BeginContent();
    Write(TableOp::Image, imageFormat);
}

RtfReader::Result ReadRtf(const QByteArray& bytes, QTextCursor& cursor, bool wholeDocument,
                          RtfReader::FontSizes sizes)
{
    try {
        // The document is gone through once without reading anything into it, so that one
        // past a bound is refused at the cost of that look (about a tenth of the reading's)
        // and not after it has been read.
        Parser counter(cursor, wholeDocument, sizes, true);
        counter.Run(bytes);
        if (counter.Size() > RtfReader::kMaxParagraphs)
            return RtfReader::Result::TooLarge;
        Parser parser(cursor, wholeDocument, sizes);
        parser.Run(bytes);
    } catch (const Refusal& refusal) {
        return refusal.result;
    }
    return RtfReader::Result::Read;
}

RtfReader::Result InsertPlainText(const QByteArray& bytes, QTextCursor& cursor)
{
    QString text = TextDecoder::DecodeAuto(bytes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1); // the last line end is the end of the document
    if (text.count(QLatin1Char('\n')) + 1 > RtfReader::kMaxParagraphs)
        return RtfReader::Result::TooLarge;
    cursor.insertText(text);
    return RtfReader::Result::Read;
}

} // namespace

bool RtfReader::IsRtf(const QByteArray& bytes)
{
    qsizetype i = 0;
    while (i < bytes.size() && (bytes.at(i) == ' ' || bytes.at(i) == '\t' || bytes.at(i) == '\r'
                                || bytes.at(i) == '\n'))
        ++i;
    return bytes.mid(i, 5) == "{\\rtf";
}

RtfReader::Result RtfReader::Read(const QByteArray& bytes, QTextDocument* document, FontSizes sizes)
{
    document->clear();
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    Result result = Result::Read;
    if (IsRtf(bytes))
        result = ReadRtf(bytes, cursor, true, sizes);
    else
        result = InsertPlainText(bytes, cursor);
    cursor.endEditBlock();
    if (result != Result::Read)
        document->clear();
    return result;
}

RtfReader::Result RtfReader::Insert(const QByteArray& bytes, QTextCursor& cursor)
{
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    const int start = cursor.position();
    const int charactersBefore = cursor.document()->characterCount();
    Result result = Result::Read;
    if (IsRtf(bytes))
        result = ReadRtf(bytes, cursor, false, FontSizes::Points);
    else
        result = InsertPlainText(bytes, cursor);
    if (result != Result::Read) {
        // What was read of the document goes again.
        cursor.setPosition(start);
        cursor.setPosition(start + cursor.document()->characterCount() - charactersBefore,
                           QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    }
    cursor.endEditBlock();
    return result;
}
