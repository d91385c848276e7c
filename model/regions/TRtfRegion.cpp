// The picture region's entries and the names of their files.
#include "model/regions/TRtfRegion.h"

#include "core/config/InstallFolders.h"
#include "model/regions/TPictureRegionInfo.h"
#include "model/resources/ResourceHelper.h"
#include "render/office/TOfficeHandler.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <system_error>
#include <vector>

namespace {

constexpr int kContinuousUpMode = 5;

// Symbolic links followed in one path before it is taken for a circle of links.
constexpr int kMaxLinks = 40;

// The path the file system reaches, walked part by part as it walks it: every symbolic link
// followed where it stands (so "link/.." is the folder above the link's target, and a last
// link is followed also where it points at nothing yet); parts that do not exist are kept as
// written. Empty when the links go round in a circle or cannot be read.
QString Resolved(const QString& path)
{
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path whole = fs::absolute(QFile(path).filesystemFileName(), error);
    if (error)
        return QString();
    const auto pushReversed = [](std::vector<fs::path>& parts, const fs::path& relative) {
        const std::vector<fs::path> forward(relative.begin(), relative.end());
        parts.insert(parts.end(), forward.rbegin(), forward.rend());
    };
    std::vector<fs::path> parts; // still to walk, the next one last
    pushReversed(parts, whole.relative_path());
    fs::path reached = whole.root_path(); // holds no link
    int links = 0;
    while (!parts.empty()) {
        const fs::path part = parts.back();
        parts.pop_back();
        if (part.empty() || part == ".")
            continue;
        if (part == "..") {
            reached = reached.parent_path();
            continue;
        }
        const fs::path next = reached / part;
        if (!fs::is_symlink(fs::symlink_status(next, error))) {
            reached = next;
            continue;
        }
        if (++links > kMaxLinks)
            return QString();
        const fs::path target = fs::read_symlink(next, error);
        if (error)
            return QString();
        if (target.is_absolute())
            reached = target.root_path();
        pushReversed(parts, target.relative_path());
    }
    return QFileInfo(reached).filePath();
}

} // namespace

namespace ProjectPaths {

QString StoredName(const QString& fullName)
{
    // Names differ by case only where the file system tells them apart.
#if defined(Q_OS_WIN) || defined(Q_OS_DARWIN)
    constexpr Qt::CaseSensitivity kFileNameCase = Qt::CaseInsensitive;
#else
    constexpr Qt::CaseSensitivity kFileNameCase = Qt::CaseSensitive;
#endif
    const QString project = InstallFolders::ProjectPath();
    if (fullName.startsWith(project, kFileNameCase))
        return fullName.mid(project.size());
    return fullName;
}

QString FullName(const QString& storedName)
{
    if (storedName.contains(QStringLiteral(":\\")) || QDir::isAbsolutePath(storedName))
        return storedName;
    return InstallFolders::ProjectPath() + storedName;
}

bool IsInsideProject(const QString& path)
{
    // The system ends a path at a NUL, so what lies past one is never what the walk below sees.
    if (path.isEmpty() || path.contains(QChar(0)) || path.contains(QStringLiteral(":\\")))
        return false;
    // Compared where the links lead: a link inside the folder to a file outside it would let a
    // write or a delete reach that file.
    const QString folder = Resolved(InstallFolders::ProjectPath());
    const QString target = Resolved(path);
    return !folder.isEmpty() && !target.isEmpty() && target.startsWith(folder + QLatin1Char('/'));
}

} // namespace ProjectPaths

TRtfRegion::TRtfRegion(TPictureRegionInfo* owner, std::uint8_t rtfType)
    : mOwner(owner), mRtfType(std::uint8_t(rtfType & 0x7F))
{
    if (IsRichTextType(mRtfType))
        mRtfInfo = std::make_unique<TRtfInfo>();
    if (mRtfType == rtfWord || mRtfType == rtfExcel)
        mOfficeHandler = std::make_unique<TOfficeHandler>();
}

TRtfRegion::~TRtfRegion() = default;

std::unique_ptr<TRtfRegion> TRtfRegion::Create(TPictureRegionInfo* owner, int typeCode)
{
    const int type = typeCode & 0x7F;
    switch (type) {
    case rtfRtf:
    case rtfPicture:
    case rtfGif:
    case rtfSystem:
    case rtfWord:
    case rtfExcel:
    case rtfGrid:
        return std::make_unique<TRtfRegion>(owner, std::uint8_t(type));
    default:
        return nullptr;
    }
}

bool TRtfRegion::IsRichTextType(int rtfType)
{
    return rtfType == rtfRtf || rtfType == rtfWord || rtfType == rtfExcel;
}

void TRtfRegion::SetModeIndex(int mode)
{
    if (mode == mModeIndex)
        return;
    mModeIndex = mode;
    if (mode == kContinuousUpMode && mContinuousTop)
        ContinuousUpAdjust();
}

int TRtfRegion::GetDelay() const
{
    return mModeIndex == kContinuousUpMode && mContinuousTop ? 0 : mDelay;
}

void TRtfRegion::SetContinuousTop(bool value)
{
    if (value == mContinuousTop)
        return;
    mContinuousTop = value;
    if (mModeIndex == kContinuousUpMode && value)
        ContinuousUpAdjust();
    DoChange();
}

int TRtfRegion::GetEffectCode() const
{
    if (mModeIndex == kContinuousUpMode && mContinuousTop)
        return TRegionDisplayInfo::kContinuousUpCode;
    return mModeIndex;
}

void TRtfRegion::SetDisplayModeIndex(int value)
{
    if (value == mModeIndex)
        return;
    SetModeIndex(value);
    DoChange();
}

void TRtfRegion::SetDisplaySpeed(int value)
{
    if (value == mSpeed)
        return;
    mSpeed = value;
    DoChange();
}

void TRtfRegion::SetDisplayDelay(int value)
{
    if (value == mDelay)
        return;
    mDelay = value;
    DoChange();
}

void TRtfRegion::SetFileName(const QString& name)
{
    mFileName = name;
    if (mRtfType == rtfSystem) {
        mCategory = ResourceHelper::GetCategoryFromName(name);
        mPictureIndex = ResourceHelper::GetIndexFromName(name);
    }
}

QString TRtfRegion::GetFullFileName() const
{
    return ProjectPaths::FullName(mFileName);
}

bool TRtfRegion::IsAnimated() const
{
    return mRtfType == rtfGif ||
           (mRtfType == rtfSystem && ResourceHelper::IsGifCategory(mCategory));
}

void TRtfRegion::DeleteOwnedFiles() const
{
    if (!mOwned)
        return;
    const QString full = GetFullFileName();
    QStringList files{full, full + QStringLiteral(".rvf")};
    if (mRtfType == rtfGrid)
        files.append(full + QStringLiteral(".bmp"));
    for (const QString& file : files) {
        // Only files of the project's own folder are ever deleted.
        if (ProjectPaths::IsInsideProject(file) && QFile::exists(file))
            QFile::remove(file);
    }
}

void TRtfRegion::ContinuousUpAdjust()
{
    if (!mRtfInfo)
        return;
    mRtfInfo->SetVertAlignment(vaTop);
    mDelay = 0;
    if (mOwner)
        mOwner->UpdateContent(nullptr);
}

void TRtfRegion::DoChange()
{
    if (mOnChange)
        mOnChange(this);
}

TRtfRegionList::TRtfRegionList()
{
    SetOnFree([](TRtfRegion* entry) { entry->DeleteOwnedFiles(); });
}
