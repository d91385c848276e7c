// The content container built from a screen.
#include "content/cardfiles/ContentBuilder.h"

#include "content/cardfiles/RegionContentKinds.h"
#include "content/matrices/DataConverts.h"
#include "content/matrices/DynamicBackgroundMatrix.h"
#include "content/matrices/HyperTextMatrixInfo.h"
#include "content/matrices/TypeMatrixPickerManager.h"
#include "core/Exception.h"
#include "core/database/ScratchDatabase.h"
#include "core/database/Tdm.h"
#include "core/helpers/ModelThread.h"
#include "model/project/TLedFactory.h"
#include "model/regions/TPictureRegionInfo.h"
#include "model/regions/TRegionBaseInfo.h"
#include "core/language/TLanguageHandler.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include <algorithm>
#include <utility>

namespace {

Exception SnapshotMismatch(const TLedFactory& screen)
{
    return Exception(TLanguageHandler::Current().GetMessageFmt(
                         QStringLiteral("Comm.ScreenProgramsNotCopied"),
                         QStringLiteral(u"屏幕 %s 的节目无法复制，内容未生成。"),
                         {screen.Settings().Name()}),
                     QStringLiteral("the copy of the screen holds other programs or regions"));
}

ProgramPlayValues PlayOf(const TProgramInfo& program)
{
    ProgramPlayValues play;
    play.PlayMode = program.PlayMode();
    play.HeartInterval = quint32(std::max(program.HeartInterval(), 0));
    play.StartDateTime = program.StartDateTime();
    play.EndDateTime = program.EndDateTime();
    play.PlayWeekDays = program.GetPlayWeekDays();
    return play;
}

} // namespace

ContentBuilder::ContentBuilder() = default;

ContentBuilder::ContentBuilder(TypeMatrixPickerManager& picker) : mGivenPicker(&picker) {}

ContentBuilder::~ContentBuilder() = default;

void SnapshotDeleter::operator()(TLedFactory* screen) const
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread()) {
        delete screen;
        return;
    }
    QMetaObject::invokeMethod(
        app, [screen] { delete screen; }, Qt::QueuedConnection);
}

ScreenSnapshot ContentBuilder::TakeSnapshot(const TLedFactory& screen,
                                            const QList<TScanSetInfo>& scanSets)
{
    for (const TProgramInfo* program : screen.Programs())
        for (const TRegionInfo* region : program->Regions())
            RCFBinaryFile::MatrixTypeOf(region->RegionType());

    ScreenSnapshot copy(new TLedFactory());
    try {
        // As a project's save and open: one transaction, each statement prepared once, the
        // ids counted as the rows go in, and the rows read back from whole tables read once.
        // The rows are only the copy's way across: rolled back, they leave the scratch database
        // empty for the next snapshot, which takes it with its schema and statements.
        ScratchDatabase scratch(dm, ScratchDatabase::Kind::Kept);
        DbBatch batch(dm.Connection());
        dm.StartTransaction();
        try {
            screen.SaveTo(1);
            dm.Connection().CacheRows();
            copy->LoadFrom(1, scanSets);
        } catch (...) {
            dm.RollBack();
            throw;
        }
        dm.RollBack();
        scratch.KeepForNextUse();
    } catch (const Exception& e) {
        throw Exception(SnapshotMismatch(screen).Message(), e.Detail());
    }
    copy->SetScreenId(screen.ScreenId());
    copy->Settings().SetCardId(screen.Settings().CardId());

    // Loading logs and skips what it cannot read; a copy with other programs or regions would
    // build other content under the same names.
    const TProgramList& programs = screen.Programs();
    if (copy->Programs().Count() != programs.Count())
        throw SnapshotMismatch(screen);
    for (int i = 0; i < programs.Count(); ++i) {
        const TRegionList& regions = programs.GetItem(i)->Regions();
        TRegionList& copies = copy->Programs().GetItem(i)->Regions();
        if (copies.Count() != regions.Count())
            throw SnapshotMismatch(screen);
        for (int j = 0; j < regions.Count(); ++j) {
            const TRegionInfo* region = regions.GetItem(j);
            TRegionInfo* regionCopy = copies.GetItem(j);
            if (regionCopy->RegionType() != region->RegionType())
                throw SnapshotMismatch(screen);
            // Set by the send check and by the screen's colour mode, not stored in the rows.
            regionCopy->SetEmpty(region->Empty());
            regionCopy->SetColorMode(region->ColorMode());
            // Loading places a region inside its limits, which an enabled program border may
            // have narrowed after the region was placed: the card gets the rectangle the
            // screen shows.
            regionCopy->BaseInfo()->PlaceAs(*region->BaseInfo());
            // A picture region's display settings are its current entry's.
            if (const auto* pictures = dynamic_cast<const TPictureRegionInfo*>(region))
                static_cast<TPictureRegionInfo*>(regionCopy)
                    ->SetCurrentIndex(pictures->CurrentIndex(), false);
        }
    }
    return copy;
}

