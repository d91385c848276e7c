// The pieces of a GPRS group send.
#include "send/GprsGroupSend.h"

#include "content/cardfiles/SCFBinaryFile.h"
#include "content/cardfiles/ScanSetFiles.h"
#include "core/Exception.h"
#include "core/cardmodels/TCardModelInfoHandler.h"
#include "core/colony/TColonyCardInfo.h"
#include "core/config/TSystemConfigHandler.h"
#include "core/language/TLanguageHandler.h"
#include "model/project/TLedFactory.h"
#include "model/regions/TRegionInfo.h"

#include <QRect>

#include <exception>

// Returns true only when every program either has no region or has exactly one picture region
// whose rectangle equals the program's content rectangle. Any program with two or more regions,
// another region type or another place makes it false, and a master with no programs qualifies.
bool GprsGroupSend::QualifiesForCloneSend(const TLedFactory& master)
{
    for (const TProgramInfo* program : master.Programs()) {
        const auto& regions = program->Regions();
        if (regions.Count() > 1)
            return false;
        if (regions.Count() == 0)
            continue;
        const TRegionInfo* region = regions.GetItem(0);
        if (region->RegionType() != rtPicture)
            return false;
        const QRect area = program->GetContentRect().ToRect();
        const QRect place(region->GetX(), region->GetY(), region->GetWidth(), region->GetHeight());
        // QRect equality compares position and size together, so a 64x32 region at (0,0) matches a
        // 64x32 content area at (0,0), but the same region at (1,0) does not.
        if (place != area)
            return false;
    }
    return true;
}

std::unique_ptr<ColonySendJob> GprsGroupSend::MakeJob(const TLedFactory& screen,
                                                      const TColonyCardInfo& card,
                                                      const QStringList& targetIds,
                                                      const QList<TScanSetInfo>& scanSets)
{
    auto job = std::make_unique<ColonySendJob>();
    // Every later edit goes to this snapshot's settings, so the master screen passed in is left
    // untouched.
    job->Screen = ContentBuilder::TakeSnapshot(screen, scanSets);
    TMonitorInfo& settings = job->Screen->Settings();
    job->TerminalId = card.Id;
    job->ScreenName = settings.Name();
    job->Capacity = card.Capcity;
    settings.SetCardId(card.Id);
    TCommunicationParameter& link = settings.CommunicationParameter();
    link.SetProtocolType(TCommunicationParameter::kGprs);
    link.SetDelay(kCopyDelaySeconds);
    // The card's GPRS parameters are copied first, and then the modem id is set from the card's
    // id.
    link.Gprs().Assign(card.GprsParameter());
    link.Gprs().SetModemId(card.Id);
    // Without a model handler instance, BigEndianWords keeps the job's default value.
    if (const TCardModelInfoHandler* models = TCardModelInfoHandler::Instance())
        job->BigEndianWords = models->FindCardModel(card.Model, 1, 0).BigEndianWords;
    job->Files.TargetIds = targetIds;
    // This points into the snapshot held by job->Screen, so it is valid only while that screen
    // lives.
    job->Files.Monitor = &settings;
    return job;
}

void GprsGroupSend::AdjustCloneCopy(ColonySendJob& job, const TColonyCardInfo& card,
                                    const QString& masterCardId,
                                    const QList<TScanSetInfo>& scanSets)
{
    TLedFactory& copy = *job.Screen;
    TMonitorInfo& settings = copy.Settings();
    // The scan set is applied to every copy, the master's included.
    settings.SetScanSetIndex(card.ScanSetIndex, scanSets);
    // Only a non-master card whose size differs is resized. For example, a 128x64 card cloned from
    // a 64x32 master gets 128x64 settings, and its regions are then refitted to the new screen.
    if (card.Id != masterCardId &&
        (card.Width != settings.Width() || card.Height != settings.Height())) {
        settings.SetWidth(card.Width);
        settings.SetHeight(card.Height);
        copy.FitRegionsToScreen();
    }
}

void GprsGroupSend::ReadInstallation(ColonySendJob& job, const TSystemConfigHandler& config)
{
    const TMonitorInfo& settings = job.Screen->Settings();
    job.PelvarFirstIndex = config.PelvarFirstIndex();
    // The scan-set file is read only when both the stored index and the resolved scan set's Index
    // are non-negative. Otherwise ScanSetFile is not set here, and Build then skips it when it is
    // empty.
    if (settings.ScanSetIndex() >= 0 && settings.ScanSet().Index >= 0)
        job.ScanSetFile =
            ScanSetFiles::ReadScf(config, settings.ScanSetIndex(), &job.ScanSetFileName);
}

void GprsGroupSend::Build(ColonySendJob& job)
{
    try {
        ContentBuilder builder;
        const std::unique_ptr<RCFBinaryFile> content =
            builder.Build(*job.Screen, WordOrders{false, job.BigEndianWords});
        job.ContentSize = content->GetContentSize();
        // The capacity check runs before any configuration is made. For example, a capacity of
        // 1000 against content of 1200 ends the build as OutOfCapacity, with ContentSize still
        // recorded.
        if (job.Capacity < job.ContentSize) {
            job.Result = ColonySendJob::Outcome::OutOfCapacity;
            return;
        }
        SCFBinaryFile configuration(&job.Screen->Settings(), true);
        if (job.PelvarFirstIndex >= 0)
            configuration.SetPelvarFirstIndex(job.PelvarFirstIndex);
        if (!job.ScanSetFile.isEmpty())
            configuration.SetScanSetFile(job.ScanSetFile, job.ScanSetFileName);
        job.Files.Fill(configuration.MakeBytes(), content->Names(), content->Members());
        job.Files.ScfLength = int(job.Files.Data.size());
        job.Result = ColonySendJob::Outcome::Built;
    } catch (const Exception& e) {
        job.Result = ColonySendJob::Outcome::Failed;
        job.Error = e.Message();
    } catch (const std::exception& e) {
        job.Result = ColonySendJob::Outcome::Failed;
        job.Error = QString::fromUtf8(e.what());
    }
}

QString GprsGroupSend::BuildFailureText(const ColonySendJob& job)
{
    // Only OutOfCapacity gets a translated message that names the screen. Every other result
    // returns the error text that Build stored.
    if (job.Result == ColonySendJob::Outcome::OutOfCapacity)
        return TLanguageHandler::Current().GetMessageFmt(
            QStringLiteral("Comm.ColonyCommandOutofCapacity"),
            QStringLiteral("执行命令失败，名称为%s的屏幕生成的数据大小超出了卡容量大小。"),
            {job.ScreenName});
    return job.Error;
}

TColonyBuildThread::TColonyBuildThread(std::vector<ColonySendJob*> jobs, QObject* parent)
    : QThread(parent), mJobs(std::move(jobs))
{}

void TColonyBuildThread::run()
{
    // Jobs are built in order, and the loop stops at the first one that is not Built, so the jobs
    // after it are left unbuilt.
    for (ColonySendJob* job : mJobs) {
        GprsGroupSend::Build(*job);
        if (job->Result != ColonySendJob::Outcome::Built)
            return;
    }
}
