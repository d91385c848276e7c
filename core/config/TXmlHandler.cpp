// Reading and writing rules of the configuration files.
#include "core/config/TXmlHandler.h"

#include "platform/text/TextDecoder.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QXmlStreamReader>

#include <algorithm>

namespace {

// Tracks nesting by counting start elements up and end elements down, and stops at the first start
// element that goes past maxDepth. With maxDepth 64, the 65th nested element makes depth 65 and
// returns false with that element's line. Nothing after it is read.
bool CheckReaderDepth(QXmlStreamReader& reader, int maxDepth, QString* error)
{
    int depth = 0;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            if (++depth > maxDepth) {
                if (error)
                    *error = QStringLiteral("line %1: elements nest deeper than %2 levels")
                                 .arg(reader.lineNumber())
                                 .arg(maxDepth);
                return false;
            }
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        default:
            break;
        }
    }
    // A reading error is the parser's to report, with its own line and column.
    return true;
}

// Nothing but blanks: a file that was cut to nothing, or made empty by hand.
bool IsBlank(const QByteArray& bytes)
{
    // std::all_of is true on an empty range, so a file of zero bytes counts as blank. Only ASCII
    // space, tab, CR and LF pass; a byte-order mark or any other byte makes the file not blank.
    return std::all_of(bytes.begin(), bytes.end(), [](char c) {
        return c == ' ' || c == '\t' || c == '\r' || c == '\n';
    });
}

} // namespace

bool TXmlHandler::TextToBool(const QString& text)
{
    // Compares without case, so "TRUE" and "True" are true. "1", "yes", " true" (not trimmed) and
    // the empty text of a missing element are all false.
    return text.toLower() == QLatin1String("true");
}

QString TXmlHandler::BoolToText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

QDomElement TXmlHandler::Child(const QDomElement& element, const QString& name)
{
    // A null parent gives a null child, so callers can chain lookups through missing elements
    // without checks; a null element's text() is empty.
    if (element.isNull())
        return QDomElement();
    return element.firstChildElement(name);
}

QString TXmlHandler::ReadText(const QDomElement& element, const QString& name)
{
    return Child(element, name).text();
}

int TXmlHandler::ReadInt(const QDomElement& element, const QString& name)
{
    return ReadIntDef(element, name, 0);
}

int TXmlHandler::ReadIntDef(const QDomElement& element, const QString& name, int defaultValue)
{
    const QDomElement child = Child(element, name);
    if (child.isNull())
        return defaultValue;
    bool ok = false;
    // Trimmed and parsed in base 10 only. " 42 " gives 42, while "0x10", "4a" or a number outside
    // int range set ok to false and give the default.
    const int value = child.text().trimmed().toInt(&ok, 10);
    return ok ? value : defaultValue;
}

bool TXmlHandler::ReadBool(const QDomElement& element, const QString& name)
{
    return TextToBool(ReadText(element, name));
}

bool TXmlHandler::SetChildText(QDomDocument& document, QDomElement& element, const QString& text,
                               const QString& name)
{
    QDomElement child = Child(element, name);
    // Records whether the child had to be created; this is the return value.
    const bool added = child.isNull();
    if (added) {
        child = document.createElement(name);
        element.appendChild(child);
    }
    // Replace whatever the child held by the one text.
    while (child.hasChildNodes())
        child.removeChild(child.firstChild());
    // Empty text adds no text node; the element is then written empty and reads back as an empty
    // string.
    if (!text.isEmpty())
        child.appendChild(document.createTextNode(text));
    return added;
}

bool TXmlHandler::SetChildString(QDomDocument& document, QDomElement& element, const QString& name,
                                 const QString& value)
{
    // SetChildText takes the text before the name; this wrapper swaps them.
    return SetChildText(document, element, value, name);
}

bool TXmlHandler::SetChildInt(QDomDocument& document, QDomElement& element, const QString& name,
                              int value)
{
    // Decimal text, which ReadIntDef reads back in base 10.
    return SetChildText(document, element, QString::number(value), name);
}

bool TXmlHandler::SetChildBool(QDomDocument& document, QDomElement& element, const QString& name,
                               bool value)
{
    // Writes "true" or "false", which TextToBool reads back.
    return SetChildText(document, element, BoolToText(value), name);
}

QDomElement TXmlHandler::EnsureChild(QDomDocument& document, QDomElement& element,
                                     const QString& name)
{
    // Only the first child of that name is used; later duplicates are left alone.
    QDomElement child = Child(element, name);
    if (child.isNull()) {
        child = document.createElement(name);
        element.appendChild(child);
    }
    return child;
}

bool TXmlHandler::CheckDepth(const QString& text, QString* error, int maxDepth)
{
    QXmlStreamReader reader(text);
    return CheckReaderDepth(reader, maxDepth, error);
}

