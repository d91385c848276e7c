// Every text the user sees, looked up by section and key in the current language file with
// the built-in Simplified Chinese text as default, and the choice of the language file from the
// lists in Languages/. Windows are translated by FormTranslator (ui/controls), over these lookups.
#pragma once

#include <QDomDocument>
#include <QDomElement>
#include <QHash>
#include <QMutex>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>

class QObject;

class TLanguageHandler
{
public:
    // Reads the language lists in the installation's Languages folder, resolves the automatic
    // entry for the system language id and loads the chosen entry. A language file that
    // cannot be read is reported by a warning box owned by `owner` (the main window). The
    // first handler made becomes the program's handler (Current) until it is destroyed.
    explicit TLanguageHandler(int systemLanguageId = SystemLanguageId(), QObject* owner = nullptr);
    ~TLanguageHandler();

    TLanguageHandler(const TLanguageHandler&) = delete;
    TLanguageHandler& operator=(const TLanguageHandler&) = delete;

    // The program's handler; before it exists (and after), a handler without a language file
    // whose every lookup gives its default.
    static const TLanguageHandler& Current();
    static TLanguageHandler* Program();

    // The system's language id (2052 Simplified Chinese, 1033 US English ...).
    static int SystemLanguageId();

    // --- The language list and switching.

    // Loads entry N of the list; see Changed. An N outside the list is ignored.
    void SetLanguageIndex(int index);
    // The display names (entry 0 is the automatic choice, named "0") and the files.
    const QStringList& LanguageNames() const { return mLanguageNames; }
    const QStringList& LanguageFiles() const { return mLanguageFiles; }
    int CurrentIndex() const { return mCurrentIndex; }
    const QString& CurrentFile() const { return mCurrentFile; }
    // True when the last switch loaded a different file.
    bool Changed() const { return mChanged; }
    // True while a language file is loaded.
    bool IsActive() const { return mActive; }
    // The current file's name without its extension (zh-CN).
    QString GetLanguageCode() const;

    // --- Lookups. None of them ever raises.

    // Sees every lookup with its section, key path and default (tests collect the keys the
    // program asks for at run time, from tables and made names too); empty: none.
    using LookupObserver = std::function<void(const QString& section, const QString& keyPath,
                                              const QString& defaultValue)>;
    static void SetLookupObserver(LookupObserver observer);

    // Shows the warning about a language file that cannot be read: the reason, the file's
    // name as the caption, and the window the handler was given as owner. The windows install
    // the one that shows a warning box; without one the warning is only logged.
    using WarningReporter =
        std::function<void(QObject* owner, const QString& text, const QString& caption)>;
    static void SetWarningReporter(WarningReporter reporter);

    // The text at Section/KeyPath: the default when the file, the section or an element of
    // the path is missing; an empty text when the element is empty or holds elements.
    QString ReadValue(const QString& section, const QString& keyPath,
                      const QString& defaultValue = QString()) const;
    // In the section "Messages", trimmed.
    QString GetMessage(const QString& keyPath, const QString& defaultValue) const;
    // In the section of the window's or frame's class, trimmed.
    QString GetText(const QObject* owner, const QString& keyPath,
                    const QString& defaultValue) const;
    QString GetText(const QString& section, const QString& keyPath,
                    const QString& defaultValue) const;
    // The text filled with the arguments. An empty text gives the default unfilled; a text
    // that does not fit the arguments gives the default filled with them.
    QString GetMessageFmt(const QString& keyPath, const QString& defaultValue,
                          const QVariantList& arguments) const;
    // The same in the class section, not trimmed.
    QString GetTextFmt(const QObject* owner, const QString& keyPath, const QString& defaultValue,
                       const QVariantList& arguments) const;
    QString GetTextFmt(const QString& section, const QString& keyPath, const QString& defaultValue,
                       const QVariantList& arguments) const;
    QString GetFormCaption(const QObject* form, const QString& defaultValue) const;

    // Fills the list from the element's children, or from the default list literal
    // ("{'a','b'}") when the element is missing; returns the count.
    int GetList(const QString& section, const QString& keyPath, QStringList& strings,
                const QString& defaultList) const;
    static QStringList ParseListLiteral(const QString& literal);
    // The element at Section/KeyPath, or a null element.
    QDomElement FindNode(const QString& section, const QString& keyPath) const;

    int GetColorList(QStringList& strings) const;
    QString GetColorModeName(int index) const;
    // The name of a link type from its row (defined beside the rows, core/settings/LinkTypes.cpp:
    // the rows read the link settings, which read texts from here).
    QString GetProtocolTypeName(int type) const;
    QString GetDefaultFontName() const;
    int GetDefaultFontSize() const;
    bool IsSimplifiedChinese() const;
    bool IsTraditionalChinese() const;

    // The section of a window's or frame's class: its class name.
    static QString ClassSection(const QObject* object);
    // The texts of an element's children, in order: each child element's text and each text
    // node's value (a list value of a language file).
    static QStringList ChildTexts(const QDomElement& element);

private:
    struct DefaultsOnly
    {};
    explicit TLanguageHandler(DefaultsOnly);

    void LoadLanguageList();
    QString ResolveAutomaticFile() const;
    QString FindFileForCode(const QString& code) const;
    void Load(const QString& fileName);
    void Deactivate();

    QDomElement FindNodeLocked(const QString& section, const QString& keyPath) const;

    QPointer<QObject> mOwner;
    // Lookups run on workers too (content builds name fields in their errors) while the UI
    // thread may switch the language: the document is read and replaced under this lock.
    mutable QMutex mLock;
    QDomDocument mDocument;
    // The elements found by section and key path (null where there is none), for the
    // document loaded.
    mutable QHash<QString, QDomElement> mFound;
    bool mActive = false;
    int mSystemLanguageId = 0;
    QStringList mLanguageNames;
    QStringList mLanguageFiles;
    int mCurrentIndex = -1;
    QString mCurrentFile;
    bool mChanged = false;
};
