// A reader of C++ sources just deep enough to find language lookups: comments are blanked,
// argument lists are split at their own commas (strings and nested brackets kept whole), and
// an argument counts as fixed when it is a string literal, a wrapped one (QStringLiteral,
// QString::fromUtf8 ...) or a constant of the same file initialised with one.
#include "tests/support/LanguageKeyScanner.h"

#include "core/language/TIniFile.h"
#include "core/language/TLanguageHandler.h"

#include <QDir>
#include <QDirIterator>
#include <QDomDocument>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <functional>
#include <optional>

namespace {

// Where a lookup takes its section, key and default from: an argument index, or (section)
// a fixed text. Index -1: not given.
struct LookupShape
{
    // The function name a call must carry to count as this lookup; for a shape found by the scan,
    // the name of the file's own helper function.
    QString Name;
    // An index into the call's arguments, used only when FixedSection is empty, since the scan
    // tries FixedSection first.
    int SectionArgument = -1;
    QString FixedSection;
    int KeyArgument = -1;
    // A key every call of this name uses, as "Caption" for GetFormCaption; when set it wins over
    // KeyArgument.
    QString FixedKey;
    // -1 when the call carries no built-in text (FindNode); the lookup is then recorded with an
    // empty default.
    int DefaultArgument = -1;
};

// The shapes of the handler's own methods; their count also marks where the helper shapes found in
// a file begin in the scan's list. Example: GetText(section, key, default) reads its section from
// argument 0, its key from 1 and its default from 2, while GetMessage always looks in "Messages"
// with the key at 0.
const QList<LookupShape>& HandlerLookups()
{
    // Built once, on first use.
    static const QList<LookupShape> shapes = {
        {QStringLiteral("GetMessage"), -1, QStringLiteral("Messages"), 0, {}, 1},
        {QStringLiteral("GetMessageFmt"), -1, QStringLiteral("Messages"), 0, {}, 1},
        {QStringLiteral("GetText"), 0, {}, 1, {}, 2},
        {QStringLiteral("GetTextFmt"), 0, {}, 1, {}, 2},
        {QStringLiteral("ReadValue"), 0, {}, 1, {}, 2},
        {QStringLiteral("GetList"), 0, {}, 1, {}, 3},
        {QStringLiteral("FindNode"), 0, {}, 1, {}, -1},
        {QStringLiteral("GetFormCaption"), 0, {}, -1, QStringLiteral("Caption"), 1},
    };
    return shapes;
}

// Comments become spaces (line breaks kept, so positions and line numbers stay); string and
// character literals are left as they are.
QString BlankComments(const QString& text)
{
    // The copy is edited in place while `text` is read, so an index found in the blanked code is
    // valid in the source too.
    QString out = text;
    const qsizetype n = text.size();
    qsizetype i = 0;
    // Line breaks are kept so LineOf on the blanked text gives the source's line.
    auto blank = [&](qsizetype from, qsizetype to) {
        for (qsizetype k = from; k < to && k < n; ++k) {
            if (out[k] != QLatin1Char('\n'))
                out[k] = QLatin1Char(' ');
        }
    };
    while (i < n) {
        const QChar c = text[i];
        const QChar next = i + 1 < n ? text[i + 1] : QChar();
        // A line comment ends just before its line break, which stays; without one it runs to the
        // end.
        if (c == QLatin1Char('/') && next == QLatin1Char('/')) {
            qsizetype end = text.indexOf(QLatin1Char('\n'), i);
            if (end < 0)
                end = n;
            blank(i, end);
            i = end;
        } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            // An unclosed block comment blanks the rest of the text.
            qsizetype end = text.indexOf(QStringLiteral("*/"), i + 2);
            end = end < 0 ? n : end + 2;
            blank(i, end);
            i = end;
        } else if (c == QLatin1Char('R') && next == QLatin1Char('"') &&
                   (i == 0 || !(text[i - 1].isLetterOrNumber() || text[i - 1] == QLatin1Char('_')) ||
                    text[i - 1] == QLatin1Char('u') || text[i - 1] == QLatin1Char('8') ||
                    text[i - 1] == QLatin1Char('L'))) {
            // A raw string: R"delim( ... )delim".
            const qsizetype open = text.indexOf(QLatin1Char('('), i + 2);
            // With no opening bracket the raw string cannot be read, and the rest of the text is
            // left unblanked.
            if (open < 0)
                break;
            // The closing sequence is ')' plus the delimiter plus a quote: for R"re( ... )re" it
            // is )re". An unclosed raw string swallows the rest of the text.
            const QString closing =
                QLatin1Char(')') + text.mid(i + 2, open - i - 2) + QLatin1Char('"');
            const qsizetype end = text.indexOf(closing, open);
            i = end < 0 ? n : end + closing.size();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            qsizetype k = i + 1;
            while (k < n && text[k] != c && text[k] != QLatin1Char('\n')) {
                if (text[k] == QLatin1Char('\\'))
                    ++k;
                ++k;
            }
            // Past the closing quote, or past the line break that ended an unclosed literal.
            i = k + 1;
        } else {
            ++i;
        }
    }
    return out;
}

