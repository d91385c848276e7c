// The rules of the scan-set dialog.
#include "ui/dialogs/screen/TDlgScanSetLogic.h"

#include "core/config/InstallFolders.h"
#include "core/config/TSystemConfigHandler.h"

namespace {

// Returns the position of `value` in the table, or -1 when the table lacks it. For example, a row
// count of 3 is not in {1, 2, 4, 8, 16} and gives -1.
int IndexOf(const QList<int>& values, int value)
{
    return int(values.indexOf(value));
}

// Turns one flag of BitControl into the item index of a two-item list: 0 when the flag is clear, 1
// when it is set.
int Bit(int bitControl, int bit)
{
    return (bitControl & bit) ? 1 : 0;
}

} // namespace

const QList<int>& TDlgScanSetLogic::ScanTypes()
{
    static const QList<int> values{1, 2, 4, 8, 16};
    return values;
}

const QList<int>& TDlgScanSetLogic::ScanLines()
{
    static const QList<int> values{1, 2, 4, 8, 16};
    return values;
}

const QList<int>& TDlgScanSetLogic::Wraps()
{
    static const QList<int> values{4, 8, 16};
    return values;
}

TDlgScanSetLogic::TDlgScanSetLogic(TSystemConfigHandler& handler, int editIndex)
    : mHandler(handler), mEditIndex(editIndex)
{
    // An index past the end of the list is treated as a new set. Every later check reads any
    // negative index the same way.
    if (mEditIndex >= mHandler.ScanSets().size())
        mEditIndex = -1;
}

bool TDlgScanSetLogic::ReadOnly() const
{
    // Only an existing set can be read-only, and only when it is marked as a default template.
    return mEditIndex >= 0 && mHandler.ScanSets().at(mEditIndex).DefaultTemplate;
}

TDlgScanSetLogic::TForm TDlgScanSetLogic::Load() const
{
    TForm form;
    if (mEditIndex < 0)
        return form;
    const TScanSetInfo& set = mHandler.ScanSets().at(mEditIndex);
    form.Name = mHandler.GetScanSetDisplayName(set);
    // The stored values are looked up in the tables. For example, ScanType 8 gives item 3 and
    // WindingDigit 16 gives item 2.
    form.ScanType = IndexOf(ScanTypes(), set.ScanType);
    form.Wrap = IndexOf(Wraps(), set.WindingDigit);
    form.ScanLines = IndexOf(ScanLines(), set.RowCount);
    // For BitControl 0x8820: Winding = 1 (0x8000), Str = 1 (0x0800) and JiaoTi = true (0x0020),
    // with every other list at 0.
    form.Winding = Bit(set.BitControl, kWindingBit);
    form.Str = Bit(set.BitControl, kStrBit);
    form.SecondaryWind = Bit(set.BitControl, kSecondaryWindBit);
    form.Mirror = Bit(set.BitControl, kMirrorBit);
    form.DataPolarity = Bit(set.BitControl, kDataPolarityBit);
    form.JiaoTi = (set.BitControl & kJiaoTiBit) != 0;
    // Only decoding modes 0 to 3 have an item; any other mode shows no selection.
    form.Decoding = (set.DecodedMode >= 0 && set.DecodedMode <= 3) ? set.DecodedMode : -1;
    return form;
}

TScanSetInfo TDlgScanSetLogic::Build(const TForm& form) const
{
    TScanSetInfo set;
    if (mEditIndex >= 0) {
        const TScanSetInfo& edited = mHandler.ScanSets().at(mEditIndex);
        set.DefaultTemplate = edited.DefaultTemplate;
        // An edited set keeps only the bits outside the form's flags. For example, 0x8821 &
        // ~0xF820 leaves 0x0001, to which the form's bits are then added.
        set.BitControl = edited.BitControl & ~kFormBits;
    }
    set.Name = form.Name.trimmed();
    // An item index of -1, or any index outside the table, stores 0.
    set.ScanType = ScanTypes().value(form.ScanType, 0);
    set.WindingDigit = Wraps().value(form.Wrap, 0);
    set.RowCount = ScanLines().value(form.ScanLines, 0);
    // No selected decoding item (-1) stores mode 0.
    set.DecodedMode = qMax(0, form.Decoding);
    set.ColorCount = 1;
    if (form.Winding == 1)
        set.BitControl |= kWindingBit;
    if (form.Str == 1)
        set.BitControl |= kStrBit;
    if (form.SecondaryWind == 1)
        set.BitControl |= kSecondaryWindBit;
    if (form.Mirror == 1)
        set.BitControl |= kMirrorBit;
    if (form.DataPolarity == 1)
        set.BitControl |= kDataPolarityBit;
    if (form.JiaoTi)
        set.BitControl |= kJiaoTiBit;
    return set;
}

bool TDlgScanSetLogic::Save(const TForm& form, QString& error)
{
    error.clear();
    // An empty trimmed name, or a read-only set, returns false with an empty error and stores
    // nothing.
    if (form.Name.trimmed().isEmpty() || ReadOnly())
        return false;
    const TScanSetInfo set = Build(form);
    const int action =
        mEditIndex < 0 ? TSystemConfigHandler::ssaAppend : TSystemConfigHandler::ssaReplace;
    if (!mHandler.SaveScanSetInfo(set, mEditIndex, action)) {
        // The failure reason is the path of the configuration file: the install's configuration
        // folder followed by configs.xml.
        error = InstallFolders::ConfigPath() + QStringLiteral("configs.xml");
        return false;
    }
    return true;
}
