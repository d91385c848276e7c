// The screen canvas frame.
#include "ui/frames/TFrameMonitor.h"

#include "model/project/TLedFactory.h"
#include "model/regions/TRegionFlashBorder.h"
#include "model/regions/TRegionImagePreview.h"

#include <QPalette>
#include <QPointer>

namespace {

// Sets the window colour and turns on auto-fill; without auto-fill the palette colour is not
// painted behind the widget.
void Paint(QWidget* widget, const QColor& color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, color);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

} // namespace

TFrameMonitor::TFrameMonitor(QWidget* parent) : QFrame(parent), mPanel(new QWidget(this))
{
    setObjectName(QStringLiteral("FrameMonitor"));
    // The frame's grey shows around the black panel.
    Paint(this, QColor(0xC0, 0xC0, 0xC0));
    mPanel->setObjectName(QStringLiteral("PanelProgramMonitor"));
    Paint(mPanel, Qt::black);
    // The controls on the panel paint every pixel they cover; the panel paints the rest.
    mPanel->setAttribute(Qt::WA_OpaquePaintEvent, false);
    // The panel starts at zero size until a screen sets the canvas size.
    mPanel->resize(0, 0);
    UpdateFrameSize();
}

// The shown program's border holds only a guarded pointer to the frame, so the screen may
// outlive it.
TFrameMonitor::~TFrameMonitor() = default;

// Returns null without a screen or for an index outside the screen's program list, so -1 (no
// program shown) gives null.
TProgramInfo* TFrameMonitor::ProgramAt(int index) const
{
    if (!mLedFactory || index < 0 || index >= mLedFactory->Programs().Count())
        return nullptr;
    return mLedFactory->Programs().GetItem(index);
}

TProgramInfo* TFrameMonitor::ShownProgram() const
{
    return ProgramAt(mProgramIndex);
}

TProgramInfo::PreviewMaker TFrameMonitor::PreviewMaker() const
{
    // The maker holds the panel through a guarded pointer and returns null once the panel is gone;
    // otherwise each call makes a new preview on the panel.
    QPointer<QWidget> panel = mPanel;
    return [panel]() -> std::unique_ptr<IRegionPreview> {
        if (!panel)
            return nullptr;
        return std::make_unique<TRegionImagePreview>(panel.data());
    };
}

QSize TFrameMonitor::sizeHint() const
{
    // The panel's size plus a margin, and the panel's size is the screen size times the zoom.
    return mPanel->size() + QSize(kFrameMargin, kFrameMargin);
}

void TFrameMonitor::UpdateFrameSize()
{
    const QSize size = sizeHint();
    // The frame may be laid out larger (the panel is then centred), never smaller.
    setMinimumSize(size);
    // The resize applies the size at once, and updateGeometry tells the layout that the hint has
    // changed.
    resize(size);
    updateGeometry();
}

void TFrameMonitor::resizeEvent(QResizeEvent* event)
{
    // Every resize goes through FrameResize, which notifies listeners and recentres the panel.
    QFrame::resizeEvent(event);
    FrameResize();
}

void TFrameMonitor::FrameResize()
{
    emit OnResized(this);
    // Centres the panel using integer halves of the spare room: a 300-wide frame with a 256-wide
    // panel puts the panel at x 22.
    mPanel->move((width() - mPanel->width()) / 2, (height() - mPanel->height()) / 2);
}

void TFrameMonitor::SetCanvasSize(int width, int height)
{
    // The panel is scaled by the zoom, but the program keeps the screen's own pixel size. For
    // example, 64 x 32 at zoom 4 makes a 256 x 128 panel.
    mPanel->resize(width * mZoom, height * mZoom);
    if (TProgramInfo* program = ShownProgram())
        program->SetSize(width, height);
    UpdateFrameSize();
}

void TFrameMonitor::FitProgram(TProgramInfo* program)
{
    // The zoom is set before the size, in the same order as SetZoom.
    program->SetZoom(mZoom);
    if (mLedFactory)
        program->SetSize(mLedFactory->Settings().Width(), mLedFactory->Settings().Height());
    // The canvas lies under the program's regions, whatever was made last.
    if (auto* canvas = dynamic_cast<TRegionImagePreview*>(program->Canvas()))
        canvas->Lower();
}

void TFrameMonitor::HookBorder(TProgramInfo* program)
{
    // The callback holds the frame through a guarded pointer and the border through a plain one. A
    // call after the frame is gone does nothing, and BorderChanged ignores a border that is not
    // the shown program's.
    QPointer<TFrameMonitor> self = this;
    const TRegionFlashBorder* border = program->FlashBorder();
    program->FlashBorder()->SetOnBorderChanged([self, border] {
        if (self)
            self->BorderChanged(border);
    });
}

