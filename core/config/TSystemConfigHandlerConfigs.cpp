// The configuration handler's part for config/configs.xml: the scan-set list with the scan
// tool's pairs in Pelvar/, the last project file and the colony client.
#include "core/config/TSystemConfigHandler.h"

#include "core/config/InstallFolders.h"
#include "core/config/TXmlHandler.h"
#include "core/helpers/DorvessaHelper.h"
#include "core/language/TLanguageHandler.h"
#include "core/log/TLogHandler.h"
#include "core/security/PasswordProtection.h"
#include "core/Exception.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QTimer>
#include <QtEndian>

#include <algorithm>

namespace {

// The handler Instance returns. UnregisterInstance clears it only when that same handler asks, so
// a handler registered later is not dropped when an earlier one unregisters.
TSystemConfigHandler* gInstance = nullptr;

// Where the scan tool's numbering of a pair goes: a 16-bit little-endian number at these
// offsets of the .SEF and .SCF files.
constexpr qint64 kSefIndexOffset = 540;
constexpr qint64 kScfIndexOffset = 76;

// Element names in configs.xml. The ConfigsInfo root holds ScanSetInfos (one ScanSetInfo per set),
// SystemParams with LastProjectFileName, and ColonyClientInfo.
const QString kRoot = QStringLiteral("ConfigsInfo");
const QString kScanSetInfos = QStringLiteral("ScanSetInfos");
const QString kScanSetInfo = QStringLiteral("ScanSetInfo");
const QString kSystemParams = QStringLiteral("SystemParams");
const QString kLastProjectFileName = QStringLiteral("LastProjectFileName");
const QString kColonyClientInfo = QStringLiteral("ColonyClientInfo");

QString ConfigsFileName()
{
    return InstallFolders::ConfigPath() + QStringLiteral("configs.xml");
}

void LogConfig(const QString& text)
{
    TLogHandler::Log(QStringLiteral("Configuration: ") + text);
}

// Reads one set's children by name. Index -1 marks a set taken from configs.xml; the scan tool's
// sets get their number from 0 up, and LoadPelvarSets tells the two kinds apart by it.
TScanSetInfo ReadScanSet(const QDomElement& element)
{
    TScanSetInfo set;
    set.Name = TXmlHandler::ReadText(element, QStringLiteral("Name"));
    set.ScanType = TXmlHandler::ReadInt(element, QStringLiteral("ScanType"));
    set.RowCount = TXmlHandler::ReadInt(element, QStringLiteral("RowCount"));
    set.WindingDigit = TXmlHandler::ReadInt(element, QStringLiteral("WindingDigit"));
    set.BitControl = TXmlHandler::ReadInt(element, QStringLiteral("BitControl"));
    set.DecodedMode = TXmlHandler::ReadInt(element, QStringLiteral("DecodedMode"));
    set.ColorCount = TXmlHandler::ReadInt(element, QStringLiteral("ColorCount"));
    set.DefaultTemplate = TXmlHandler::ReadBool(element, QStringLiteral("DefaultTemplate"));
    set.Index = -1;
    return set;
}

// The eight children of a set, in the order the file holds them. An element that lacks some
// gets them, so the file keeps every value the list holds; other children stay.
void WriteScanSet(QDomDocument& document, QDomElement& element, const TScanSetInfo& set)
{
    auto text = [&](const QString& name, const QString& value) {
        TXmlHandler::SetChildString(document, element, name, value);
    };
    text(QStringLiteral("Name"), set.Name);
    text(QStringLiteral("ScanType"), QString::number(set.ScanType));
    text(QStringLiteral("RowCount"), QString::number(set.RowCount));
    text(QStringLiteral("WindingDigit"), QString::number(set.WindingDigit));
    text(QStringLiteral("BitControl"), QString::number(set.BitControl));
    text(QStringLiteral("DecodedMode"), QString::number(set.DecodedMode));
    text(QStringLiteral("ColorCount"), QString::number(set.ColorCount));
    text(QStringLiteral("DefaultTemplate"), TXmlHandler::BoolToText(set.DefaultTemplate));
}

QDomElement FindScanSetElement(const QDomElement& scanSetInfos, const QString& name)
{
    // Walks the ScanSetInfo children in file order and returns the first whose Name matches
    // exactly, case included. With duplicate names only the first is ever found, and a null
    // element means no match.
    for (QDomElement e = scanSetInfos.firstChildElement(kScanSetInfo); !e.isNull();
         e = e.nextSiblingElement(kScanSetInfo)) {
        if (TXmlHandler::ReadText(e, QStringLiteral("Name")) == name)
            return e;
    }
    return QDomElement();
}

// Loads configs.xml for a change. A missing file starts a new document; a file that exists
// but cannot be read or parsed is left alone (false), so a change never wipes what it holds.
bool LoadForChange(QDomDocument& document)
{
    QString error;
    if (!TXmlHandler::LoadForChange(ConfigsFileName(), kRoot, document, &error)) {
        LogConfig(QStringLiteral("not changed, it cannot be read: ") + error);
        return false;
    }
    return true;
}

bool SaveConfigs(const QDomDocument& document)
{
    QString error;
    if (!TXmlHandler::SaveFile(ConfigsFileName(), document, &error)) {
        LogConfig(QStringLiteral("cannot be written: ") + error);
        return false;
    }
    return true;
}

// Writes the pair's number at its offset; false, file untouched, when the file is too short
// for it or cannot be opened for writing.
bool WriteIndex(const QString& fileName, qint64 offset, int index, QString& problem)
{
    // ReadWrite opens the file without truncating it, so only the two bytes at the offset change.
    QFile file(fileName);
    if (!file.open(QIODevice::ReadWrite)) {
        problem =
            QStringLiteral("%1 cannot be opened for writing: %2").arg(fileName, file.errorString());
        return false;
    }
    // Two bytes are needed from the offset on: a .SCF must hold at least 78 bytes and a .SEF at
    // least 542.
    if (file.size() < offset + 2) {
        problem = QStringLiteral("%1 holds %2 bytes, too short for the number at offset %3")
                      .arg(fileName)
                      .arg(file.size())
                      .arg(offset);
        return false;
    }
    uchar bytes[2];
    // Only the low 16 bits of the index are stored, low byte first: index 3 becomes the bytes 03
    // 00.
    qToLittleEndian<quint16>(static_cast<quint16>(index), bytes);
    if (!file.seek(offset) || file.write(reinterpret_cast<const char*>(bytes), 2) != 2) {
        problem = QStringLiteral("%1: %2").arg(fileName, file.errorString());
        return false;
    }
    return true;
}

// The pair's numbers can only go in when both files are long enough and writable; checked
// before either is written, so a skipped pair keeps both files as they were.
bool PairIsWritable(const QString& sef, const QString& scf, QString& problem)
{
    // Looks at both files through QFileInfo without opening either. A file that does not exist
    // reports size 0, so it fails the length check.
    const struct
    {
        const QString& name;
        qint64 offset;
    } files[] = {{sef, kSefIndexOffset}, {scf, kScfIndexOffset}};
    for (const auto& f : files) {
        const QFileInfo info(f.name);
        if (info.size() < f.offset + 2) {
            problem = QStringLiteral("%1 holds %2 bytes, too short for the number at offset %3")
                          .arg(f.name)
                          .arg(info.size())
                          .arg(f.offset);
            return false;
        }
        if (!info.isWritable()) {
            problem = QStringLiteral("%1 cannot be written").arg(f.name);
            return false;
        }
    }
    return true;
}

// Orders names case-insensitively and breaks ties with a case-sensitive comparison, so names
// differing only in case still get a fixed order: "b.SEF" sorts before "C.SEF", and "A.SEF" before
// "a.SEF".
bool NameLess(const QString& a, const QString& b)
{
    const int c = a.compare(b, Qt::CaseInsensitive);
    return c != 0 ? c < 0 : a < b;
}

} // namespace

