// Builds a screen's content container from its programs and regions: each region's result made
// by the matrix picker for the screen's settings, bounds and colour mode, the program's result
// and its animated background likewise, all in the container's build order.
//
// Threads. The send, USB and GPRS threads build while the user goes on editing the screen on
// the UI thread, so a build never reads the user's objects. On the UI thread the caller takes a
// snapshot of the screen (TakeSnapshot): a copy made through the screen's own rows in a private
// database, without preview controls or change handlers, carrying the empty marks and colour
// modes that live outside the rows. The worker builds from the snapshot it now owns; text and
// picture regions own a rich-text control, a widget, so the snapshot's deleter hands it back to
// the UI thread to be freed there. The build returns the file names it chose
// (RCFBinaryFile::FileNames) instead of writing them into the objects, and ApplyFileNames stores
// them into the user's screen back on the UI thread. Copying through the rows reuses the one copy
// the project already relies on for saving and cloning, so no kind needs a second copy of its own,
// and the matrices keep reading regions.
//
// Everything a build uses is its own: each build makes its matrices through a picker of its
// own, filters with the value its screen yields (TMonitorInfo::ApplyColorFilter), and writes
// its words in the order it was given. So builds on several workers and on the UI thread run
// side by side without a lock, and none waits for another (a worker may be waiting for the UI
// thread's rich-text maker while the UI thread builds).
#pragma once

#include "content/cardfiles/RCFBinaryFile.h"
#include "content/matrices/IMatrix.h"
#include "content/matrices/MatrixType.h"
#include "core/config/TScanSetInfo.h"

#include <QList>
#include <QStringList>

#include <memory>
#include <optional>

class TLedFactory;
class TypeMatrixPickerManager;
class BinaryMatrixInfo;
class TMonitorInfo;

// Frees a snapshot on the UI thread, where its regions' rich-text controls were made: at once
// there, by a queued call from any other thread.
struct SnapshotDeleter
{
    void operator()(TLedFactory* screen) const;
};
using ScreenSnapshot = std::unique_ptr<TLedFactory, SnapshotDeleter>;

class ContentBuilder
{
public:
    // Each build makes its results with a picker of its own.
    ContentBuilder();
    // Every build makes its results with `picker` (tests with kinds of their own); a picker
    // serves one build at a time.
    explicit ContentBuilder(TypeMatrixPickerManager& picker);
    ~ContentBuilder();

    // UI thread: a copy of the screen for a build on another thread, with the same programs and
    // regions in the same order, their settings, empty marks and colour modes, and no preview
    // controls or change handlers. Raises "不支持的区域类型。" for a region type the card lacks
    // (a copy through the rows would drop it), and a clear error when the copy fails or comes
    // out with other programs or regions than the screen. The copy's scan set is looked up in
    // `scanSets`, the installation's list now, as a project read from its file would be: a set
    // edited since the screen chose it is built as it is now.
    static ScreenSnapshot TakeSnapshot(const TLedFactory& screen,
                                       const QList<TScanSetInfo>& scanSets);

    // The seed of the animated backgrounds' draws; none gives fresh draws each build.
    void SetBackgroundSeed(std::optional<quint64> seed) { mBackgroundSeed = seed; }

    // Every content file of `screen` in the given word orders, filtered with the screen's own
    // colour filter. Reads the screen and changes nothing in it. Any error of a matrix or a file
    // ends the build with that error; a kind missing from the picker raises EClassNotFound. A
    // build off the UI thread from a screen the UI owns (one with a change handler) is counted
    // and logged as a thread violation.
    std::unique_ptr<RCFBinaryFile> Build(const TLedFactory& screen, WordOrders orders);
    // The files the last build's text and picture regions could not find, in build order (each
    // is logged; the region's file is made without them), for the caller to tell the user.
    const QStringList& MissingFiles() const { return mMissingFiles; }

    // What the container reads of `screen`: its programs in list order, each region with its
    // type, its empty mark and how its result is made for the screen. The makers point into
    // `screen` and this builder: call them while both live, inside Build (or, for a builder
    // given a picker, at any time).
    QList<ContentProgram> ProgramsOf(const TLedFactory& screen);

    // UI thread: stores the names a build chose into the screen's objects: the catalogue name,
    // each program's PcfFileName and BcfFileName and each region's FileName. Raises, storing
    // nothing, when the screen's programs or regions no longer match the names. A call off the
    // UI thread is counted and logged as a thread violation (ModelThread).
    static void ApplyFileNames(TLedFactory& screen, const ContentFileNames& names);

private:
    std::unique_ptr<BinaryMatrixInfo> Make(MatrixType type, const MatrixSource& source,
                                           const TMonitorInfo& monitor);

    TypeMatrixPickerManager* mPicker = nullptr; // given, or the current build's own
    TypeMatrixPickerManager* mGivenPicker = nullptr;
    std::optional<quint64> mBackgroundSeed;
    QStringList mMissingFiles;
};