bool TXmlHandler::CheckDepth(const QByteArray& bytes, QString* error, int maxDepth)
{
    QXmlStreamReader reader(bytes);
    return CheckReaderDepth(reader, maxDepth, error);
}

bool TXmlHandler::LoadFile(const QString& fileName, QDomDocument& document, QString* error)
{
    // Cleared first so that every failure return below leaves the document empty.
    document.clear();
    QFile file(fileName);
    if (!file.exists()) {
        if (error)
            *error = QStringLiteral("%1 does not exist").arg(fileName);
        return false;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(fileName, file.errorString());
        return false;
    }
    const QByteArray bytes = file.readAll();
    // Files saved by other programs may carry the legacy code page; the text is decoded here,
    // so an encoding the XML reader does not know cannot make the file unreadable.
    const QString text = TextDecoder::DecodeAuto(bytes);
    QString message;
    // Depth is checked on the decoded text before setContent builds a tree, so an overly deep file
    // never reaches the DOM builder.
    if (!CheckDepth(text, &message)) {
        if (error)
            *error = QStringLiteral("%1, %2").arg(fileName, message);
        return false;
    }
    int line = 0;
    int column = 0;
    if (!document.setContent(text, &message, &line, &column)) {
        if (error)
            *error = QStringLiteral("%1, line %2, column %3: %4")
                         .arg(fileName)
                         .arg(line)
                         .arg(column)
                         .arg(message);
        // Cleared again so a failed parse leaves no partial tree behind.
        document.clear();
        return false;
    }
    return true;
}

bool TXmlHandler::SaveFile(const QString& fileName, const QDomDocument& document, QString* error)
{
    QByteArray bytes = QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
    // The declaration of a loaded document is written above by ourselves.
    QDomDocument copy = document.cloneNode(true).toDocument();
    for (QDomNode node = copy.firstChild(); !node.isNull();) {
        // The sibling is taken before removal, since a detached node no longer has one.
        QDomNode next = node.nextSibling();
        // Only a top-level processing instruction named "xml" is dropped, since a second
        // declaration after the one above would not be well-formed. Other processing instructions
        // are kept.
        if (node.isProcessingInstruction() && node.nodeName() == QLatin1String("xml"))
            copy.removeChild(node);
        node = next;
    }
    bytes += copy.toByteArray(2);
    QSaveFile file(fileName);
    // QSaveFile writes to a temporary file and commit() swaps it in. A short write or failed open
    // skips commit, and the temporary file is discarded.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(fileName, file.errorString());
        return false;
    }
    return true;
}

QDomDocument TXmlHandler::NewDocument(const QString& rootName)
{
    QDomDocument document;
    // No declaration is added here; SaveFile writes one.
    document.appendChild(document.createElement(rootName));
    return document;
}

bool TXmlHandler::LoadForChange(const QString& fileName, const QString& rootName,
                                QDomDocument& document, QString* error)
{
    const QFileInfo info(fileName);
    if (!info.exists()) {
        document = NewDocument(rootName);
        return true;
    }
    // An empty file holds nothing to keep: it is written anew.
    if (info.isFile() && info.size() < 4096) {
        QFile file(fileName);
        // If the open fails, control falls through to LoadFile, which reports the reason.
        if (file.open(QIODevice::ReadOnly) && IsBlank(file.readAll())) {
            document = NewDocument(rootName);
            return true;
        }
    }
    if (!LoadFile(fileName, document, error))
        return false;
    if (document.documentElement().isNull())
        document = NewDocument(rootName);
    return true;
}

bool TXmlHandler::SetAside(const QString& fileName, QString& keptAs, QString* error)
{
    // Names are tried in order, from "<name>.damaged" up to "<name>.damaged-1000".
    constexpr int kMaxCopies = 1000;
    keptAs.clear();
    for (int copy = 1; copy <= kMaxCopies; ++copy) {
        const QString candidate = fileName + QStringLiteral(".damaged") +
                                  (copy == 1 ? QString() : QStringLiteral("-%1").arg(copy));
        // QFileInfo::exists follows links, so a dangling link reads as missing; isSymLink skips
        // such a name too.
        if (QFileInfo::exists(candidate) || QFileInfo(candidate).isSymLink())
            continue;
        QFile file(fileName);
        // The rename refuses a name that is taken: no file is replaced.
        if (!file.rename(candidate)) {
            if (error)
                *error = QStringLiteral("%1: %2").arg(fileName, file.errorString());
            return false;
        }
        keptAs = candidate;
        return true;
    }
    // Reached only when every one of the 1000 names is taken.
    if (error)
        *error = QStringLiteral("%1: no free name to keep it under").arg(fileName);
    return false;
}