TSystemConfigHandler* TSystemConfigHandler::Instance()
{
    return gInstance;
}

void TSystemConfigHandler::RegisterInstance(TSystemConfigHandler* handler)
{
    gInstance = handler;
}

void TSystemConfigHandler::UnregisterInstance(TSystemConfigHandler* handler)
{
    if (gInstance == handler)
        gInstance = nullptr;
}

// The built-in set that LoadScanSets adds through AddDefaultScanSet when configs.xml holds no set.
TScanSetInfo TSystemConfigHandler::DefaultScanSet()
{
    return TScanSetInfo::CreateFull(QStringLiteral("ScanSetName1"), 4, true, 1, 0, 0x8000, 8, 16);
}

// Returns true in every case; folders that could not be made are only logged. The Pelvar/ watcher
// is set up last, after the scan sets are in the list.
bool TSystemConfigHandler::LoadConfigs()
{
    if (!InstallFolders::CreateFolders())
        LogConfig(QStringLiteral("the folders Project/ and bin/ could not all be made"));
    LoadScanSets();
    LoadGprsColonySettings(DorvessaHelper::GetGprsColonySettings());
    LoadGprsFilters();
    LoadColonyClientInfo();
    LoadColonyCardNames();
    WatchPelvarFolder();
    return true;
}

