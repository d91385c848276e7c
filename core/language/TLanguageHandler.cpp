// Language files and lookups with defaults.
#include "core/language/TLanguageHandler.h"

#include "core/config/InstallFolders.h"
#include "core/config/TXmlHandler.h"
#include "core/language/SafeFormat.h"
#include "core/language/TIniFile.h"
#include "core/language/WindowsLanguageId.h"
#include "core/log/TLogHandler.h"
#include "platform/text/TextDecoder.h"

#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>

#include <algorithm>

namespace {

const QString kMessages = QStringLiteral("Messages");

// The desktop's title font, asked once: every new or loaded region asks for the default font,
// and each question to the font configuration costs a substitution pass.
struct TitleFont
{
    QString Family;
    int PointSize = 0;
};

const TitleFont& SystemTitleFont()
{
    // The static local is initialised once, thread-safely, on first use. Later calls return the
    // cached family and size without asking the font configuration again.
    static const TitleFont font = [] {
        const QFont system = QFontDatabase::systemFont(QFontDatabase::TitleFont);
        return TitleFont{system.family(), system.pointSize()};
    }();
    return font;
}

// A function the program installs and any thread may call, kept under its own lock.
template <typename Function> struct Hook
{
    QMutex Lock;
    Function Call;
};

// Function-local statics exist on first use, before any handler is made, whatever order the
// program's static objects are built in.
Hook<TLanguageHandler::WarningReporter>& Reporter()
{
    static Hook<TLanguageHandler::WarningReporter> hook;
    return hook;
}

Hook<TLanguageHandler::LookupObserver>& Observer()
{
    static Hook<TLanguageHandler::LookupObserver> hook;
    return hook;
}

// The program's handler slot: set by the first full constructor and cleared by that handler's
// destructor. While it is null, Current falls back to the defaults-only handler.
TLanguageHandler*& ProgramHandler()
{
    static TLanguageHandler* handler = nullptr;
    return handler;
}

QString LanguagesFolder()
{
    return InstallFolders::LanguagesPath();
}

QString LanguagesIni()
{
    // The file name is appended without a separator, so LanguagesPath must already end with one.
    return LanguagesFolder() + QStringLiteral("Languages.ini");
}

// The text of one list item: an element's text, a text node's value; other nodes give none.
bool ItemText(const QDomNode& node, QString& text)
{
    if (node.isElement()) {
        text = node.toElement().text();
        return true;
    }
    if (node.isText()) {
        text = node.nodeValue();
        return true;
    }
    return false;
}

bool DeclaresEncoding(const QByteArray& bytes)
{
    // Only the XML declaration counts: the bytes must start with "<?xml", and "encoding" must
    // appear before the first "?>". For example, "<?xml version="1.0"?>" gives false.
    const qsizetype end = bytes.indexOf("?>");
    return bytes.startsWith("<?xml") && end > 0 && bytes.left(end).contains("encoding");
}

} // namespace

// The order matters. The list is loaded before the saved index is checked against it, and entry
// 0's file is resolved before SetLanguageIndex so that index 0 loads it. A saved index of 5 with
// three entries falls back to 0.
TLanguageHandler::TLanguageHandler(int systemLanguageId, QObject* owner)
    : mOwner(owner), mSystemLanguageId(systemLanguageId)
{
    if (!ProgramHandler())
        ProgramHandler() = this;
    LoadLanguageList();
    int index = TIniFile(LanguagesIni())
                    .ReadInteger(QStringLiteral("Selected"), QStringLiteral("Index"), 0);
    if (index < 0 || index >= mLanguageFiles.size())
        index = 0;
    mLanguageFiles[0] = ResolveAutomaticFile();
    SetLanguageIndex(index);
}

// mCurrentIndex stays -1 and mActive stays false, so every lookup returns its default. This
// handler never takes the program's slot.
TLanguageHandler::TLanguageHandler(DefaultsOnly) : mSystemLanguageId(SystemLanguageId()) {}

TLanguageHandler::~TLanguageHandler()
{
    Deactivate();
    if (ProgramHandler() == this)
        ProgramHandler() = nullptr;
}

const TLanguageHandler& TLanguageHandler::Current()
{
    if (ProgramHandler())
        return *ProgramHandler();
    static const TLanguageHandler defaults{DefaultsOnly{}};
    return defaults;
}

QString TLanguageHandler::ClassSection(const QObject* object)
{
    // A window's section is its class name from Qt's meta-object. A null object gives an empty
    // section, which every lookup answers with its default.
    return object ? QString::fromLatin1(object->metaObject()->className()) : QString();
}

QStringList TLanguageHandler::ChildTexts(const QDomElement& element)
{
    QStringList texts;
    const QDomNodeList children = element.childNodes();
    for (int i = 0; i < children.size(); ++i) {
        QString text;
        if (ItemText(children.at(i), text))
            texts << text;
    }
    return texts;
}

