// Finds the language texts the program's sources ask for: every lookup through
// TLanguageHandler whose section and key can be read from the source itself (literals, a
// file's own string constants, `this` inside a member of a window class, and the file's own
// helpers that pass a section or key through to a lookup). Lookups whose key is built at run
// time are counted, not listed.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

struct LanguageLookup
{
    QString Section;
    QString Key;          // the dotted path below the section
    QString DefaultValue; // the built-in text where it is a literal
    QString File;         // relative to the scanned root
    int Line = 0;
};

struct LanguageKeyScan
{
    QList<LanguageLookup> Lookups;
    // Lookups whose section or key the source does not fix.
    int Computed = 0;
};

// One source file's text; `fileName` is the name reported with each lookup, and decides
// whether `this` names the enclosing class (only in .cpp files, where members are defined
// at the start of a line as Class::Member).
LanguageKeyScan ScanLanguageLookups(const QString& fileName, const QString& text);

// Every .cpp and .h below the given folders of the root.
LanguageKeyScan ScanLanguageLookupsInTree(const QString& root, const QStringList& folders);

// The lookups whose section/key path is not an element of the language file; `error` is set
// when the file cannot be read or parsed.
QList<LanguageLookup> MissingFromLanguageFile(const QList<LanguageLookup>& lookups,
                                              const QString& languageFile, QString& error);

// The lookups whose built-in text differs from the text the language file gives for the key, a
// list's items compared item by item (keys the file lacks are MissingFromLanguageFile's);
// `error` as there.
QList<LanguageLookup> DifferingInLanguageFile(const QList<LanguageLookup>& lookups,
                                              const QString& languageFile, QString& error);

// The language files the installation ships, as data/Languages/Languages.ini lists them
// (section [Defines]), each with its path below the source root ("data/Languages/en.xml").
QStringList ShippedLanguageFiles();

// What a developer adds to the file for the missing lookups, one line each:
//   <Messages><Comm><SaveProjectFail>…</SaveProjectFail></Comm></Messages>
//   (asked for at model/project/TProjectHandler.cpp:35, built-in text "保存工程失败！")
QString DescribeMissingKeys(const QString& languageFile, const QList<LanguageLookup>& missing);
