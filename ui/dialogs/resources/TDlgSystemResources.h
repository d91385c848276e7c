// The stock-picture picker: the pictures of one category of the resource library as large
// icons, several selectable (clicking with Ctrl or Shift, or dragging a rectangle), with a
// preview of the picture under the mouse (animated for the two animated categories). The main
// window opens it modally and, after OK, adds one library-picture entry per selected index.
#pragma once

#include "ui/dialogs/resources/SystemResourcesRules.h"

#include <QBuffer>
#include <QByteArray>
#include <QDialog>

#include <memory>

class QLabel;
class QListWidget;
class QMovie;
class QPushButton;

class TDlgSystemResources : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kIconSpacingWidth = 130;
    static constexpr int kIconSpacingHeight = 140;

    // `library` (not owned; the program's stock pictures when null) gives the pictures.
    TDlgSystemResources(QWidget* owner, int category, const ResourceLibrary* library = nullptr);
    ~TDlgSystemResources() override;

    int Category() const { return mRules.Category(); }
    QListWidget* ListViewResources() const { return mList; }
    QLabel* ImageCurrent() const { return mPreview; }
    const SystemResourcesRules& Rules() const { return mRules; }
    // The indices of the selected pictures, in ascending order.
    QList<int> SelectedIndices() const;
    // The mouse is over item `index`: the preview follows.
    void HoverItem(int index);
    void Translate();

    // OK with nothing selected tells the user how to select and keeps the dialog open.
    void done(int result) override;

protected:
    void changeEvent(QEvent* event) override;

private:
    void Fill();
    void StopMovie();

    SystemResourcesRules mRules;
    QListWidget* mList;
    QLabel* mPreview;
    QPushButton* mOk;
    QPushButton* mCancel;
    // The animated preview reads its frames from these bytes while it plays.
    QByteArray mMovieBytes;
    QBuffer mMovieBuffer;
    std::unique_ptr<QMovie> mMovie;
};
