/*
 * Decides whether a screen's content may be sent, and drives the batch send. RegionHasContent asks
 * the row that RegionKindsUi finds for the region's kind; the text and picture tests here are
 * per-kind checks. CountEmptyRegions walks every program's regions, marking and counting them.
 * CheckSendContent turns those counts into Go, Declined or Refused, showing message boxes.
 * BatchSend runs its two passes only through the BatchHost functions, so it touches no window
 * itself.
 */
#include "ui/mainwindow/TSendActions.h"

#include "core/language/TLanguageHandler.h"
#include "core/language/TextSection.h"
#include "model/project/TLedFactory.h"
#include "model/regions/TPictureRegionInfo.h"
#include "model/regions/TRegionInfo.h"
#include "model/regions/TTextRegionInfo.h"
#include "platform/rtf/RtfReader.h"
#include "ui/controls/RichViewIsEmpty.h"
#include "ui/mainwindow/RegionKindsUi.h"
#include "ui/services/MessageBoxService.h"

#include <QFile>
#include <QTextDocument>

namespace
{
// Every message below is looked up in the TMainForm section, with the Chinese text as its default.
const TextSection kTexts(QStringLiteral("TMainForm"));

// A rich-text entry's file shows something. A file that cannot be opened counts as empty. One
// whose RTF the reader refuses counts as content: it is not empty, and its build then fails
// with the reader's reason instead of sending an empty page in its place.
bool RichTextFileHasContent(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    // Bytes that are not RTF at all, an empty file among them, count as empty.
    if (!RtfReader::IsRtf(bytes))
        return false;
    QTextDocument document;
    // A result other than Read counts as content. A throw from the reader instead counts as empty.
    try {
        if (RtfReader::Read(bytes, &document) != RtfReader::Result::Read)
            return true;
    } catch (...) {
        return false;
    }
    // Only a document that was read in full is tested for visible content.
    return !RichViewIsEmpty(document);
}
} // namespace

bool TSendActions::TextRegionHasContent(TRegionInfo& region)
{
    const auto* text = dynamic_cast<const TTextRegionInfo*>(&region);
    // A region that is not a text region passes as content, so this test never marks another kind
    // empty.
    return !text || !text->IsEmpty();
}

bool TSendActions::PictureRegionHasContent(TRegionInfo& region)
{
    const auto* picture = dynamic_cast<const TPictureRegionInfo*>(&region);
    // Likewise, a region that is not a picture region passes as content.
    if (!picture)
        return true;
    const TRtfRegionList& entries = picture->Entries();
    // Any entry other than rich text (a picture, GIF, library picture, document or grid)
    // is content, even when its file is missing.
    for (const TRtfRegion* entry : entries)
        if (entry->EntryType() != 0)
            return true;
    // A rich-view twin ("<file>.rvf") has no reader here: the entry's RTF file decides.
    for (const TRtfRegion* entry : entries)
        if (RichTextFileHasContent(entry->GetFullFileName()))
            return true;
    // Reached only when every entry is rich text and none shows anything. An entry list with no
    // entries also ends here, so such a picture region is empty.
    return false;
}

bool TSendActions::RegionHasContent(TRegionInfo& region)
{
    const TRegionKindUi* kind = RegionKindsUi::Find(region.RegionType());
    // A kind with no row, or a row with no HasContent test, always counts as content.
    return !kind || !kind->HasContent || kind->HasContent(region);
}

int TSendActions::CountEmptyRegions(TLedFactory& screen, int& contentCount)
{
    int empty = 0;
    // Reset here, so the caller's starting value never matters.
    contentCount = 0;
    for (TProgramInfo* program : screen.Programs()) {
        for (TRegionInfo* region : program->Regions()) {
            const TRegionKindUi* kind = RegionKindsUi::Find(region->RegionType());
            // Only regions whose kind has a test get their empty mark set. Others keep their mark
            // and count as content. For example, an empty text region, a picture region with
            // content and a region of an untested kind give 1 empty and 2 with content.
            const bool marked = kind && kind->HasContent;
            const bool content = RegionHasContent(*region);
            if (marked)
                region->SetEmpty(!content);
            if (content)
                ++contentCount;
            else
                ++empty;
        }
    }
    return empty;
}

