// The entry effects a region or a flash-border side can play on the screen canvas. The member
// names are the class names under which the effects are registered.
#pragma once

#include <QString>

#include <cstdint>

// One byte in project files. The names keep their historical numbers: ordinals 2..5 are named
// 49..52 and ordinals 49..53 are named 888..892; every other member is named after its ordinal.
enum class AnimateType : std::uint8_t {
    Auto = 0,
    Animator01 = 1,
    Animator49 = 2,
    Animator50 = 3,
    Animator51 = 4,
    Animator52 = 5,
    Animator06 = 6,
    Animator07,
    Animator08,
    Animator09,
    Animator10,
    Animator11,
    Animator12,
    Animator13,
    Animator14,
    Animator15,
    Animator16,
    Animator17,
    Animator18,
    Animator19,
    Animator20,
    Animator21,
    Animator22,
    Animator23,
    Animator24,
    Animator25,
    Animator26,
    Animator27,
    Animator28,
    Animator29,
    Animator30,
    Animator31,
    Animator32,
    Animator33,
    Animator34,
    Animator35,
    Animator36,
    Animator37,
    Animator38,
    Animator39,
    Animator40,
    Animator41,
    Animator42,
    Animator43,
    Animator44,
    Animator45,
    Animator46,
    Animator47,
    Animator48,
    Animator888 = 49,
    Animator889,
    Animator890,
    Animator891,
    Animator892 = 53,
};

inline constexpr int kAnimateTypeCount = 54;

// The member name of a value: "Auto", "Animator01", "Animator49" ...
QString AnimateTypeName(AnimateType type);

// The value of an ordinal read from a project file; an ordinal outside 0..53 raises
// EClassNotFound (no class can be found for it), so it never indexes past the name table.
AnimateType AnimateTypeFromOrdinal(int ordinal);