void TFrameMonitor::UnhookBorder(TProgramInfo* program)
{
    // An empty function is installed in place of the frame's callback.
    program->FlashBorder()->SetOnBorderChanged({});
}

void TFrameMonitor::SetScreen(TLedFactory* screen, int programIndex, bool refresh, int regionIndex)
{
    // A refresh of the current screen, or a refresh with no screen given, only re-applies the size
    // and recentres; programIndex and regionIndex are ignored in that case.
    if (refresh && (!screen || screen == mLedFactory)) {
        if (!mLedFactory)
            return;
        SetCanvasSize(mLedFactory->Settings().Width(), mLedFactory->Settings().Height());
        FrameResize();
        return;
    }
    // Setting the same screen again without refresh changes nothing, not even the shown program.
    if (screen == mLedFactory)
        return;
    if (mLedFactory) {
        if (TProgramInfo* program = ShownProgram())
            UnhookBorder(program);
        // The old screen's programs are hidden before the switch, so none of them stays on the
        // panel.
        mLedFactory->Programs().SetVisible(false);
    }
    mLedFactory = screen;
    // Reset before ShowProgram so that it treats the index as a change, and fits and shows the
    // program even when the index equals the old one.
    mProgramIndex = -1;
    if (!mLedFactory) {
        SetCanvasSize(0, 0);
        FrameResize();
        return;
    }
    // A negative index shows the first program.
    ShowProgram(programIndex < 0 ? 0 : programIndex, regionIndex);
    // The size is applied after the program is chosen, so SetCanvasSize also sets the new
    // program's size.
    SetCanvasSize(mLedFactory->Settings().Width(), mLedFactory->Settings().Height());
    FrameResize();
}

void TFrameMonitor::ShowProgram(int programIndex, int regionIndex)
{
    if (!mLedFactory)
        return;
    TProgramInfo* program = ProgramAt(programIndex);
    // Showing the program that is already shown skips hiding and fitting, but the border is still
    // hooked and the index still reported.
    if (programIndex != mProgramIndex) {
        if (TProgramInfo* old = ShownProgram()) {
            UnhookBorder(old);
            old->SetVisible(false);
        }
        if (program) {
            // Every other program is hidden, so exactly one shows whatever came before.
            for (TProgramInfo* other : mLedFactory->Programs())
                if (other != program && other->Visible())
                    other->SetVisible(false);
            FitProgram(program);
            program->SetVisible(true);
            mProgramIndex = programIndex;
            // A negative region index selects the first region.
            program->Regions().SetSelectedIndex(regionIndex < 0 ? 0 : regionIndex);
        } else {
            // An index with no program hides all programs and leaves none shown.
            mLedFactory->Programs().SetVisible(false);
            mProgramIndex = -1;
        }
    }
    if (program)
        HookBorder(program);
    // The screen is told -1 when no program is shown.
    mLedFactory->SetCurrentProgramIndex(mProgramIndex);
}

void TFrameMonitor::SelectRegion(int regionIndex)
{
    if (TProgramInfo* program = ShownProgram())
        program->Regions().SetSelectedIndex(regionIndex);
}

void TFrameMonitor::BorderChanged(const TRegionFlashBorder* border)
{
    const TProgramInfo* program = ShownProgram();
    // A callback from a program that is no longer shown does nothing.
    if (!program || program->FlashBorder() != border)
        return;
    SetCanvasSize(mLedFactory->Settings().Width(), mLedFactory->Settings().Height());
    FrameResize();
}

void TFrameMonitor::SetZoom(int zoom)
{
    // Zooms out of range, or equal to the current one, are ignored.
    if (zoom < kMinZoom || zoom > kMaxZoom || zoom == mZoom)
        return;
    // Dividing first recovers the unzoomed size: a 256-pixel panel at zoom 4 is 64 wide, so
    // switching to zoom 2 makes it 128.
    const int width = mPanel->width() / mZoom * zoom;
    const int height = mPanel->height() / mZoom * zoom;
    mZoom = zoom;
    mPanel->resize(width, height);
    if (TProgramInfo* program = ShownProgram()) {
        program->SetZoom(zoom);
        // The program's canvas size follows the zoom, so its content area stays the screen's.
        if (mLedFactory)
            program->SetSize(mLedFactory->Settings().Width(), mLedFactory->Settings().Height());
    }
    // The frame's minimum follows the panel, so the frame can also shrink when zooming out.
    UpdateFrameSize();
}