TLanguageHandler* TLanguageHandler::Program()
{
    return ProgramHandler();
}

int TLanguageHandler::SystemLanguageId()
{
    return WindowsLanguageId::System();
}

// A "name=file" line of [Defines] becomes an entry only when its file exists in the Languages
// folder. Names and files stay index-aligned because files start with the empty automatic entry
// and the name "0" is prepended after the loop.
void TLanguageHandler::LoadLanguageList()
{
    mLanguageNames.clear();
    mLanguageFiles.clear();
    mLanguageFiles << QString(); // the automatic entry, resolved later
    const QString folder = LanguagesFolder();
    const TIniFile ini(LanguagesIni());
    for (const QString& line : ini.ReadSectionValues(QStringLiteral("Defines"))) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        const QString file = folder + line.mid(eq + 1).trimmed();
        if (!QFileInfo(file).isFile())
            continue;
        mLanguageFiles << file;
        mLanguageNames << line.left(eq).trimmed();
    }
    mLanguageNames.prepend(QStringLiteral("0"));
}

QString TLanguageHandler::FindFileForCode(const QString& code) const
{
    const QString prefix = code + QLatin1Char('.');
    // The loop starts at 1 to skip the automatic entry. The first file whose name begins with the
    // code and a dot wins, so "en" matches "en.xml" but not "en-US.xml".
    for (qsizetype i = 1; i < mLanguageFiles.size(); ++i) {
        if (QFileInfo(mLanguageFiles[i]).fileName().startsWith(prefix, Qt::CaseInsensitive))
            return mLanguageFiles[i];
    }
    return QString();
}

// The lookups run in order: the code mapped to the system id in LanguageCodes.ini (zh-CN when
// absent), then a reduced code, then "en", then the first listed file. With only de.xml listed,
// "de-AT" misses, is cut to "de" and finds de.xml. Any "zh-" code is reduced by the system id
// instead. With no files listed, the result is empty.
QString TLanguageHandler::ResolveAutomaticFile() const
{
    const TIniFile codes(LanguagesFolder() + QStringLiteral("LanguageCodes.ini"));
    QString code = codes.ReadString(QStringLiteral("Codes"), QString::number(mSystemLanguageId),
                                    QStringLiteral("zh-CN"));
    QString file = FindFileForCode(code);
    if (!file.isEmpty())
        return file;
    if (code.contains(QLatin1String("zh-")))
        code = IsSimplifiedChinese() ? QStringLiteral("zh-CN") : QStringLiteral("zh-Hant");
    else if (code.contains(QLatin1Char('-')))
        code = code.left(code.indexOf(QLatin1Char('-')));
    file = FindFileForCode(code);
    if (!file.isEmpty())
        return file;
    file = FindFileForCode(QStringLiteral("en"));
    if (!file.isEmpty())
        return file;
    return mLanguageFiles.size() > 1 ? mLanguageFiles[1] : QString();
}

void TLanguageHandler::SetLanguageIndex(int index)
{
    // mChanged is reset first, so an ignored call or a call with the same index reports no change.
    mChanged = false;
    if (index == mCurrentIndex || index < 0 || index >= mLanguageFiles.size())
        return;
    // Two entries can name the same file, as the automatic entry and its target do. Switching
    // between them keeps the loaded document and reports no change, but still saves the new index.
    const bool differs =
        mCurrentIndex < 0 || mLanguageFiles[mCurrentIndex] != mLanguageFiles[index];
    if (differs) {
        // The new file replaces the old one at once, so a lookup meanwhile gives one or the
        // other, never the default of neither.
        mCurrentFile = mLanguageFiles[index];
        if (!mCurrentFile.isEmpty() && QFileInfo(mCurrentFile).isFile())
            Load(mCurrentFile);
        else
            Deactivate();
    }
    mCurrentIndex = index;
    mChanged = differs;
    // The folder is never created: without it the choice is simply not kept.
    if (QFileInfo(LanguagesFolder()).isDir())
        TIniFile(LanguagesIni())
            .WriteInteger(QStringLiteral("Selected"), QStringLiteral("Index"), index);
}

