// The stock-picture picker.
#include "ui/dialogs/resources/TDlgSystemResources.h"

#include "core/language/TextSection.h"
#include "ui/services/MessageBoxService.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMovie>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The side of the square icons and of the preview's picture area; the preview label is 4 pixels
// larger on each axis so its frame fits around a 128 x 128 picture.
constexpr int kIconSide = 128;

} // namespace

// A null `library` falls back to the program's stock pictures. The rules keep only a reference, so
// a library passed in must outlive the dialog. Every widget is parented to the dialog, so Qt
// deletes it with the dialog.
TDlgSystemResources::TDlgSystemResources(QWidget* owner, int category,
                                         const ResourceLibrary* library)
    : QDialog(owner), mRules(library ? *library : ResourceLibrary::Stock(), category),
      mList(new QListWidget(this)), mPreview(new QLabel(this)), mOk(new QPushButton(this)),
      mCancel(new QPushButton(this))
{
    mList->setObjectName(QStringLiteral("ListViewResources"));
    mList->setViewMode(QListView::IconMode);
    mList->setIconSize(QSize(kIconSide, kIconSide));
    // Each grid cell is 130 x 140, which leaves room around a 128-pixel icon.
    mList->setGridSize(QSize(kIconSpacingWidth, kIconSpacingHeight));
    mList->setMovement(QListView::Static);
    mList->setResizeMode(QListView::Adjust);
    mList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    mList->setSelectionRectVisible(true); // dragging a rectangle selects
    mList->setUniformItemSizes(true);
    mList->setMouseTracking(true);        // hot-tracking: the preview follows the mouse
    mList->viewport()->setCursor(Qt::PointingHandCursor);
    // The list always has room for at least 4 columns by 2 rows of cells, e.g. 4 * 130 + 24 = 544
    // by 2 * 140 + 8 = 288 pixels.
    mList->setMinimumSize(4 * kIconSpacingWidth + 24, 2 * kIconSpacingHeight + 8);
    mPreview->setObjectName(QStringLiteral("ImageCurrent"));
    mPreview->setFixedSize(kIconSide + 4, kIconSide + 4);
    mPreview->setAlignment(Qt::AlignCenter);
    mPreview->setFrameShape(QFrame::StyledPanel);
    mOk->setObjectName(QStringLiteral("btnOK"));
    mOk->setDefault(true);
    mCancel->setObjectName(QStringLiteral("btnCancel"));

    auto* side = new QVBoxLayout;
    side->addWidget(mPreview);
    side->addStretch(1);
    side->addWidget(mOk);
    side->addWidget(mCancel);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(mList, 1);
    layout->addLayout(side);

    // Qt emits itemEntered only while mouse tracking is on, so this depends on the
    // setMouseTracking call above. The item is turned into its row, which is the picture's index
    // in the category.
    connect(mList, &QListWidget::itemEntered, this,
            [this](QListWidgetItem* item) { HoverItem(mList->row(item)); });
    connect(mOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(mCancel, &QPushButton::clicked, this, &QDialog::reject);

    // The list is filled before the texts are set. The starting size, 6 * 130 + 220 = 1000 by 3 *
    // 140 + 40 = 460, shows about six columns and three rows next to the side panel.
    Fill();
    Translate();
    resize(6 * kIconSpacingWidth + 220, 3 * kIconSpacingHeight + 40);
}

TDlgSystemResources::~TDlgSystemResources()
{
    // The preview label may still hold the movie, so the movie is stopped and detached here, while
    // the label still exists, before the movie and its buffer are destroyed.
    StopMovie();
}

void TDlgSystemResources::Translate()
{
    // Each text is looked up in this dialog's language section; the built-in Chinese text is used
    // when the section has none.
    const TextSection texts = TextSection::Of(this);
    setWindowTitle(texts.Text(QStringLiteral("Caption"), QStringLiteral("资源选择窗口")));
    mOk->setText(texts.Caption(mOk, QStringLiteral("选择")));
    mCancel->setText(texts.Caption(mCancel, QStringLiteral("取消")));
}

void TDlgSystemResources::changeEvent(QEvent* event)
{
    // When the language changes at run time, the texts are set again.
    if (event->type() == QEvent::LanguageChange)
        Translate();
    QDialog::changeEvent(event);
}

void TDlgSystemResources::Fill()
{
    // Fill replaces the whole list. Tooltips count from 1, so the picture at index 0 shows "1".
    mList->clear();
    const std::vector<QImage> images = mRules.LoadImages();
    for (std::size_t i = 0; i < images.size(); ++i) {
        auto* item = new QListWidgetItem(QIcon(QPixmap::fromImage(images[i])), QString(), mList);
        item->setToolTip(QString::number(i + 1));
    }
    // The preview starts on the first picture, but the rules' preview index stays -1. A first
    // hover over item 0 therefore still loads that picture's bytes.
    if (!images.empty())
        mPreview->setPixmap(QPixmap::fromImage(images.front()));
}

void TDlgSystemResources::StopMovie()
{
    if (!mMovie)
        return;
    // The order matters: stop the movie, take it off the label, destroy it, and only then close
    // the buffer it was reading its frames from.
    mMovie->stop();
    mPreview->setMovie(nullptr);
    mMovie.reset();
    mMovieBuffer.close();
}

void TDlgSystemResources::HoverItem(int index)
{
    QByteArray bytes;
    if (!mRules.Hover(index, bytes))
        return;
    // For an animated category, the bytes move into a member because the QBuffer reads from that
    // array for as long as the movie plays. A local array would be gone after this call. The old
    // movie is stopped first, so its buffer is closed before it is pointed at new bytes.
    if (mRules.Animated()) {
        StopMovie();
        mMovieBytes = std::move(bytes);
        mMovieBuffer.setBuffer(&mMovieBytes);
        if (!mMovieBuffer.open(QIODevice::ReadOnly))
            return;
        // The format is given as "gif" rather than guessed, because the animated categories hold
        // GIFs.
        mMovie = std::make_unique<QMovie>(&mMovieBuffer, QByteArray("gif"));
        // If the bytes do not form a valid GIF, the new movie and its buffer are removed again.
        if (!mMovie->isValid()) {
            StopMovie();
            return;
        }
        mPreview->setMovie(mMovie.get());
        mMovie->start();
        return;
    }
    QPixmap picture;
    if (!picture.loadFromData(bytes))
        return; // a picture that cannot be read leaves the preview as it was
    // The current movie is stopped only after the new picture has decoded.
    StopMovie();
    // The picture is scaled to fit the label's inner area with its aspect ratio kept. For example,
    // a 256 x 128 picture is shown at about 128 x 64.
    mPreview->setPixmap(picture.scaled(mPreview->contentsRect().size(), Qt::KeepAspectRatio,
                                       Qt::SmoothTransformation));
}

QList<int> TDlgSystemResources::SelectedIndices() const
{
    QList<int> indices;
    // The selection model lists indexes in the order they were selected, not by row. Sorting gives
    // ascending rows, e.g. picking 5 and then 2 yields [2, 5].
    for (const QModelIndex& index : mList->selectionModel()->selectedIndexes())
        indices.append(index.row());
    std::sort(indices.begin(), indices.end());
    return indices;
}

void TDlgSystemResources::done(int result)
{
    // Every close goes through done(), whether from the OK button or the default-button Enter key.
    // An accept with nothing selected shows the hint and returns without calling QDialog::done, so
    // the dialog stays open. A reject always closes.
    if (result == QDialog::Accepted && !SystemResourcesRules::MayAccept(SelectedIndices())) {
        const TextSection texts = TextSection::Of(this);
        ShowInformation(this,
                        texts.Text(QStringLiteral("Messages.PromptNoSelected"),
                                   QStringLiteral("没有图片被选择，请点击图片选择，或者拖拽进行多选。")),
                        windowTitle());
        return;
    }
    QDialog::done(result);
}