// The end of the literal starting at `i` (at its quote), past the closing quote.
qsizetype SkipLiteral(const QString& text, qsizetype i)
{
    // `i` must point at a quote. Unlike BlankComments this walk does not stop at a line break; an
    // unclosed literal gives a position past the end, which ends the caller's loop.
    const QChar quote = text[i];
    qsizetype k = i + 1;
    while (k < text.size() && text[k] != quote) {
        if (text[k] == QLatin1Char('\\'))
            ++k;
        ++k;
    }
    return k + 1;
}

struct Arguments
{
    // The trimmed text of each top-level argument: "f(a, g(b, c))" gives "a" and "g(b, c)". An
    // empty list "()" gives no arguments, but "(a, )" keeps its empty last one.
    QStringList Texts;
    qsizetype End = -1; // past the closing bracket; -1 when the list never closes
};

// The arguments of the list whose opening bracket is at `open`.
Arguments SplitArguments(const QString& text, qsizetype open)
{
    // The walk starts at the opening bracket itself, so depth is 1 inside the list and commas
    // split only there; any of ) ] } closes any of ( [ {.
    Arguments arguments;
    int depth = 0;
    qsizetype start = open + 1;
    for (qsizetype i = open; i < text.size();) {
        const QChar c = text[i];
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            // A digit separator (1'000) is no character literal.
            if (c == QLatin1Char('\'') && i > 0 && text[i - 1].isDigit()) {
                ++i;
                continue;
            }
            i = SkipLiteral(text, i);
            continue;
        }
        if (c == QLatin1Char('(') || c == QLatin1Char('[') || c == QLatin1Char('{')) {
            ++depth;
        } else if (c == QLatin1Char(')') || c == QLatin1Char(']') || c == QLatin1Char('}')) {
            if (--depth == 0) {
                const QString last = text.mid(start, i - start).trimmed();
                if (!last.isEmpty() || !arguments.Texts.isEmpty())
                    arguments.Texts << last;
                arguments.End = i + 1;
                return arguments;
            }
        } else if (c == QLatin1Char(',') && depth == 1) {
            arguments.Texts << text.mid(start, i - start).trimmed();
            start = i + 1;
        } else if (c == QLatin1Char(';') && depth <= 1) {
            break; // an unbalanced list: not a call we can read
        }
        ++i;
    }
    // The text's end or a semicolon at the list's own level leaves End at -1, which callers take
    // as an unreadable call, though Texts may hold the arguments split so far.
    arguments.End = -1;
    return arguments;
}

QString Unescape(const QString& body)
{
    QString out;
    for (qsizetype i = 0; i < body.size(); ++i) {
        if (body[i] == QLatin1Char('\\') && i + 1 < body.size()) {
            const QChar e = body[++i];
            if (e == QLatin1Char('n'))
                out += QLatin1Char('\n');
            else if (e == QLatin1Char('t'))
                out += QLatin1Char('\t');
            else
                out += e;
        } else {
            out += body[i];
        }
    }
    return out;
}

