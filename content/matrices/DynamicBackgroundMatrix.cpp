// A program's dynamic background: the background effect made over the screen, its icons
// converted and its records gathered.
#include "content/matrices/DynamicBackgroundMatrix.h"

#include "content/matrices/DynamicTextMatrix.h"
#include "core/color/TColorFilter.h"
#include "model/project/TProgramInfo.h"
#include "render/effects/dynamic/EffectsManager.h"
#include "core/language/TextSection.h"

// SourceOf copies only the name, style and speed, so ScreenRect stays an empty QRect and Seed
// stays unset; a source built this way depends on Build's bounds for its area.
DynamicBackgroundSource DynamicBackgroundMatrix::SourceOf(const TProgramInfo& program)
{
    DynamicBackgroundSource source;
    source.ProgramName = program.Name();
    source.Style = program.DynamicBackgroundStyle();
    source.Speed = program.DynamicBackgroundSpeed();
    return source;
}

std::unique_ptr<BinaryMatrixInfo>
DynamicBackgroundMatrix::Build(const MatrixSource& source, quint8 colorMode, const QRect& bounds)
{
    // Both source types are accepted, and any other type returns null rather than throwing, so
    // callers must be ready for a null result.
    DynamicBackgroundSource program;
    if (const auto* plain = MatrixSourceAs<DynamicBackgroundSource>(source))
        program = *plain;
    else if (const auto* info = MatrixSourceAs<TProgramInfo>(source))
        program = SourceOf(*info);
    else
        return nullptr;

    // No rectangle, no border and no stay: the background covers the screen and plays on.
    auto result = std::make_unique<DynamicBinaryMatrixInfo>(true);
    // The speed is narrowed to the single byte the result stores; the localised field name and the
    // program name are passed with it.
    result->SetSpeed(ToByteField(
        program.Speed,
        TextSection::Messages().Text(QStringLiteral("Comm.FieldSpeed"), QStringLiteral(u"速度")),
        program.ProgramName));

    DynamicBackgroundParams params;
    params.ProgramName = program.ProgramName;
    // Non-empty bounds win; the source's ScreenRect is used only when bounds are empty, and for a
    // source from SourceOf that rectangle is empty too.
    params.Area = TLedRect::CreateFromRect(bounds.isEmpty() ? program.ScreenRect : bounds);
    params.Seed = program.Seed;
    const auto effect = EffectsManager::GetEffectsManager().MakeBackgroundEffect(
        params, program.Style, DynamicTextMatrix::LimitsOf(Monitor()));
    // The filter's background colour is what transparent icon pixels are laid over before they are
    // converted.
    DynamicTextMatrix::FillFromEffect(*this, *effect, *result,
                                      ColorFilter().BackgroundColor(), colorMode);
    return result;
}