void TSystemConfigHandler::LoadScanSets()
{
    // While set, SaveScanSetInfo does not emit ScanSetAdded, so adding the default set during a
    // load sends no signal.
    mLoadingScanSets = true;
    mScanSets.clear();
    mPelvarFiles.clear();
    mPelvarFirstIndex = 0;
    QDomDocument document;
    QString error;
    const QString fileName = ConfigsFileName();
    // A missing file fails silently; only a file that exists but cannot be read is logged. Every
    // child element of ScanSetInfos is read as a set, whatever its tag.
    if (TXmlHandler::LoadFile(fileName, document, &error)) {
        const QDomElement sets = TXmlHandler::Child(document.documentElement(), kScanSetInfos);
        for (QDomElement e = sets.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
            mScanSets.append(ReadScanSet(e));
    } else if (QFileInfo::exists(fileName)) {
        LogConfig(error);
    }
    // Set before the default set is added, so AddDefaultScanSet and SaveScanSetInfo count every
    // set read so far as coming from configs.xml.
    mPelvarFirstIndex = static_cast<int>(mScanSets.size());
    // A file without sets, or no file at all, stands for one holding the built-in set.
    if (mScanSets.isEmpty())
        AddDefaultScanSet();
    mLoadingScanSets = false;
    // Appends the scan tool's sets after the ones from configs.xml.
    LoadPelvarSets();
}

void TSystemConfigHandler::LoadPelvarSets()
{
    // The scan tool's sets always sit at the end of the list. Removing trailing sets whose Index
    // is not -1 drops those from the previous scan and keeps the sets marked as coming from
    // configs.xml.
    while (!mScanSets.isEmpty() && mScanSets.last().Index != -1)
        mScanSets.removeLast();
    mPelvarFiles.clear();
    mPelvarFirstIndex = static_cast<int>(mScanSets.size());

    const QDir folder(InstallFolders::PelvarPath());
    // Hidden and system files are listed too. The entries are bare names, joined to the folder
    // below.
    QStringList files = folder.entryList(QDir::Files | QDir::Hidden | QDir::System);
    // Directory listings come in no fixed order; the numbers go to the card and into stored
    // screens, so they follow the names.
    std::sort(files.begin(), files.end(), NameLess);
    // Finds the .SCF for a base name: an exact-case match first, otherwise the first
    // case-insensitive match in sorted order. An empty result makes the loop skip that .SEF.
    auto companion = [&](const QString& base) {
        const QString exact = base + QStringLiteral(".SCF");
        if (files.contains(exact))
            return exact;
        for (const QString& f : files) {
            if (f.compare(exact, Qt::CaseInsensitive) == 0)
                return f;
        }
        return QString();
    };

    // The counter advances only for pairs taken, so numbers run without gaps. With pairs A, B and
    // C where B's .SCF is too short, A gets 0 and C gets 1.
    int counter = 0;
    for (const QString& f : files) {
        // The length check skips a file named only ".SEF", which would give an empty base name.
        if (f.size() <= 4 || !f.endsWith(QLatin1String(".SEF"), Qt::CaseInsensitive))
            continue;
        // The set's name keeps the case of the .SEF file name.
        const QString name = f.left(f.size() - 4);
        const QString scfName = companion(name);
        if (scfName.isEmpty())
            continue;
        const QString sef = folder.filePath(f);
        const QString scf = folder.filePath(scfName);
        QString problem;
        // Both files are checked before either is written. A pair that fails is logged and left
        // out of the list, and it uses no number.
        if (!PairIsWritable(sef, scf, problem) ||
            !WriteIndex(sef, kSefIndexOffset, counter, problem) ||
            !WriteIndex(scf, kScfIndexOffset, counter, problem)) {
            LogConfig(QStringLiteral("scan set %1 left out: %2").arg(name, problem));
            continue;
        }
        TScanSetInfo set = TScanSetInfo::Create(name);
        // The set's Index is the same number just written into both of its files.
        set.Index = counter++;
        mScanSets.append(set);
        mPelvarFiles.append({sef, scf});
    }
    // Emitted on every scan, both the one from LoadScanSets and each reload the timer starts.
    emit ScanSetsReloaded();
}

bool TSystemConfigHandler::SaveScanSetInfo(const TScanSetInfo& set, int index, int action)
{
    const int ownCount = OwnScanSetCount();
    // Replace and Delete need an index below OwnScanSetCount, that is, a set from configs.xml.
    // Delete refuses when the passed set has DefaultTemplate set, and any other action value is
    // refused.
    if ((action == ssaReplace || action == ssaDelete) && (index < 0 || index >= ownCount))
        return false;
    if (action == ssaDelete && set.DefaultTemplate)
        return false;
    if (action != ssaAppend && action != ssaReplace && action != ssaDelete)
        return false;

    QDomDocument document;
    if (!LoadForChange(document))
        return false;
    // Writes the list's sets into a file that lacks ScanSetInfos before the change is applied to
    // it.
    QDomElement sets = CompleteConfigs(document);

    bool changed = false;
    switch (action) {
    case ssaAppend: {
        QDomElement e = document.createElement(kScanSetInfo);
        WriteScanSet(document, e, set);
        sets.appendChild(e);
        changed = true;
        break;
    }
    case ssaReplace: {
        // Replace finds the element by the name the list holds at index, so set may carry a new
        // name. Delete instead finds it by set.Name but removes the list entry at index.
        QDomElement e = FindScanSetElement(sets, mScanSets.at(index).Name);
        if (!e.isNull()) {
            WriteScanSet(document, e, set);
            changed = true;
        }
        break;
    }
    case ssaDelete: {
        QDomElement e = FindScanSetElement(sets, set.Name);
        if (!e.isNull()) {
            sets.removeChild(e);
            changed = true;
        }
        break;
    }
    }
    // When no element matched or the save failed, the list is left as it was.
    if (!changed || !SaveConfigs(document))
        return false;

    switch (action) {
    case ssaAppend: {
        // The new set stands before the scan tool's sets, as a reload would place it.
        TScanSetInfo added = set;
        // Index -1 marks the set as coming from configs.xml, so LoadPelvarSets keeps it.
        added.Index = -1;
        mScanSets.insert(ownCount, added);
        // With 2 sets from configs.xml and 3 from the scan tool, ownCount is 2. The new set goes
        // to position 2, and the scan tool's first set moves from 2 to 3.
        if (mPelvarFirstIndex >= 0)
            ++mPelvarFirstIndex;
        if (!mLoadingScanSets)
            emit ScanSetAdded(ownCount);
        break;
    }
    case ssaReplace: {
        TScanSetInfo replaced = set;
        replaced.Index = -1;
        mScanSets[index] = replaced;
        break;
    }
    case ssaDelete:
        // Emitted before the removal, so receivers can still read the set at index.
        emit ScanSetDeleted(index);
        mScanSets.removeAt(index);
        if (mPelvarFirstIndex > 0)
            --mPelvarFirstIndex;
        break;
    }
    return true;
}

int TSystemConfigHandler::OwnScanSetCount() const
{
    // A negative first index counts every set in the list as coming from configs.xml.
    return mPelvarFirstIndex < 0 ? static_cast<int>(mScanSets.size()) : mPelvarFirstIndex;
}

QDomElement TSystemConfigHandler::CompleteConfigs(QDomDocument& document) const
{
    QDomElement root = document.documentElement();
    // Returns the ScanSetInfos element, creating it as the root's first child when it is absent.
    // Only the sets before OwnScanSetCount are written into it.
    QDomElement sets = TXmlHandler::Child(root, kScanSetInfos);
    if (sets.isNull()) {
        // A file without its sets stands for the sets in the list: write them.
        sets = document.createElement(kScanSetInfos);
        root.insertBefore(sets, root.firstChild());
        for (int i = 0; i < OwnScanSetCount(); ++i) {
            QDomElement e = document.createElement(kScanSetInfo);
            WriteScanSet(document, e, mScanSets.at(i));
            sets.appendChild(e);
        }
    }
    return sets;
}

bool TSystemConfigHandler::AddDefaultScanSet()
{
    // Returns true only when the set reached configs.xml. Otherwise the set is inserted into the
    // list once, unless a set of that name is already among those from configs.xml, and false is
    // returned.
    if (SaveScanSetInfo(DefaultScanSet(), -1, ssaAppend))
        return true;
    // The file could not take the set; the list still holds it, as a file holding only the
    // built-in set would give.
    const int ownCount = OwnScanSetCount();
    for (int i = 0; i < ownCount; ++i) {
        if (mScanSets.at(i).Name == DefaultScanSet().Name)
            return false;
    }
    mScanSets.insert(ownCount, DefaultScanSet());
    if (mPelvarFirstIndex >= 0)
        ++mPelvarFirstIndex;
    return false;
}

QString TSystemConfigHandler::GetScanSetSefFileName(int index) const
{
    // Out-of-range indexes give an empty string.
    if (index < 0 || index >= mScanSets.size())
        return QString();
    // The scan tool's sets return the paths found on disk, which keep the files' own case; other
    // sets get a path built from their name in Pelvar/. With a first index of 2, index 3 gives
    // pelvar 1, the second pair.
    const int pelvar = index - mPelvarFirstIndex;
    if (mPelvarFirstIndex >= 0 && pelvar >= 0 && pelvar < mPelvarFiles.size())
        return mPelvarFiles.at(pelvar).first;
    return InstallFolders::PelvarPath() + mScanSets.at(index).Name + QStringLiteral(".SEF");
}

QString TSystemConfigHandler::GetScanSetScfFileName(int index) const
{
    if (index < 0 || index >= mScanSets.size())
        return QString();
    // Same lookup as GetScanSetSefFileName, taking the .SCF of the pair.
    const int pelvar = index - mPelvarFirstIndex;
    if (mPelvarFirstIndex >= 0 && pelvar >= 0 && pelvar < mPelvarFiles.size())
        return mPelvarFiles.at(pelvar).second;
    return InstallFolders::PelvarPath() + mScanSets.at(index).Name + QStringLiteral(".SCF");
}

QString TSystemConfigHandler::GetScanSetDisplayName(const TScanSetInfo& set) const
{
    // The text is looked up under "Comm." followed by the set's name, with the name itself as the
    // second argument.
    return TLanguageHandler::Current().GetMessage(QStringLiteral("Comm.") + set.Name, set.Name);
}

void TSystemConfigHandler::GetScanSetNames(QStringList& names) const
{
    // Appends in list order without clearing names first, so entry i lines up with index i only
    // when names starts empty.
    for (const TScanSetInfo& set : mScanSets)
        names.append(GetScanSetDisplayName(set));
}

// relative is set to true only when the result was built under ProjectPath. "sub\a.prj" becomes
// ProjectPath + "sub/a.prj" with relative true, while "C:\x\a.prj" is returned as written.
QString TSystemConfigHandler::RecordedLastProjectFileName(bool* relative)
{
    if (relative)
        *relative = false;
    QDomDocument document;
    if (!TXmlHandler::LoadFile(ConfigsFileName(), document))
        return QString();
    const QDomElement params = TXmlHandler::Child(document.documentElement(), kSystemParams);
    QString name = TXmlHandler::ReadText(params, kLastProjectFileName).trimmed();
    if (name.isEmpty())
        return QString();
    // Names written on Windows use backslashes; a drive or a leading slash makes it absolute.
    if (name.contains(QLatin1String(":\\")) || name.contains(QLatin1String(":/")))
        return name;
    name = QDir::fromNativeSeparators(name).replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (QDir::isAbsolutePath(name))
        return name;
    if (relative)
        *relative = true;
    return InstallFolders::ProjectPath() + name;
}

QString TSystemConfigHandler::LoadLastProjectFileName()
{
    bool relative = false;
    const QString name = RecordedLastProjectFileName(&relative);
    // Absolute names are returned even when the file is missing; a relative name is returned only
    // if its file exists.
    return !relative || QFileInfo::exists(name) ? name : QString();
}

void TSystemConfigHandler::SaveLastProjectFileName(const QString& fileName)
{
    QString name = QDir::fromNativeSeparators(fileName);
    const QString project = InstallFolders::ProjectPath();
    // The project folder prefix is stripped case-insensitively, so a file inside it is stored
    // relative: with ProjectPath "/opt/app/Project/", "/opt/app/Project/a/b.prj" is stored as
    // "a/b.prj".
    if (name.startsWith(project, Qt::CaseInsensitive))
        name = name.mid(project.size());
    QDomDocument document;
    if (!LoadForChange(document))
        return;
    // A file lacking ScanSetInfos gets the list's sets written along with the name.
    CompleteConfigs(document);
    QDomElement root = document.documentElement();
    QDomElement params = TXmlHandler::EnsureChild(document, root, kSystemParams);
    TXmlHandler::SetChildString(document, params, kLastProjectFileName, name);
    // A failed save is only logged.
    SaveConfigs(document);
}

void TSystemConfigHandler::LoadColonyClientInfo()
{
    QDomDocument document;
    if (!TXmlHandler::LoadFile(ConfigsFileName(), document))
        return;
    // Without the file or the element, the colony client keeps its current values.
    const QDomElement client = TXmlHandler::Child(document.documentElement(), kColonyClientInfo);
    if (client.isNull())
        return;
    mColonyClient->Ip = TXmlHandler::ReadText(client, QStringLiteral("Ip"));
    mColonyClient->Port = TXmlHandler::ReadInt(client, QStringLiteral("Port"));
    const QDomElement password = TXmlHandler::Child(client, QStringLiteral("Password"));
    try {
        // When Reveal throws, the error is logged and the client's password stays as it was, while
        // Ip and Port are already updated.
        mColonyClient->Password = PasswordProtection::Reveal(password.text());
    } catch (const Exception& e) {
        LogConfig(QStringLiteral("the colony client's stored password cannot be read: ") +
                  e.Message());
    }
}

void TSystemConfigHandler::SaveColonyClientInfo()
{
    QDomDocument document;
    if (!LoadForChange(document))
        return;
    try {
        CompleteConfigs(document);
        QDomElement root = document.documentElement();
        QDomElement client = TXmlHandler::EnsureChild(document, root, kColonyClientInfo);
        TXmlHandler::SetChildString(document, client, QStringLiteral("Ip"), mColonyClient->Ip);
        TXmlHandler::SetChildInt(document, client, QStringLiteral("Port"), mColonyClient->Port);
        const QString& password = mColonyClient->Password;
        // An empty password is stored as empty text and never protected. An Exception from Protect
        // is caught below, and then nothing is saved.
        TXmlHandler::SetChildString(document, client, QStringLiteral("Password"),
                                    password.isEmpty() ? QString()
                                                       : PasswordProtection::Protect(password));
    } catch (const Exception& e) {
        LogConfig(QStringLiteral("colony client not saved: ") + e.Message());
        return;
    }
    SaveConfigs(document);
}

void TSystemConfigHandler::SetPelvarReloadDelay(int delayMs)
{
    // Negative delays become 0. The new delay applies to the timer if it exists, and otherwise it
    // is used when the timer is created.
    mPelvarReloadDelayMs = std::max(delayMs, 0);
    if (mPelvarReloadTimer)
        mPelvarReloadTimer->setInterval(mPelvarReloadDelayMs);
}

void TSystemConfigHandler::WatchPelvarFolder()
{
    // The watcher and timer are made once, both owned by the handler. Each change restarts the
    // single-shot timer, so a burst of changes leads to one LoadPelvarSets after the delay.
    if (!mPelvarWatcher) {
        mPelvarWatcher = new QFileSystemWatcher(this);
        mPelvarReloadTimer = new QTimer(this);
        mPelvarReloadTimer->setSingleShot(true);
        mPelvarReloadTimer->setInterval(mPelvarReloadDelayMs);
        connect(mPelvarReloadTimer, &QTimer::timeout, this, &TSystemConfigHandler::LoadPelvarSets);
        connect(mPelvarWatcher, &QFileSystemWatcher::directoryChanged, this,
                &TSystemConfigHandler::OnPelvarChanged);
    }
    // Drops the folders watched before, so a later call watches only the current Pelvar/ path.
    if (!mPelvarWatcher->directories().isEmpty())
        mPelvarWatcher->removePaths(mPelvarWatcher->directories());
    // Only Pelvar/ is watched: other folders of the installation (temp/, logs/) change all
    // the time, and a reload renumbers the scan tool's sets. The folder is made when missing,
    // so the tool's first save is seen too.
    QString pelvar = InstallFolders::PelvarPath();
    // PelvarPath ends with a separator, as the file names built from it show; chop removes it
    // before the folder is made and watched.
    pelvar.chop(1);
    if (!QDir().mkpath(pelvar)) {
        LogConfig(QStringLiteral("%1 cannot be made: the scan tool's changes are not followed")
                      .arg(pelvar));
        return;
    }
    mPelvarWatcher->addPath(pelvar);
}

void TSystemConfigHandler::OnPelvarChanged()
{
    // A folder that was removed is no longer watched: make it again and go on watching.
    if (mPelvarWatcher->directories().isEmpty())
        WatchPelvarFolder();
    // Restarting the timer moves the reload to the delay after the latest change.
    mPelvarReloadTimer->start();
}