// The document is parsed completely into a local before the lock is taken, so other threads'
// lookups wait only for the swap. The cache is cleared in the same locked step because its
// elements belong to the old document.
void TLanguageHandler::Load(const QString& fileName)
{
    QString error;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        error = file.errorString();
    } else {
        const QByteArray bytes = file.readAll();
        QDomDocument parsed;
        QString message;
        int line = 0;
        int column = 0;
        bool ok = false;
        // A file without an encoding declaration that is not UTF-8 was saved in the legacy
        // code page.
        // A file nested deeper than any language file is refused before it is built.
        if (!DeclaresEncoding(bytes) && !TextDecoder::IsValidUtf8(bytes)) {
            const QString text = TextDecoder::DecodeAuto(bytes);
            ok = TXmlHandler::CheckDepth(text, &error) &&
                 parsed.setContent(text, &message, &line, &column);
        } else {
            ok = TXmlHandler::CheckDepth(bytes, &error) &&
                 parsed.setContent(bytes, &message, &line, &column);
        }
        if (ok) {
            const QMutexLocker locker(&mLock);
            mDocument = parsed;
            mFound.clear();
            mActive = true;
            return;
        }
        if (error.isEmpty())
            error = QStringLiteral("%1 (line %2, column %3)").arg(message).arg(line).arg(column);
    }
    // On any failure the previous document is dropped too, so a broken file gives the defaults,
    // not the old language's texts.
    Deactivate();
    TLogHandler::Log(QStringLiteral("Language file %1: %2").arg(fileName, error));
    // The reporter is copied under its lock and called outside it. A reporter that shows a modal
    // box or installs another reporter therefore cannot block on that lock.
    WarningReporter reporter;
    {
        const QMutexLocker locker(&Reporter().Lock);
        reporter = Reporter().Call;
    }
    if (reporter)
        reporter(mOwner.data(), error, QFileInfo(fileName).fileName());
}

void TLanguageHandler::Deactivate()
{
    const QMutexLocker locker(&mLock);
    mActive = false;
    mDocument.clear();
    mFound.clear();
}

QString TLanguageHandler::GetLanguageCode() const
{
    return QFileInfo(mCurrentFile).completeBaseName();
}

QDomElement TLanguageHandler::FindNode(const QString& section, const QString& keyPath) const
{
    const QMutexLocker locker(&mLock);
    return FindNodeLocked(section, keyPath);
}

QDomElement TLanguageHandler::FindNodeLocked(const QString& section, const QString& keyPath) const
{
    if (!mActive || section.isEmpty() || keyPath.isEmpty())
        return QDomElement();
    // A section's elements are searched one by one, and an open asks for the same few texts
    // thousands of times (a default font for every clock): each path is searched once.
    const QString key = section + QChar(0x1F) + keyPath;
    const auto found = mFound.constFind(key);
    if (found != mFound.constEnd())
        return *found;
    // Only the first child element of each name is followed, so a duplicate later in the file is
    // never read.
    QDomElement element = mDocument.documentElement().firstChildElement(section);
    for (const QString& part : keyPath.split(QLatin1Char('.'))) {
        // An empty name would match any element.
        if (element.isNull() || part.isEmpty()) {
            element = QDomElement();
            break;
        }
        element = element.firstChildElement(part);
    }
    // Misses are cached as null elements, so a missing key costs one search per loaded document.
    mFound.insert(key, element);
    return element;
}

void TLanguageHandler::SetWarningReporter(WarningReporter reporter)
{
    const QMutexLocker locker(&Reporter().Lock);
    Reporter().Call = std::move(reporter);
}

void TLanguageHandler::SetLookupObserver(LookupObserver observer)
{
    const QMutexLocker locker(&Observer().Lock);
    Observer().Call = std::move(observer);
}

QString TLanguageHandler::ReadValue(const QString& section, const QString& keyPath,
                                    const QString& defaultValue) const
{
    {
        Hook<LookupObserver>& observer = Observer();
        const QMutexLocker observing(&observer.Lock);
        // The observer runs under its own lock before the document is checked. It therefore sees
        // every ReadValue call, including those that end in the default, and calls from several
        // threads reach it one at a time.
        if (observer.Call)
            observer.Call(section, keyPath, defaultValue);
    }
    const QMutexLocker locker(&mLock);
    // A document whose root has no children answers every lookup with its default.
    if (!mActive || !mDocument.documentElement().hasChildNodes())
        return defaultValue;
    const QDomElement element = FindNodeLocked(section, keyPath);
    if (element.isNull())
        return defaultValue;
    // Only an element holding exactly one text gives a text; an empty element or one with
    // elements inside gives an empty text, not the default.
    const QDomNodeList children = element.childNodes();
    // For example, <Caption>Open</Caption> gives "Open", while <Caption/> gives "", as does an
    // element holding a comment beside its text.
    if (children.size() == 1 && children.at(0).isText())
        return children.at(0).nodeValue();
    return QString();
}

QString TLanguageHandler::GetMessage(const QString& keyPath, const QString& defaultValue) const
{
    return ReadValue(kMessages, keyPath, defaultValue).trimmed();
}

QString TLanguageHandler::GetText(const QObject* owner, const QString& keyPath,
                                  const QString& defaultValue) const
{
    return GetText(ClassSection(owner), keyPath, defaultValue);
}

