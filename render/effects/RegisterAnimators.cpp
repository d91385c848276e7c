// The one place where the entry-effect kinds are registered by name. The family bases
// (ConsecutiveMove, Overlap ...) are not registered: only kinds are made by name.
#include "render/effects/RegisterAnimators.h"

#include "render/effects/ConsecutiveMoveAnimators.h"
#include "render/effects/DirectAnimators.h"
#include "render/effects/Effect.h"
#include "render/effects/ShapedAnimators.h"
#include "render/effects/WipeAnimators.h"

void RegisterAnimators()
{
    // Each string must equal what AnimateTypeName returns for its type, because CreateEffect looks
    // kinds up by that name; a type whose name is missing here raises EClassNotFound when an
    // effect of it is made.
    EffectRegistry& registry = EffectRegistry::Instance();
    // Animator01 shows each page at once and sets Finished on every call.
    registry.Register<Animator01>(QStringLiteral("Animator01"));
    // Kinds 49 to 52 are the continuous moves without blink: horizontal with direction +1 and -1,
    // then vertical with +1 and -1.
    registry.Register<Animator49>(QStringLiteral("Animator49"));
    registry.Register<Animator50>(QStringLiteral("Animator50"));
    registry.Register<Animator51>(QStringLiteral("Animator51"));
    registry.Register<Animator52>(QStringLiteral("Animator52"));
    // From here up to Animator48 the kinds are registered by class name only, and the string has
    // to be spelt exactly as the class.
    registry.Register<Animator06>(QStringLiteral("Animator06"));
    registry.Register<Animator07>(QStringLiteral("Animator07"));
    registry.Register<Animator08>(QStringLiteral("Animator08"));
    registry.Register<Animator09>(QStringLiteral("Animator09"));
    registry.Register<Animator10>(QStringLiteral("Animator10"));
    registry.Register<Animator11>(QStringLiteral("Animator11"));
    registry.Register<Animator12>(QStringLiteral("Animator12"));
    registry.Register<Animator13>(QStringLiteral("Animator13"));
    registry.Register<Animator14>(QStringLiteral("Animator14"));
    registry.Register<Animator15>(QStringLiteral("Animator15"));
    registry.Register<Animator16>(QStringLiteral("Animator16"));
    registry.Register<Animator17>(QStringLiteral("Animator17"));
    // Animator18 is the nine-frame blink that ends by itself at counter 10.
    registry.Register<Animator18>(QStringLiteral("Animator18"));
    registry.Register<Animator19>(QStringLiteral("Animator19"));
    registry.Register<Animator20>(QStringLiteral("Animator20"));
    registry.Register<Animator21>(QStringLiteral("Animator21"));
    registry.Register<Animator22>(QStringLiteral("Animator22"));
    registry.Register<Animator23>(QStringLiteral("Animator23"));
    registry.Register<Animator24>(QStringLiteral("Animator24"));
    registry.Register<Animator25>(QStringLiteral("Animator25"));
    registry.Register<Animator26>(QStringLiteral("Animator26"));
    registry.Register<Animator27>(QStringLiteral("Animator27"));
    registry.Register<Animator28>(QStringLiteral("Animator28"));
    registry.Register<Animator29>(QStringLiteral("Animator29"));
    registry.Register<Animator30>(QStringLiteral("Animator30"));
    registry.Register<Animator31>(QStringLiteral("Animator31"));
    registry.Register<Animator32>(QStringLiteral("Animator32"));
    // Animator33 is the shrinking brick cover and Animator34 the ten-frame colour-swap blink,
    // whose even frames return the first page rather than the output.
    registry.Register<Animator33>(QStringLiteral("Animator33"));
    registry.Register<Animator34>(QStringLiteral("Animator34"));
    registry.Register<Animator35>(QStringLiteral("Animator35"));
    registry.Register<Animator36>(QStringLiteral("Animator36"));
    registry.Register<Animator37>(QStringLiteral("Animator37"));
    registry.Register<Animator38>(QStringLiteral("Animator38"));
    registry.Register<Animator39>(QStringLiteral("Animator39"));
    registry.Register<Animator40>(QStringLiteral("Animator40"));
    registry.Register<Animator41>(QStringLiteral("Animator41"));
    registry.Register<Animator42>(QStringLiteral("Animator42"));
    registry.Register<Animator43>(QStringLiteral("Animator43"));
    registry.Register<Animator44>(QStringLiteral("Animator44"));
    registry.Register<Animator45>(QStringLiteral("Animator45"));
    registry.Register<Animator46>(QStringLiteral("Animator46"));
    registry.Register<Animator47>(QStringLiteral("Animator47"));
    registry.Register<Animator48>(QStringLiteral("Animator48"));
    // Animator888 alternates page and background and never returns null, so whatever plays it has
    // to end it.
    registry.Register<Animator888>(QStringLiteral("Animator888"));
    // Kinds 889 to 892 repeat the four moves of 49 to 52 with blink set, so a background frame
    // comes between every two steps.
    registry.Register<Animator889>(QStringLiteral("Animator889"));
    registry.Register<Animator890>(QStringLiteral("Animator890"));
    registry.Register<Animator891>(QStringLiteral("Animator891"));
    // The list holds 53 entries, the count the header states; a new kind that is declared but not
    // registered here cannot be made by name.
    registry.Register<Animator892>(QStringLiteral("Animator892"));
}
