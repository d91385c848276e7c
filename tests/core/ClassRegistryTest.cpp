// Creation by registered name and the class-not-found error.
#include "core/ClassRegistry.h"

#include <gtest/gtest.h>

namespace {

// Registers two shapes, each counting its sides as a multiple of the int it is built with, in the
// shared registry for Shape created from an int. The tests then check that creation by name passes
// that int to the constructor, and that an unknown name raises EClassNotFound carrying the name.
struct Shape
{
    virtual ~Shape() = default;
    virtual int Sides() const = 0;
};

struct Triangle : Shape
{
    explicit Triangle(int scale) : mScale(scale) {}
    int Sides() const override { return 3 * mScale; }
    int mScale;
};

struct Square : Shape
{
    explicit Square(int scale) : mScale(scale) {}
    int Sides() const override { return 4 * mScale; }
    int mScale;
};

using ShapeRegistry = ClassRegistry<Shape, int>;

} // namespace

TEST(ClassRegistryTest, CreatesRegisteredKindsByNameWithArguments)
{
    auto& registry = ShapeRegistry::Instance();
    registry.Register<Triangle>(QStringLiteral("TriangleShape"));
    registry.Register<Square>(QStringLiteral("SquareShape"));

    // Square built with 2 gives 4 * 2 = 8, which shows the argument reaches the registered
    // constructor.
    EXPECT_EQ(registry.Create(QStringLiteral("TriangleShape"), 1)->Sides(), 3);
    EXPECT_EQ(registry.Create(QStringLiteral("SquareShape"), 2)->Sides(), 8);
    EXPECT_TRUE(registry.Names().contains(QStringLiteral("SquareShape")));
}

TEST(ClassRegistryTest, UnknownNameRaisesClassNotFoundWithTheName)
{
    try {
        // Neither test registers CircleShape, so Create has to throw here before FAIL is reached.
        ShapeRegistry::Instance().Create(QStringLiteral("CircleShape"), 1);
        FAIL() << "no error raised";
    } catch (const EClassNotFound& e) {
        EXPECT_EQ(e.ClassName(), QStringLiteral("CircleShape"));
        EXPECT_TRUE(e.Message().contains(QStringLiteral("CircleShape")));
    }
}
