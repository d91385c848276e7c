// The child-element rules every configuration file of the installation is read and written by:
// a missing element reads as an empty text, 0 (or the caller's default) and false.
#pragma once

#include <QDomDocument>
#include <QDomElement>
#include <QString>

class TXmlHandler
{
public:
    // True when the text, in lower case, is "true".
    static bool TextToBool(const QString& text);
    static QString BoolToText(bool value);

    // The first child element of that name, or a null element.
    static QDomElement Child(const QDomElement& element, const QString& name);

    static QString ReadText(const QDomElement& element, const QString& name);
    static int ReadInt(const QDomElement& element, const QString& name);
    // The decimal number of the child, or the default when it is missing or not a number.
    static int ReadIntDef(const QDomElement& element, const QString& name, int defaultValue);
    static bool ReadBool(const QDomElement& element, const QString& name);

    // Sets the text of the element's child of that name when it exists and returns false;
    // otherwise appends a new child with the text and returns true.
    static bool SetChildText(QDomDocument& document, QDomElement& element, const QString& text,
                             const QString& name);
    static bool SetChildString(QDomDocument& document, QDomElement& element, const QString& name,
                               const QString& value);
    static bool SetChildInt(QDomDocument& document, QDomElement& element, const QString& name,
                            int value);
    static bool SetChildBool(QDomDocument& document, QDomElement& element, const QString& name,
                             bool value);

    // The child of that name, appended first when it is missing.
    static QDomElement EnsureChild(QDomDocument& document, QDomElement& element,
                                   const QString& name);

    // The deepest nesting of elements a configuration or language file may have (the root is
    // level 1). The files of the installation are a few levels deep; a deeper one is refused
    // before it is built, since building, walking and writing a document cost stack per level.
    static constexpr int kMaxDepth = 64;
    // One streaming pass over the text: false, with the reason in error, when elements nest
    // deeper than maxDepth. Text that is not well-formed passes here and is reported by the
    // parser.
    static bool CheckDepth(const QString& text, QString* error = nullptr,
                           int maxDepth = kMaxDepth);
    static bool CheckDepth(const QByteArray& bytes, QString* error = nullptr,
                           int maxDepth = kMaxDepth);

    // Reads a configuration file into the document. Files written elsewhere may be in the
    // legacy code page. False, with the reason in error, when the file is missing, unreadable,
    // not well-formed or nested deeper than kMaxDepth; the document is then empty.
    static bool LoadFile(const QString& fileName, QDomDocument& document, QString* error = nullptr);
    // Writes the document whole (UTF-8, indented) and swaps it in, so a failed write leaves the
    // old file. False, with the reason in error, when it could not be written.
    static bool SaveFile(const QString& fileName, const QDomDocument& document,
                         QString* error = nullptr);
    // A new document holding only the root element of that name.
    static QDomDocument NewDocument(const QString& rootName);
    // Loads a file that is about to be changed: a missing or empty file (no bytes, or blanks
    // only) starts a new document with the root. A file that exists but cannot be read or
    // parsed gives false (reason in error), so a change never wipes what it holds.
    static bool LoadForChange(const QString& fileName, const QString& rootName,
                              QDomDocument& document, QString* error = nullptr);
    // Moves a file that cannot be read out of the way, so that a new one can be written under
    // its name: it stays beside it, renamed to the first free name of "<name>.damaged",
    // "<name>.damaged-2" ... (in keptAs). False, with the reason in error, when it cannot be
    // moved; no file is ever replaced.
    static bool SetAside(const QString& fileName, QString& keptAs, QString* error = nullptr);
};
