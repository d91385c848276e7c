// The picture region's entries and the names of their files.
#include "model/regions/TRtfRegion.h"

#include "core/config/TSystemConfigHandler.h"
#include "model/regions/TPictureRegionInfo.h"
#include "model/resources/ResourceHelper.h"
#include "render/office/TOfficeHandler.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

constexpr int kContinuousUpMode = 5;

QString CleanAbsolute(const QString& path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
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
    const QString project = TSystemConfigHandler::GetProjectPath();
    if (fullName.startsWith(project, kFileNameCase))
        return fullName.mid(project.size());
    return fullName;
}

QString FullName(const QString& storedName)
{
    if (storedName.contains(QStringLiteral(":\\")) || QDir::isAbsolutePath(storedName))
        return storedName;
    return TSystemConfigHandler::GetProjectPath() + storedName;
}

bool IsInsideProject(const QString& path)
{
    if (path.isEmpty() || path.contains(QStringLiteral(":\\")))
        return false;
    const QString folder = CleanAbsolute(TSystemConfigHandler::GetProjectPath());
    const QString target = CleanAbsolute(path);
    return target.startsWith(folder + QLatin1Char('/'));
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
