// The editor's saving rules over the picture region's entry list.
#include "ui/editors/RtfEditorSession.h"

#include "core/config/InstallFolders.h"
#include "core/log/TLogHandler.h"
#include "model/regions/TPictureRegionInfo.h"
#include "model/regions/TRtfRegion.h"
#include "platform/rtf/RtfReader.h"
#include "platform/rtf/RtfWriter.h"
#include "render/richtext/TEasyOleRichEdit.h"

#include <QFile>
#include <QSaveFile>
#include <QTextCursor>

// The session keeps a reference, so the control must outlive it.
RtfEditorSession::RtfEditorSession(TEasyOleRichEdit& edit) : mEdit(edit) {}

TRtfRegion* RtfEditorSession::CurrentRtfEntry() const
{
    if (!mRegion)
        return nullptr;
    TRtfRegion* entry = mRegion->GetCurrentRtfRegion();
    // Only rich-text entries count. Any other type gives null, so saving and alignment leave that
    // entry alone.
    return entry && entry->GetRtfType() == rtfRtf ? entry : nullptr;
}

void RtfEditorSession::SetRegion(TPictureRegionInfo* region)
{
    mRegion = region;
    // Without a rich-text entry the editor keeps its current vertical alignment.
    if (const TRtfRegion* entry = CurrentRtfEntry())
        mEdit.SetVertAlignment(entry->RtfInfo()->VertAlignment());
}

void RtfEditorSession::SetNewMode(bool isNew)
{
    mIsNew = isNew;
    if (isNew) {
        // The failure is cleared first so the editor is writable again before clearing. Clearing
        // emits the control's text change, which the window suppresses.
        SetLoadFailure(QString());
        mEdit.clear();
        mEdit.SetVertAlignment(vaCenter);
    }
}

void RtfEditorSession::SetLoadFailure(const QString& failure)
{
    mLastLoadFailure = failure;
    // The editor is read-only exactly while a load failure is recorded.
    mEdit.setReadOnly(!failure.isEmpty());
}

void RtfEditorSession::TextChanged()
{
    if (!mLastLoadFailure.isEmpty())
        return;
    mModified = true;
    // A new document tries a save on every change; Save returns early while the text is blank.
    if (mIsNew)
        Save();
    if (mRegion)
        mRegion->UpdateContent(&mEdit);
}

void RtfEditorSession::SetVertAlignment(int alignment)
{
    // The editor changes even without a region.
    mEdit.SetVertAlignment(alignment);
    if (!mRegion)
        return;
    if (TRtfRegion* entry = CurrentRtfEntry())
        entry->RtfInfo()->SetVertAlignment(std::uint8_t(alignment));
    // Counts as a text change, so a new document is saved with the alignment.
    TextChanged();
    mRegion->DoModified();
}

bool RtfEditorSession::Save()
{
    // Cleared first, so after TextChanged the caller can tell whether this save failed.
    mLastSaveFailure.clear();
    if (!mRegion)
        return true;
    TRtfRegion* entry = nullptr;
    if (mIsNew) {
        // Blank means only whitespace, so spaces and line breaks alone create no file.
        if (!mModified || mEdit.toPlainText().trimmed().isEmpty())
            return true;
        const QString fileName = InstallFolders::NewRtfFileName();
        // On failure no entry is added and new mode stays on, so the next change tries again.
        if (!SaveRtfFile(fileName)) {
            mLastSaveFailure = fileName;
            return false;
        }
        entry = mRegion->AddRtfRegion(rtfRtf, fileName, true, false);
        // A null entry ends the save with true; new mode stays on and no notice is sent.
        if (!entry)
            return true;
    } else {
        entry = CurrentRtfEntry();
        if (!entry)
            return true;
        // The editor is empty when the file could not be read: the file keeps its text.
        if (!mLastLoadFailure.isEmpty())
            return true;
        if (mModified) {
            const QString current = entry->GetFullFileName();
            if (ProjectPaths::IsInsideProject(current)) {
                if (!SaveRtfFile(current)) {
                    mLastSaveFailure = current;
                    return false;
                }
            } else {
                // A name from a project file may point anywhere; the program writes only into
                // its own folder, so the edited text becomes the entry's own copy there.
                const QString copy = InstallFolders::CopyFileName(current);
                if (!SaveRtfFile(copy)) {
                    mLastSaveFailure = copy;
                    return false;
                }
                // The entry now names the copy and is marked as owning it. The region is marked
                // modified because its entry changed.
                entry->SetFileName(copy);
                entry->SetOwned(true);
                mRegion->DoModified();
            }
            mModified = false;
        }
    }
    // The alignment is stored even when the text was not modified.
    entry->RtfInfo()->SetVertAlignment(std::uint8_t(mEdit.VertAlignment()));
    // Taken before new mode ends, so the notice can tell an added entry from an edited one.
    const bool added = mIsNew;
    mIsNew = false;
    mModified = false;
    if (mOnSaved)
        mOnSaved(entry->GetFullFileName(), added);
    return true;
}

bool RtfEditorSession::LoadRtfFile(const QString& fileName)
{
    // Clearing the failure first makes the editor writable again for the new text.
    SetLoadFailure(QString());
    mEdit.clear();
    QFile file(fileName);
    // A missing file records no failure, so the editor stays writable and callers that check
    // LastLoadFailure treat it as a success.
    if (!file.exists()) {
        // Nothing is stored yet: the text typed becomes the file's.
        TLogHandler::Log(
            QStringLiteral("Rich text \"%1\" not read: it does not exist").arg(fileName));
        return false;
    }
    QString failure;
    if (!file.open(QIODevice::ReadOnly))
        failure = file.errorString();
    else
        failure = TEasyOleRichEdit::RefusalText(RtfReader::Read(file.readAll(), mEdit.document()));
    if (!failure.isEmpty()) {
        TLogHandler::Log(QStringLiteral("Rich text \"%1\" not read: %2").arg(fileName, failure));
        // Removes whatever the reader put into the document before it refused.
        mEdit.clear();
        SetLoadFailure(failure);
        return false;
    }
    // Puts the caret at the start with nothing selected.
    QTextCursor cursor = mEdit.textCursor();
    cursor.clearSelection();
    cursor.movePosition(QTextCursor::Start);
    mEdit.setTextCursor(cursor);
    return true;
}

bool RtfEditorSession::SaveRtfFile(const QString& fileName) const
{
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // save leaves the old file as it was.
    QSaveFile file(fileName);
    // The steps run in order and stop at the first failure; errorString then describes that step.
    if (!file.open(QIODevice::WriteOnly) || file.write(RtfWriter::Write(mEdit.document())) < 0 ||
        !file.commit()) {
        TLogHandler::Log(QStringLiteral("Rich text \"%1\" not saved: %2")
                             .arg(fileName, file.errorString()));
        return false;
    }
    return true;
}

int RtfEditorSession::RightMargin(int editorWidth, int regionWidth)
{
    // Example: an editor 600 pixels wide and a region 480 wide give 120; a region 700 wide gives
    // 0.
    return regionWidth < editorWidth ? editorWidth - regionWidth : 0;
}