QString TLanguageHandler::GetText(const QString& section, const QString& keyPath,
                                  const QString& defaultValue) const
{
    return ReadValue(section, keyPath, defaultValue).trimmed();
}

QString TLanguageHandler::GetMessageFmt(const QString& keyPath, const QString& defaultValue,
                                        const QVariantList& arguments) const
{
    // An empty text, from a missing key with an empty default or from an empty element, returns
    // the default unfilled.
    const QString text = GetMessage(keyPath, defaultValue);
    if (text.isEmpty())
        return defaultValue;
    return SafeFormat::Format(text, defaultValue, arguments);
}

QString TLanguageHandler::GetTextFmt(const QObject* owner, const QString& keyPath,
                                     const QString& defaultValue,
                                     const QVariantList& arguments) const
{
    return GetTextFmt(ClassSection(owner), keyPath, defaultValue, arguments);
}

QString TLanguageHandler::GetTextFmt(const QString& section, const QString& keyPath,
                                     const QString& defaultValue,
                                     const QVariantList& arguments) const
{
    // Unlike GetMessageFmt, the text is not trimmed here, so spaces around the translated text
    // reach the result.
    const QString text = ReadValue(section, keyPath, defaultValue);
    if (text.isEmpty())
        return defaultValue;
    return SafeFormat::Format(text, defaultValue, arguments);
}

QString TLanguageHandler::GetFormCaption(const QObject* form, const QString& defaultValue) const
{
    // The key is always "Caption" in the form's class section, and the result is not trimmed.
    return ReadValue(ClassSection(form), QStringLiteral("Caption"), defaultValue);
}

int TLanguageHandler::GetList(const QString& section, const QString& keyPath, QStringList& strings,
                              const QString& defaultList) const
{
    strings.clear();
    // The lookup goes through FindNode rather than ReadValue, so the lookup observer never sees
    // list lookups.
    const QDomElement element = FindNode(section, keyPath);
    if (!element.isNull())
        strings = ChildTexts(element);
    else
        strings = ParseListLiteral(defaultList);
    return static_cast<int>(strings.size());
}

QStringList TLanguageHandler::ParseListLiteral(const QString& literal)
{
    QStringList items;
    // Once both braces appear, the first and last characters are dropped. Each comma-separated
    // item then loses one leading and one trailing quote, and empty items are skipped, so
    // "{'a','','b'}" gives a and b.
    if (!literal.contains(QLatin1Char('{')) || !literal.contains(QLatin1Char('}')) ||
        literal.size() < 2)
        return items;
    const QString inner = literal.mid(1, literal.size() - 2);
    for (QString item : inner.split(QLatin1Char(','))) {
        if (item.startsWith(QLatin1Char('\'')))
            item.remove(0, 1);
        if (item.endsWith(QLatin1Char('\'')))
            item.chop(1);
        if (!item.isEmpty())
            items << item;
    }
    return items;
}

int TLanguageHandler::GetColorList(QStringList& strings) const
{
    return GetList(kMessages, QStringLiteral("Comm.ColorList"), strings,
                   QString::fromUtf8("{'单基色','双基色','全彩色'}"));
}

QString TLanguageHandler::GetColorModeName(int index) const
{
    QStringList names;
    GetColorList(names);
    // An index outside the list, negative included, gives an empty name.
    return index >= 0 && index < names.size() ? names[index] : QString();
}

QString TLanguageHandler::GetDefaultFontName() const
{
    const QString name = ReadValue(kMessages, QStringLiteral("Comm.DefaultFontName")).trimmed();
    if (!name.isEmpty())
        return name;
    if (IsSimplifiedChinese() || IsTraditionalChinese())
        return QString::fromUtf8("宋体");
    return SystemTitleFont().Family;
}

int TLanguageHandler::GetDefaultFontSize() const
{
    const QString size = ReadValue(kMessages, QStringLiteral("Comm.DefaultFontSize")).trimmed();
    if (!size.isEmpty()) {
        bool ok = false;
        const int value = size.toInt(&ok);
        // A size that is present but not numeric gives 11, without consulting the system font.
        return ok ? value : 11;
    }
    if (IsSimplifiedChinese() || IsTraditionalChinese())
        return 11;
    const int points = SystemTitleFont().PointSize;
    // QFont::pointSize is -1 for a font sized in pixels; that case and zero fall back to 11.
    return points > 0 ? points : 11;
}

bool TLanguageHandler::IsSimplifiedChinese() const
{
    // Only the system language id decides here, never the loaded language file.
    return mSystemLanguageId == 4 || mSystemLanguageId == 2052;
}

bool TLanguageHandler::IsTraditionalChinese() const
{
    switch (mSystemLanguageId) {
    case 1028:
    case 3076:
    case 4100:
    case 5124:
    case 31748:
        return true;
    default:
        return false;
    }
}