std::unique_ptr<RCFBinaryFile> ContentBuilder::Build(const TLedFactory& screen, WordOrders orders)
{
    // A screen with a change handler is the user's: a worker must build from a snapshot.
    if (screen.OnModified())
        ModelThread::Check("TLedFactory read by a content build");
    mMissingFiles.clear();
    // The build's own matrices: nothing of another build's reaches this one.
    TypeMatrixPickerManager own;
    mPicker = mGivenPicker ? mGivenPicker : &own;
    try {
        auto container = std::make_unique<RCFBinaryFile>(ProgramsOf(screen), orders);
        mPicker = nullptr;
        return container;
    } catch (...) {
        mPicker = nullptr;
        throw;
    }
}

std::unique_ptr<BinaryMatrixInfo> ContentBuilder::Make(MatrixType type, const MatrixSource& source,
                                                       const TMonitorInfo& monitor)
{
    TypeMatrixPickerManager* picker = mPicker ? mPicker : mGivenPicker;
    if (!picker)
        throw Exception(
            TLanguageHandler::Current().GetMessage(QStringLiteral("Comm.NoMatrixPicker"),
                                                   QStringLiteral(u"内容生成的点阵选择器不存在。")),
            QStringLiteral("a content maker called outside its build"));
    std::unique_ptr<BinaryMatrixInfo> result = picker->Make(
        type, source, &monitor, monitor.GetBounds(), quint8(ScreenInfo::GetColorMode(monitor)));
    if (const auto* pages = dynamic_cast<const HyperTextMatrixInfo*>(result.get()))
        mMissingFiles += pages->MissingFiles();
    return result;
}

QList<ContentProgram> ContentBuilder::ProgramsOf(const TLedFactory& screen)
{
    const TMonitorInfo& monitor = screen.Settings();
    QList<ContentProgram> programs;
    for (const TProgramInfo* program : screen.Programs()) {
        ContentProgram content;
        content.Play = PlayOf(*program);
        content.MakeProgramResult = [this, program, &monitor] {
            return Make(mtProgram, MatrixSource(program), monitor);
        };
        content.EnabledDynamicBackground = program->EnabledDynamicBackground();
        content.MakeBackground = [this, program, &monitor] {
            DynamicBackgroundSource source = DynamicBackgroundMatrix::SourceOf(*program);
            source.ScreenRect = monitor.GetBounds();
            source.Seed = mBackgroundSeed;
            std::unique_ptr<BinaryMatrixInfo> made =
                Make(mtDynamicBackground, MatrixSource(&std::as_const(source)), monitor);
            // Only a background result is a background.
            auto* background = dynamic_cast<DynamicBinaryMatrixInfo*>(made.get());
            if (!background || !background->IsBackground())
                return std::unique_ptr<DynamicBinaryMatrixInfo>();
            made.release();
            return std::unique_ptr<DynamicBinaryMatrixInfo>(background);
        };
        for (const TRegionInfo* region : program->Regions()) {
            ContentRegion entry;
            entry.Type = region->RegionType();
            entry.Empty = region->Empty();
            entry.MakeResult = [this, region, &monitor]() -> std::unique_ptr<BinaryMatrixInfo> {
                const TRegionContentKind& kind = RegionContentKinds::Get(region->RegionType());
                return kind.MakeResult(*region, [&](const MatrixSource& source) {
                    return Make(kind.Matrix, source, monitor);
                });
            };
            content.Regions.append(std::move(entry));
        }
        programs.append(std::move(content));
    }
    return programs;
}

void ContentBuilder::ApplyFileNames(TLedFactory& screen, const ContentFileNames& names)
{
    ModelThread::Check("TLedFactory file names");
    const TProgramList& programs = screen.Programs();
    bool matches = names.PcfFileNames.size() == programs.Count() &&
                   names.BcfFileNames.size() == programs.Count() &&
                   names.RegionFileNames.size() == programs.Count();
    for (int i = 0; matches && i < programs.Count(); ++i)
        matches = names.RegionFileNames[i].size() == programs.GetItem(i)->Regions().Count();
    if (!matches)
        throw Exception(TLanguageHandler::Current().GetMessageFmt(
                            QStringLiteral("Comm.ScreenChangedAfterBuild"),
                            QStringLiteral(u"屏幕 %s 的节目在生成内容后已改变，请重新发送。"),
                            {screen.Settings().Name()}),
                        QStringLiteral("file names for other programs or regions"));

    screen.SetCatalogueName(names.CatalogueName);
    for (int i = 0; i < programs.Count(); ++i) {
        TProgramInfo* program = programs.GetItem(i);
        program->SetPcfFileName(names.PcfFileNames[i]);
        program->SetBcfFileName(names.BcfFileNames[i]);
        for (int j = 0; j < program->Regions().Count(); ++j)
            program->Regions().GetItem(j)->SetFileName(names.RegionFileNames[i][j]);
    }
}
