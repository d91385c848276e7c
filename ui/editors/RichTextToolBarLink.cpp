// The shared wiring of a rich-text tool bar to its rich-text control.
#include "ui/editors/RichTextToolBarLink.h"

#include "render/richtext/TEasyOleRichEdit.h"
#include "ui/controls/TEasyColorComboBox.h"
#include "ui/controls/TEasySpinEdit.h"
#include "ui/editors/TRichTextToolBar.h"

#include <QComboBox>
#include <QToolButton>

RichTextToolBarLink::Edit RichTextToolBarLink::Guarded(const Guard& guard, Edit edit)
{
    // The wrapper copies the guard and takes ownership of the edit. Each signal hands the edit to
    // the guard, which decides whether it runs.
    return [guard, edit = std::move(edit)] { guard(edit); };
}

void RichTextToolBarLink::ApplyColor(const TRichTextToolBar& bar, TEasyOleRichEdit& edit)
{
    // clNone means no colour is chosen, so the text keeps its colours.
    const quint32 color = bar.fontColor->SelectedColor();
    if (color != TEasyColorComboBox::clNone)
        RichTextFormat::SetColor(edit, color);
}

void RichTextToolBarLink::Connect(QObject* context, TRichTextToolBar& bar,
                                  TEasyOleRichEdit& edit, const Hooks& hooks)
{
    // The lambdas capture these raw pointers, so the bar and the control must outlive `context`,
    // which ends the connections.
    TRichTextToolBar* b = &bar;
    TEasyOleRichEdit* e = &edit;
    // `hooks` is captured by reference only while Connect runs. Guarded copies the guard, so no
    // connection refers to `hooks` afterwards.
    const auto guarded = [&hooks](Edit apply) { return Guarded(hooks.guard, std::move(apply)); };
    // currentTextChanged also fires when the owner fills the list; the guard is what stops those
    // calls. The text is read from the list when the edit runs.
    QObject::connect(b->fontName, &QComboBox::currentTextChanged, context, guarded([b, e] {
                         RichTextFormat::SetFontName(*e, b->fontName->currentText());
                     }));
    QObject::connect(b->fontSize, &QComboBox::currentTextChanged, context, guarded([b, e] {
                         // Text that is not a number gives 0, which SetFontSize ignores.
                         RichTextFormat::SetFontSize(*e, b->fontSize->currentText().toInt());
                     }));
    QObject::connect(b->fontColor, &TEasyColorComboBox::OnChange, context,
                     guarded([b, e] { ApplyColor(*b, *e); }));
    // toggled fires on both check and uncheck; isChecked gives the new state.
    QObject::connect(b->bold, &QToolButton::toggled, context,
                     guarded([b, e] { RichTextFormat::SetBold(*e, b->bold->isChecked()); }));
    QObject::connect(b->italic, &QToolButton::toggled, context,
                     guarded([b, e] { RichTextFormat::SetItalic(*e, b->italic->isChecked()); }));
    QObject::connect(b->underline, &QToolButton::toggled, context, guarded([b, e] {
                         RichTextFormat::SetUnderline(*e, b->underline->isChecked());
                     }));
    // The left, centre and right buttons are always connected, so `hooks.setAlignment` must be
    // set; calling an empty std::function throws.
    const auto align = hooks.setAlignment;
    QObject::connect(b->left, &QToolButton::clicked, context,
                     guarded([align] { align(RichTextFormat::kLeft); }));
    QObject::connect(b->center, &QToolButton::clicked, context,
                     guarded([align] { align(RichTextFormat::kCenter); }));
    QObject::connect(b->right, &QToolButton::clicked, context,
                     guarded([align] { align(RichTextFormat::kRight); }));
    // The vertical buttons are wired only when the bar has a top button and the owner gave a hook.
    // The centre and bottom buttons are taken to exist whenever the top one does.
    if (b->top && hooks.setVertAlignment) {
        const auto vertical = hooks.setVertAlignment;
        QObject::connect(b->top, &QToolButton::clicked, context,
                         guarded([vertical] { vertical(vaTop); }));
        QObject::connect(b->vCenter, &QToolButton::clicked, context,
                         guarded([vertical] { vertical(vaCenter); }));
        QObject::connect(b->bottom, &QToolButton::clicked, context,
                         guarded([vertical] { vertical(vaBottom); }));
    }
    // Word spacing is always wired; line spacing only when the bar has the control.
    QObject::connect(b->wordSpace, &TEasySpinEdit::OnChange, context,
                     guarded([b, e] { e->SetWordSpace(b->wordSpace->Value()); }));
    if (b->lineSpace)
        QObject::connect(b->lineSpace, &TEasySpinEdit::OnChange, context,
                         guarded([b, e] { e->SetLineSpace(b->lineSpace->Value()); }));
}

void RichTextToolBarLink::ShowSelection(TRichTextToolBar& bar, const TEasyOleRichEdit& edit,
                                        const RichTextFormat::SelectionState& state)
{
    // setChecked emits toggled, so the caller must keep its guard closed while this runs. The
    // horizontal alignment buttons are left to the caller.
    bar.bold->setChecked(state.bold);
    bar.italic->setChecked(state.italic);
    bar.underline->setChecked(state.underline);
    if (bar.top) {
        // Vertical alignment comes from the control, not from the selection state.
        bar.top->setChecked(edit.VertAlignment() == vaTop);
        bar.vCenter->setChecked(edit.VertAlignment() == vaCenter);
        bar.bottom->setChecked(edit.VertAlignment() == vaBottom);
    }
    RichTextFormat::ShowFontName(*bar.fontName, state.fontName);
    RichTextFormat::ShowFontSize(*bar.fontSize, state.fontSize);
    bar.fontColor->SetSelectedColor(state.color);
    // Spacing is read from the control itself rather than from `state`.
    bar.wordSpace->SetValue(edit.WordSpace());
    if (bar.lineSpace)
        bar.lineSpace->SetValue(edit.LineSpace());
}
