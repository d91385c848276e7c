// The rules of the rich-text editor window: which picture region and entry it edits, new-document
// mode, when the text is saved and where, the entry it adds, the notice of every save, the
// vertical alignment kept in the entry, and the right margin that wraps lines at the region's
// width. The window wires its controls to it; tests drive it without the window.
#pragma once

#include <QString>

#include <functional>

class TEasyOleRichEdit;
class TPictureRegionInfo;
class TRtfRegion;

class RtfEditorSession
{
public:
    // The entry's full file name, and whether the entry was added by this save.
    using SavedHandler = std::function<void(const QString& fileName, bool added)>;

    explicit RtfEditorSession(TEasyOleRichEdit& edit);

    TPictureRegionInfo* Region() const { return mRegion; }
    // The region whose current entry is edited (null for none). A rich-text current entry gives
    // the editor its vertical alignment. The owner sets null before the region is freed.
    void SetRegion(TPictureRegionInfo* region);

    bool IsNew() const { return mIsNew; }
    // New-document mode: the text has no file yet. Setting it clears the editor and centres it
    // vertically.
    void SetNewMode(bool isNew);

    bool Modified() const { return mModified; }
    void SetModified(bool modified) { mModified = modified; }

    void SetOnSaved(SavedHandler handler) { mOnSaved = std::move(handler); }

    // Every change of the text: marked modified; a new document is saved at once (its first
    // real change creates the file and the entry); the region's content follows the editor.
    // Nothing after a load that failed: the editor does not hold the file's text.
    void TextChanged();
    // The editor's vertical alignment (0 top, 1 centre, 2 bottom); with a region also the
    // current entry's, which marks the region modified, then the change handling.
    void SetVertAlignment(int alignment);

    // Saves the text, only with a region. A new document that is unmodified or blank stops
    // here; otherwise it goes to a new file in the project folder and a new rich-text entry.
    // An edited one goes to its entry's file when modified; an entry file outside the project
    // folder is never written: the text goes to a copy inside it, which the entry then names.
    // The entry keeps the editor's vertical alignment; the notice follows; new mode ends.
    // After a load that failed nothing is written and no notice follows.
    // False when a file could not be written (LastSaveFailure names it); nothing is lost then:
    // the text stays in the editor, still modified.
    bool Save();
    const QString& LastSaveFailure() const { return mLastSaveFailure; }

    // Replaces the editor's text with the file (RTF or plain text) and empties the selection.
    // False when the file does not exist (the editor is left empty, its text may become the
    // file's) or when it exists but cannot be opened or its RTF is refused (LastLoadFailure
    // says why): the editor is then left empty and read-only, and neither a change nor a save
    // touches the file, which keeps the text it holds. New mode or the next load ends it.
    bool LoadRtfFile(const QString& fileName);
    const QString& LastLoadFailure() const { return mLastLoadFailure; }
    // Writes the editor's text as RTF, whole or not at all; false on failure.
    bool SaveRtfFile(const QString& fileName) const;

    // The right margin that makes lines wrap at the region's width in an editor this wide: the
    // difference when the region is narrower, else 0.
    static int RightMargin(int editorWidth, int regionWidth);

private:
    TRtfRegion* CurrentRtfEntry() const;
    void SetLoadFailure(const QString& failure);

    TEasyOleRichEdit& mEdit;
    TPictureRegionInfo* mRegion = nullptr;
    bool mIsNew = false;
    bool mModified = false;
    SavedHandler mOnSaved;
    QString mLastSaveFailure;
    QString mLastLoadFailure;
};