SendCheck TSendActions::CheckSendContent(TLedFactory& screen, QWidget* owner, const QString& caption)
{
    using Outcome = SendCheck::Outcome;
    int content = 0;
    const int empty = CountEmptyRegions(screen, content);
    // With 3 regions that have content and none empty, the send goes on without a question.
    if (content > 0 && empty == 0)
        return Outcome::Go;
    // With some content and some empty regions, only Yes goes on. No is the box's default, so
    // closing it without a choice declines.
    if (content > 0)
        return AskYesNo(owner,
                        kTexts.Text("Messages.ConfHaveNulRegions",
                                    u"检测到空的字幕或图文区域，继续操作吗？"),
                        caption) == QMessageBox::Yes
                   ? Outcome::Go
                   : Outcome::Declined;
    // With no content, an empty count of 0 means the screen has no regions at all, and any other
    // count means all are empty. Both cases only inform the user and refuse.
    if (empty == 0)
        ShowInformation(owner,
                        kTexts.Text("Messages.HaveNoRegions", u"当前节目无区域！无法进行操作！"),
                        caption);
    else
        ShowInformation(
            owner,
            kTexts.Text("Messages.AllRegionsIsNull", u"当前节目所有区域都为空！无法进行操作！"),
            caption);
    return Outcome::Refused;
}

QStringList TSendActions::BatchResult::FailedNames() const
{
    QStringList names;
    for (const BatchFailure& failure : Failed)
        names.append(failure.Name);
    return names;
}

QString TSendActions::BatchFailureText(const QList<BatchFailure>& failed)
{
    // A header line comes first, then one line per failure, each ending in CRLF. A failure without
    // a reason shows the name alone.
    QString text = kTexts.Text("Messages.BatchSendErrorMessage", u"以下屏幕发送失败：") +
                   QStringLiteral("\r\n");
    for (const BatchFailure& failure : failed)
        text +=
            (failure.Reason.isEmpty() ? failure.Name
                                      : kTexts.Format("Messages.BatchSendFailedScreen", u"%s：%s",
                                                      {failure.Name, failure.Reason})) +
            QStringLiteral("\r\n");
    return text;
}

TSendActions::BatchResult TSendActions::BatchSend(const BatchHost& host)
{
    const int count = host.ScreenCount();
    // First pass: each screen is selected and checked. Any outcome other than Go returns an empty
    // result, with nothing sent and no warning. A null screen is skipped here without a prompt.
    for (int i = 0; i < count; ++i) {
        TLedFactory* screen = host.SelectScreen(i);
        if (screen && !host.CheckSendContent(*screen))
            return {};
    }
    BatchResult result;
    for (int i = 0; i < count; ++i) {
        TLedFactory* screen = host.SelectScreen(i);
        // In the second pass, a null screen prompts the user and the loop moves to the next index.
        if (!screen) {
            host.AskToSelectScreen();
            continue;
        }
        // Each screen is checked again here, so the empty-region question can appear a second
        // time.
        const SendCheck check = host.CheckSendContent(*screen);
        // Declined returns at once, and failures collected so far are not warned about.
        if (check.Result() == SendCheck::Outcome::Declined)
            return result;
        // A refusal ends the loop but still reaches the warning below.
        if (!check)
            break;
        // A returned reason means the send failed. The failure is recorded under the name in the
        // screen's settings.
        if (const std::optional<QString> reason = host.Send(*screen))
            result.Failed.append({screen->Settings().Name(), *reason});
        else
            ++result.Sent;
    }
    // The warning appears only when at least one screen failed.
    if (!result.Failed.isEmpty())
        host.Warn(BatchFailureText(result.Failed));
    return result;
}