// One or more adjacent string literals ("a" "b"), with an optional u/u8/L prefix each.
std::optional<QString> StringLiterals(const QString& expression)
{
    // \G anchors each match where the previous one ended, so the expression must be nothing but
    // literals and whitespace: "Main" u8"Form" gives MainForm, while "a" + b gives nothing.
    static const QRegularExpression piece(
        QStringLiteral(R"re(\G\s*(?:u8|u|L)?"((?:[^"\\]|\\.)*)"\s*)re"));
    QString value;
    qsizetype at = 0;
    bool any = false;
    while (at < expression.size()) {
        const QRegularExpressionMatch match = piece.match(expression, at);
        if (!match.hasMatch() || match.capturedLength() == 0)
            return std::nullopt;
        value += Unescape(match.captured(1));
        at = match.capturedEnd();
        any = true;
    }
    // An empty or blank expression holds no literal, so it yields nothing rather than an empty
    // text.
    if (!any)
        return std::nullopt;
    return value;
}

// The file's string constants by name, each with where it is declared: a name declared in
// two functions means the nearer declaration before the use.
using Constants = QHash<QString, QList<std::pair<qsizetype, QString>>>;

// The text of an argument at `position` the source fixes, or nothing.
std::optional<QString> FixedText(const QString& argument, const Constants& constants,
                                 qsizetype position)
{
    // A wrapper must span the whole argument, and its inside is judged as literals only, so
    // QString(kKey) stays unfixed even when kKey is a known constant.
    static const QRegularExpression wrapped(QStringLiteral(
        R"re(^(?:QStringLiteral|QString::fromUtf8|QString::fromLatin1|QLatin1String|)re"
        R"re(QLatin1StringView|QStringView|QString)\s*\((.*)\)$)re"),
        QRegularExpression::DotMatchesEverythingOption);
    // Qualifiers are dropped before the lookup: "Keys::kTitle" is looked up as kTitle.
    static const QRegularExpression identifier(QStringLiteral(R"re(^(?:\w+::)*(\w+)$)re"));
    const QString trimmed = argument.trimmed();
    const QRegularExpressionMatch wrap = wrapped.match(trimmed);
    if (wrap.hasMatch())
        return StringLiterals(wrap.captured(1));
    if (auto plain = StringLiterals(trimmed))
        return plain;
    const QRegularExpressionMatch name = identifier.match(trimmed);
    if (name.hasMatch()) {
        const auto found = constants.constFind(name.captured(1));
        if (found == constants.constEnd())
            return std::nullopt;
        // Declarations are stored in the order found, so the last one before the use is the
        // nearest; a constant declared only after the use gives nothing.
        std::optional<QString> nearest;
        for (const auto& [declared, value] : *found) {
            if (declared < position)
                nearest = value;
        }
        return nearest;
    }
    return std::nullopt;
}

// The file's own string constants: const QString kSection = QStringLiteral("..."); and the
// like (constexpr char kKey[] = "...";).
Constants FileConstants(const QString& code)
{
    // Takes const or constexpr declarations up to the '=' and the initialiser up to the next
    // semicolon; initialisers that are no text also match and are dropped by FixedText.
    static const QRegularExpression declaration(
        QStringLiteral(R"re(\b(?:const|constexpr)\b[^;{}()=]*?\b(\w+)\s*(?:\[\s*\])?\s*=\s*([^;]+);)re"));
    Constants constants;
    for (auto it = declaration.globalMatch(code); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        // Resolved with no constants, so a constant initialised from another constant is not
        // fixed; the position stored is the declaration's start.
        if (auto value = FixedText(match.captured(2), {}, 0))
            constants[match.captured(1)].append({match.capturedStart(0), *value});
    }
    return constants;
}

// A function defined in the file: its name starts a line (members as Class::Member).
struct Definition
{
    // The scan uses it to keep a definition's own name from being read as a call.
    qsizetype NamePosition = 0;
    // The parameter list's opening bracket; the search for an enclosing function compares
    // positions against it.
    qsizetype Open = 0;
    // The qualifier before the name, empty for a free function; it becomes the section for
    // TextSection::Of(this), Texts() and `this` arguments.
    QString Class;
    QString Name;
    // One name per parameter, in order, so a parameter's index here is its argument index at call
    // sites.
    QStringList Parameters;
};

QString ParameterName(const QString& parameter)
{
    // Any default value is cut first, then the last word before optional array brackets is taken:
    // "const QString& key = QString()" gives "key". A declaration ending in another character, as
    // "const QString&", gives an empty name.
    static const QRegularExpression name(QStringLiteral(R"re((\w+)\s*(?:\[[^\]]*\])?\s*$)re"));
    QString declaration = parameter;
    const qsizetype equals = declaration.indexOf(QLatin1Char('='));
    if (equals >= 0)
        declaration.truncate(equals);
    const QRegularExpressionMatch match = name.match(declaration.trimmed());
    return match.hasMatch() ? match.captured(1) : QString();
}

QList<Definition> Definitions(const QString& code)
{
    // Only a line starting with a letter, '_' or '~' can begin a definition, so indented calls
    // inside bodies are not matched; the text before the name may hold no line break, ';', '=',
    // braces or brackets, and an optional Class:: before the name is captured.
    static const QRegularExpression header(
        QStringLiteral(R"re(^(?=[A-Za-z_~])[^\n;={}()]*?\b(?:(\w+)::)?(~?\w+)\s*\()re"),
        QRegularExpression::MultilineOption);
    // Keywords that the pattern would take for a function name when they start a line.
    static const QSet<QString> notFunctions = {
        QStringLiteral("if"),     QStringLiteral("for"),    QStringLiteral("while"),
        QStringLiteral("switch"), QStringLiteral("return"), QStringLiteral("sizeof"),
        QStringLiteral("decltype")};
    QList<Definition> definitions;
    for (auto it = header.globalMatch(code); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        if (notFunctions.contains(match.captured(2)))
            continue;
        Definition definition;
        definition.NamePosition = match.capturedStart(2);
        definition.Open = match.capturedEnd(0) - 1;
        definition.Class = match.captured(1);
        definition.Name = match.captured(2);
        for (const QString& parameter : SplitArguments(code, definition.Open).Texts)
            definition.Parameters << ParameterName(parameter);
        definitions << definition;
    }
    return definitions;
}

// An argument that declares a parameter ("const QString& key") rather than passing a value.
bool IsDeclaration(const QString& argument)
{
    static const QRegularExpression declaration(
        QStringLiteral(R"re(^(?:const\s+)?[\w:]+(?:<[^>]*>)?(?:\s*[&*]+\s*|\s+)(?:const\s+)?\w+\s*(?:=.*)?$)re"),
        QRegularExpression::DotMatchesEverythingOption);
    const QString trimmed = argument.trimmed();
    // A declaration is an optional const, a type with at most one unnested template list, '&', '*'
    // or a space, then a name with an optional default: "const QString& key" and "int count = 0"
    // match, "kKey" does not. Text starting with "new " is excluded, since "new Foo" has the same
    // two-word form.
    return declaration.match(trimmed).hasMatch() && !trimmed.startsWith(QLatin1String("new "));
}

// The file's text sections by variable name, each with where it is declared:
// `TextSection name(<section>)`, `{<section>}`, `= TextSection(<section>)`,
// `= TextSection::Messages()`, `= TextSection::Of(this)` (the section of the class whose member
// declares it). A section copied from elsewhere (`= Texts()`, a base class's choice) or passed
// in is not fixed here: an empty text. An empty text: a section the source does not fix.
Constants FileSections(const QString& code, const Constants& constants,
                       const std::function<QString(qsizetype)>& classAt)
{
    // Finds "TextSection name" with an optional '=' after it; what follows decides how the section
    // is read.
    static const QRegularExpression declaration(
        QStringLiteral(R"re(\bTextSection\s+(\w+)\s*(=\s*)?)re"));
    Constants sections;
    for (auto it = declaration.globalMatch(code); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        qsizetype at = match.capturedEnd(0);
        QString section;
        // After '=' only a construction written right there counts: TextSection(...) or
        // TextSection::Name(...). Anything else, as = Texts(), is recorded with an empty section,
        // so later lookups through the name stay unfixed.
        if (!match.captured(2).isEmpty()) {
            static const QRegularExpression made(
                QStringLiteral(R"re(\GTextSection\s*(::\s*(\w+)\s*)?\()re"));
            const QRegularExpressionMatch m = made.match(code, at);
            if (!m.hasMatch()) {
                sections[match.captured(1)].append({match.capturedStart(0), QString()});
                continue;
            }
            // Moves to the construction's '(' so SplitArguments reads its arguments.
            at = m.capturedEnd(0) - 1;
            const QStringList args = SplitArguments(code, at).Texts;
            // Messages() gives "Messages", Of(this) the class of the enclosing member definition,
            // and a plain TextSection(x) a fixed x; any other static name leaves the section
            // empty.
            if (m.captured(2) == QLatin1String("Messages"))
                section = QStringLiteral("Messages");
            else if (m.captured(2) == QLatin1String("Of"))
                section =
                    args.value(0).trimmed() == QLatin1String("this") ? classAt(at) : QString();
            else if (m.captured(2).isEmpty())
                section = FixedText(args.value(0), constants, at).value_or(QString());
        } else if (at < code.size() &&
                   (code[at] == QLatin1Char('(') || code[at] == QLatin1Char('{'))) {
            // A direct construction, as TextSection kTexts("Main") or {kSection}, needs exactly
            // one argument; a list of parameter declarations means a function returning
            // TextSection, recorded with an empty section.
            const QStringList args = SplitArguments(code, at).Texts;
            if (args.size() == 1 && !IsDeclaration(args.first()))
                section = FixedText(args.first(), constants, at).value_or(QString());
        } else {
            continue; // a parameter, a member or a return type: not made here
        }
        // Each declaration is recorded with its start, so a name reused in two functions resolves
        // to the nearest earlier declaration.
        sections[match.captured(1)].append({match.capturedStart(0), section});
    }
    return sections;
}

// The start of the expression that ends just before `end` (a name, a qualified name, or a
// call of one: "kTexts", "TextSection::Messages()", "Texts()", "TextSection(kSection)").
qsizetype ObjectStart(const QString& code, qsizetype end)
{
    // Walks back over spaces, then over one bracketed argument list, then over identifier
    // characters and ':'. Example: for "TextSection::Messages().Text(", ending at the '.', it
    // steps back over "()" to its '(' and then over the qualified name.
    qsizetype i = end;
    while (i > 0 && code[i - 1].isSpace())
        --i;
    if (i > 0 && code[i - 1] == QLatin1Char(')')) {
        int depth = 0;
        while (i > 0) {
            --i;
            if (code[i] == QLatin1Char(')'))
                ++depth;
            else if (code[i] == QLatin1Char('(') && --depth == 0)
                break;
        }
    }
    // A member access as a.b or p->q stops the walk at '.' or '>', so only the last part is taken.
    while (i > 0 && (code[i - 1].isLetterOrNumber() || code[i - 1] == QLatin1Char('_') ||
                     code[i - 1] == QLatin1Char(':')))
        --i;
    return i;
}

int LineOf(const QString& text, qsizetype position)
{
    // One more than the line breaks before the position, giving 1-based lines; valid on blanked
    // code because blanked comments keep their line breaks.
    return 1 + static_cast<int>(text.left(position).count(QLatin1Char('\n')));
}

} // namespace

LanguageKeyScan ScanLanguageLookups(const QString& fileName, const QString& text)
{
    LanguageKeyScan scan;
    // All matching runs on the blanked code, so commented-out lookups are not found, while
    // literals keep their text.
    const QString code = BlankComments(text);
    const Constants constants = FileConstants(code);
    const QList<Definition> definitions = Definitions(code);
    // Only in a .cpp file do definitions supply their class for `this`, TextSection::Of(this) and
    // Texts(); in a header those give no section.
    const bool membersKnown = fileName.endsWith(QLatin1String(".cpp"));
    // Positions of definition names, so that a function's own header is never read as a call of
    // it.
    QSet<qsizetype> definitionNames;
    for (const Definition& definition : definitions)
        definitionNames.insert(definition.NamePosition);

    // The last definition whose '(' comes before the position; definitions are in file order, and
    // no end of body is checked, so code after a function counts as inside it until the next
    // definition.
    auto enclosing = [&](qsizetype position) -> const Definition* {
        const Definition* found = nullptr;
        for (const Definition& definition : definitions) {
            if (definition.Open >= position)
                break;
            found = &definition;
        }
        return found;
    };

    // The file's helpers that pass their own parameters on to a lookup become lookups of the
    // same shape; a helper of a helper too, so the list grows until nothing new is found.
    QList<LookupShape> shapes = HandlerLookups();
    // A name that already has a shape gets no new one, so each helper is added once and none can
    // replace a handler method.
    QSet<QString> known;
    for (const LookupShape& shape : shapes)
        known.insert(shape.Name);

    // The position orders lookups by place in the file, since helper rounds find them out of
    // order.
    struct Found
    {
        qsizetype Position;
        LanguageLookup Lookup;
    };
    QList<Found> found;
    // A section call .Text( is also matched at the same position by a shape named Text, and this
    // set keeps it from being read twice; it also keeps the positions in `found` unique for the
    // sort.
    QSet<qsizetype> seen;
    // Calls taken as lookups whose section or key the source does not fix and that make no new
    // helper.
    int computed = 0;

    // Lookups through a text section: <section>.Text(key, default), .Format(key, default,
    // arguments), .List(key, defaults), .Items(key, defaults); Caption and Hint take their key
    // from a control's name. A method of the same name on anything else is no lookup.
    auto classAt = [&](qsizetype position) {
        // Empty in a header, outside any definition, or in one without a Class:: qualifier.
        const Definition* in = enclosing(position);
        return membersKnown && in ? in->Class : QString();
    };
    // Sections must be known before the calls below; an Of(this) declaration takes its class from
    // classAt where it is constructed.
    const Constants sections = FileSections(code, constants, classAt);
    static const QRegularExpression sectionCall(
        QStringLiteral(R"re(\.\s*(Text|Format|List|Items|Caption|Hint)\s*\()re"));
    for (auto it = sectionCall.globalMatch(code); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        // The method name's start, the same place a shape's call pattern would match.
        const qsizetype position = match.capturedStart(1);
        // The text from ObjectStart to the '.', with all whitespace removed, so "TextSection ::
        // Messages ( )" compares equal to "TextSection::Messages()".
        const QString object =
            code.mid(ObjectStart(code, match.capturedStart(0)),
                     match.capturedStart(0) - ObjectStart(code, match.capturedStart(0)))
                .simplified()
                .remove(QLatin1Char(' '));
        std::optional<QString> section;
        bool isSection = true;
        if (object == QLatin1String("TextSection::Messages()")) {
            section = QStringLiteral("Messages");
        } else if (object == QLatin1String("TextSection::Of(this)") ||
                   object == QLatin1String("Texts()")) {
            if (!classAt(position).isEmpty())
                section = classAt(position);
        } else if (object.startsWith(QLatin1String("TextSection("))) {
            // A TextSection("Main") or TextSection(kSection) written in place: its first argument
            // must be fixed.
            const QStringList args = SplitArguments(object, object.indexOf(QLatin1Char('('))).Texts;
            section = FixedText(args.value(0), constants, position);
        } else if (const auto declared = sections.constFind(object);
                   declared != sections.constEnd()) {
            // The nearest declaration before the call wins; an empty text marks a section the
            // source does not fix and is turned back into none.
            for (const auto& [at, value] : *declared) {
                if (at < position)
                    section = value;
            }
            if (section && section->isEmpty())
                section.reset();
        } else {
            // Any other object, as a list's .Items(, is no text section: the call is neither
            // recorded nor counted.
            isSection = false;
        }
        if (!isSection)
            continue;
        // Marked before the arguments are read, so even an unreadable section call is not picked
        // up again by a shape of the same name.
        seen.insert(position);
        const Arguments arguments = SplitArguments(code, match.capturedEnd(0) - 1);
        if (arguments.End < 0) {
            ++computed;
            continue;
        }
        const QStringList& args = arguments.Texts;
        const QString method = match.captured(1);
        std::optional<QString> key = FixedText(args.value(0), constants, position);
        // Example: kTexts.Caption("OkButton") gives the key "OkButton.Caption", the element path
        // OkButton/Caption under the section.
        if (method == QLatin1String("Caption") || method == QLatin1String("Hint")) {
            // By the control's name: fixed only where the name is written out.
            if (!key) {
                ++computed;
                continue;
            }
            *key += QLatin1Char('.') + method;
        }
        // A lookup needs a non-empty section and key; its default is the second argument when
        // fixed, else empty.
        if (section && key && !section->isEmpty() && !key->isEmpty()) {
            LanguageLookup lookup;
            lookup.Section = *section;
            lookup.Key = *key;
            if (auto text = FixedText(args.value(1), constants, position))
                lookup.DefaultValue = *text;
            lookup.File = fileName;
            lookup.Line = LineOf(code, position);
            found << Found{position, lookup};
            continue;
        }
        // A helper of this file passing its key through: its calls are lookups.
        const Definition* in = enclosing(position);
        // -1 when the first argument names none of the enclosing function's parameters.
        const int keyParameter =
            in ? static_cast<int>(in->Parameters.indexOf(args.value(0).trimmed())) : -1;
        // Example: in QString Label(const QString& key) { return kTexts.Text(key); } the key is
        // Label's parameter 0, so each Label("Ok") in the file becomes a lookup in kTexts's
        // section; the default is the parameter passed second, if any. The shape is appended, so
        // the rounds below search for its calls.
        if (section && !section->isEmpty() && keyParameter >= 0 && !known.contains(in->Name)) {
            LookupShape helper;
            helper.Name = in->Name;
            helper.FixedSection = *section;
            helper.KeyArgument = keyParameter;
            helper.DefaultArgument =
                static_cast<int>(in->Parameters.indexOf(args.value(1).trimmed()));
            known.insert(helper.Name);
            shapes << helper;
            continue;
        }
        ++computed;
    }

    // Rounds index the list while helpers are appended, so each new helper is searched in a later
    // round and the loop stops after a round that adds none; the shape is copied because appending
    // can move the list's elements.
    for (qsizetype round = 0; round < shapes.size(); ++round) {
        const LookupShape shape = shapes[round];
        // The name may not follow a word character or '~', so longer names and destructors are
        // skipped; names come from \w+ matches and hold no regex syntax.
        const QRegularExpression call(QStringLiteral(R"re((?<![\w~])%1\s*\()re").arg(shape.Name));
        for (auto it = call.globalMatch(code); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            const qsizetype position = match.capturedStart(0);
            if (definitionNames.contains(position) || seen.contains(position))
                continue;
            // The file's helpers are its own functions: a method of that name on an object
            // is someone else's.
            if (round >= HandlerLookups().size() && position > 0) {
                const QString before = code.left(position).trimmed();
                if (before.endsWith(QLatin1Char('.')) || before.endsWith(QLatin1String("->")))
                    continue;
            }
            // An unreadable call is skipped without being counted.
            const Arguments arguments = SplitArguments(code, match.capturedEnd(0) - 1);
            if (arguments.End < 0)
                continue;
            const QStringList& args = arguments.Texts;
            if (std::any_of(args.begin(), args.end(), IsDeclaration))
                continue; // a declaration or definition of the function itself
            seen.insert(position);
            // -1 or an index past the end gives an empty text, which FixedText never fixes.
            auto argument = [&](int index) {
                return index >= 0 && index < args.size() ? args[index] : QString();
            };
            const Definition* in = enclosing(position);
            // The index of the enclosing function's parameter an argument names, else -1.
            auto parameterIndex = [&](const QString& argumentText) -> int {
                if (!in)
                    return -1;
                return static_cast<int>(in->Parameters.indexOf(argumentText.trimmed()));
            };

            // The section.
            std::optional<QString> section;
            int sectionParameter = -1;
            // A fixed section wins over the section argument; a helper made with a fixed section
            // keeps it this way.
            if (!shape.FixedSection.isEmpty()) {
                section = shape.FixedSection;
            } else if (shape.SectionArgument >= 0) {
                const QString owner = argument(shape.SectionArgument).trimmed();
                // Example: GetFormCaption(this, "Title") inside MainForm::Build in a .cpp file
                // gives section "MainForm", key "Caption" and default "Title".
                if (owner == QLatin1String("this") || owner == QLatin1String("*this")) {
                    if (membersKnown && in && !in->Class.isEmpty())
                        section = in->Class;
                } else {
                    section = FixedText(owner, constants, position);
                    // An unfixed section may still be a parameter passed on, which can make the
                    // enclosing function a helper.
                    if (!section)
                        sectionParameter = parameterIndex(owner);
                }
            }
            // The key.
            std::optional<QString> key;
            int keyParameter = -1;
            if (!shape.FixedKey.isEmpty()) {
                key = shape.FixedKey;
            } else {
                key = FixedText(argument(shape.KeyArgument), constants, position);
                if (!key)
                    keyParameter = parameterIndex(argument(shape.KeyArgument));
            }

            // Keys with an empty first or last path part are not recorded here; they go on to the
            // helper test below.
            if (section && key && !section->isEmpty() && !key->isEmpty() &&
                !key->endsWith(QLatin1Char('.')) && !key->startsWith(QLatin1Char('.'))) {
                LanguageLookup lookup;
                lookup.Section = *section;
                lookup.Key = *key;
                if (auto text = FixedText(argument(shape.DefaultArgument), constants, position))
                    lookup.DefaultValue = *text;
                lookup.File = fileName;
                lookup.Line = LineOf(code, position);
                found << Found{position, lookup};
                continue;
            }
            // A helper of this file passing its parameters through: its calls are lookups.
            const bool sectionPassed = section.has_value() || sectionParameter >= 0;
            const bool keyPassed = key.has_value() || keyParameter >= 0;
            // A helper needs the section and the key each either fixed or passed in, with at least
            // one passed in; what is fixed is stored in the shape, and what is passed in by its
            // parameter index.
            if (in && sectionPassed && keyPassed && (sectionParameter >= 0 || keyParameter >= 0) &&
                !known.contains(in->Name)) {
                LookupShape helper;
                helper.Name = in->Name;
                helper.SectionArgument = sectionParameter;
                if (section)
                    helper.FixedSection = *section;
                helper.KeyArgument = keyParameter;
                if (key)
                    helper.FixedKey = *key;
                const int defaultParameter = parameterIndex(argument(shape.DefaultArgument));
                helper.DefaultArgument = defaultParameter;
                known.insert(helper.Name);
                shapes << helper;
                continue;
            }
            ++computed;
        }
    }
    // Lookups come out in file order; positions are unique because every handled call is in
    // `seen`.
    std::sort(found.begin(), found.end(),
              [](const Found& a, const Found& b) { return a.Position < b.Position; });
    for (const Found& f : found)
        scan.Lookups << f.Lookup;
    scan.Computed = computed;
    return scan;
}

LanguageKeyScan ScanLanguageLookupsInTree(const QString& root, const QStringList& folders)
{
    LanguageKeyScan scan;
    const QDir base(root);
    QStringList files;
    for (const QString& folder : folders) {
        // Every .cpp and .h under each folder, including subfolders; sorting the paths below keeps
        // the result's order independent of the listing order.
        QDirIterator it(base.filePath(folder), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << it.next();
    }
    files.sort();
    for (const QString& path : files) {
        QFile file(path);
        // An unreadable file is skipped without a note.
        if (!file.open(QIODevice::ReadOnly))
            continue;
        // Lookups carry the path relative to root, and the text is decoded as UTF-8.
        const LanguageKeyScan one =
            ScanLanguageLookups(base.relativeFilePath(path), QString::fromUtf8(file.readAll()));
        scan.Lookups << one.Lookups;
        scan.Computed += one.Computed;
    }
    return scan;
}

namespace {

// The language file read as a document; false with `error` set when it cannot be.
bool ReadLanguageFile(const QString& languageFile, QDomDocument& document, QString& error)
{
    QFile file(languageFile);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("%1 cannot be read: %2").arg(languageFile, file.errorString());
        return false;
    }
    QString message;
    int line = 0;
    int column = 0;
    // The parse position goes into the error so the broken spot can be found.
    if (!document.setContent(file.readAll(), &message, &line, &column)) {
        error = QStringLiteral("%1 is not well-formed XML: %2 (line %3, column %4)")
                    .arg(languageFile, message)
                    .arg(line)
                    .arg(column);
        return false;
    }
    return true;
}

// The same walk as the handler's: the first element of each name along the path.
QDomElement ElementOf(const QDomDocument& document, const LanguageLookup& lookup)
{
    // From the root's first child named after the section, each dot-separated part of the key is
    // taken in turn: section "MainForm" and key "OkButton.Caption" find MainForm/OkButton/Caption.
    // A missing step leaves a null element.
    QDomElement element = document.documentElement().firstChildElement(lookup.Section);
    for (const QString& part : lookup.Key.split(QLatin1Char('.'))) {
        if (element.isNull())
            break;
        element = element.firstChildElement(part);
    }
    return element;
}

} // namespace

QList<LanguageLookup> MissingFromLanguageFile(const QList<LanguageLookup>& lookups,
                                              const QString& languageFile, QString& error)
{
    QList<LanguageLookup> missing;
    QDomDocument document;
    // On a read or parse failure the list comes back empty with `error` set; an empty list is also
    // what a complete file gives, so only `error` tells the two apart.
    if (!ReadLanguageFile(languageFile, document, error))
        return missing;
    // Each section/key path is reported once, with the file and line of its first lookup.
    QSet<QString> reported;
    for (const LanguageLookup& lookup : lookups) {
        const QString path = lookup.Section + QLatin1Char('/') + lookup.Key;
        if (ElementOf(document, lookup).isNull() && !reported.contains(path)) {
            reported.insert(path);
            missing << lookup;
        }
    }
    return missing;
}

QList<LanguageLookup> DifferingInLanguageFile(const QList<LanguageLookup>& lookups,
                                              const QString& languageFile, QString& error)
{
    QList<LanguageLookup> differing;
    QDomDocument document;
    if (!ReadLanguageFile(languageFile, document, error))
        return differing;
    for (const LanguageLookup& lookup : lookups) {
        const QDomElement element = ElementOf(document, lookup);
        // Missing elements are left to MissingFromLanguageFile, and a lookup without built-in text
        // has nothing to compare; repeated lookups are not merged here.
        if (element.isNull() || lookup.DefaultValue.isEmpty())
            continue;
        // A list is a row of child elements in the file and a "{'a','b'}" literal built in.
        const bool same = element.firstChildElement().isNull()
                              ? element.text() == lookup.DefaultValue
                              : TLanguageHandler::ChildTexts(element) ==
                                    TLanguageHandler::ParseListLiteral(lookup.DefaultValue);
        if (!same)
            differing << lookup;
    }
    return differing;
}

QStringList ShippedLanguageFiles()
{
    QStringList files;
    // The list of languages is read from the data folder set at build time; each line of its
    // Defines section has the form name=file.
    const TIniFile languages(QStringLiteral(DORVESSA_DATA_DIR "/Languages/Languages.ini"));
    for (const QString& line : languages.ReadSectionValues(QStringLiteral("Defines"))) {
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // Lines without '=' or with nothing before it are skipped; the trimmed file part is
        // returned under the relative folder data/Languages/, not under the folder the list was
        // read from.
        if (equals > 0)
            files << QStringLiteral("data/Languages/") + line.mid(equals + 1).trimmed();
    }
    return files;
}

QString DescribeMissingKeys(const QString& languageFile, const QList<LanguageLookup>& missing)
{
    QString text = QStringLiteral("%1 lacks %2 key(s) the program asks for; add each element:\n")
                       .arg(languageFile)
                       .arg(missing.size());
    for (const LanguageLookup& lookup : missing) {
        // The element path is the section and then each dot-separated key part: section "Messages"
        // and key "Save.Failed" give <Messages><Save><Failed>…</Failed></Messages>, with an
        // ellipsis where the text goes.
        QStringList names{lookup.Section};
        names << lookup.Key.split(QLatin1Char('.'));
        QString open;
        QString close;
        for (const QString& name : names)
            open += QLatin1Char('<') + name + QLatin1Char('>');
        for (auto it = names.crbegin(); it != names.crend(); ++it)
            close += QStringLiteral("</") + *it + QLatin1Char('>');
        // A second line gives the section, the key and where the lookup was found, plus the
        // built-in text when there is one.
        text += QStringLiteral("  %1%2%3\n      (section \"%4\", key \"%5\", asked for at %6:%7%8)\n")
                    .arg(open, QString(QChar(0x2026)), close, lookup.Section, lookup.Key,
                         lookup.File)
                    .arg(lookup.Line)
                    .arg(lookup.DefaultValue.isEmpty()
                             ? QString()
                             : QStringLiteral(", built-in text \"%1\"").arg(lookup.DefaultValue));
    }
    return text;
}
