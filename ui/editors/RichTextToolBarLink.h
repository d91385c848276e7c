// How a rich-text tool bar drives its rich-text control, as the rich-text editor and the text
// region's frame both wire it: each control formats the selection through RichTextFormat, and
// the selection's format is shown back on the bar. What an edit does around the change (the
// owner's fill guard, focus, writing the region) is the owner's, given as its guard.
#pragma once

#include "ui/editors/RichTextFormat.h"

#include <functional>

class QObject;
class TEasyOleRichEdit;
class TRichTextToolBar;

class RichTextToolBarLink
{
public:
    using Edit = std::function<void()>;
    // Runs one edit, or skips it while the owner fills the bar.
    using Guard = std::function<void(const Edit& edit)>;

    struct Hooks
    {
        Guard guard;
        std::function<void(int alignment)> setAlignment;     // left, centre, right
        std::function<void(int alignment)> setVertAlignment; // on a bar with vertical alignment
    };

    // Wires every control of the bar (the vertical alignments and the line spacing when the bar
    // has them) to the control; the colour list on its own change signal. The connections live
    // as long as `context`.
    static void Connect(QObject* context, TRichTextToolBar& bar, TEasyOleRichEdit& edit,
                        const Hooks& hooks);
    // The edit run under the guard, for a further signal the owner connects itself.
    static Edit Guarded(const Guard& guard, Edit edit);
    // Colours the selection with the colour chosen in the bar's list (none: nothing).
    static void ApplyColor(const TRichTextToolBar& bar, TEasyOleRichEdit& edit);
    // Shows the selection's styles, font, colour and word spacing on the bar, and the control's
    // line spacing and vertical alignment on a bar that has them. The owner guards the fill.
    static void ShowSelection(TRichTextToolBar& bar, const TEasyOleRichEdit& edit,
                              const RichTextFormat::SelectionState& state);
};
