// The particle simulations. Every step gives each slot one locus; a particle whose shape has
// shrunk to nothing is hidden for that step, and a respawned particle's jump is carried over
// as many steps as a byte's move needs (DynamicBackgroundEffectBase::AppendStep).
#include "render/effects/dynamic/ParticleEffects.h"

#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace {

// Direction digits 0 to 7 go round the compass clockwise from up, with y growing downwards: digit
// 2 is one pixel right, digit 4 one pixel down.
constexpr std::array<int, 8> kCompassDx{0, 1, 1, 1, 0, -1, -1, -1};
constexpr std::array<int, 8> kCompassDy{-1, -1, 0, 1, 1, 1, 0, -1};
// Every snow digit moves one pixel left, and the vertical part follows the compass table, so
// digits 2 and 6 both give a level step of (-1, 0) and the vertical parts of the eight digits sum
// to zero.
constexpr std::array<int, 8> kSnowDx{-1, -1, -1, -1, -1, -1, -1, -1};
constexpr std::array<int, 8> kSnowDy{-1, -1, 0, 1, 1, 1, 0, -1};

// Rounds towards zero, so 2.9 gives 2 and -2.9 gives -2.
int Trunc(double value)
{
    return int(std::trunc(value));
}

// Takes the next direction digit, refilling an empty run with a new digit repeated `repeats()`
// times (the digit is drawn first).
template <typename Repeats>
int NextDigit(DirectionRun& run, DynamicBackgroundEffectBase& effect, Repeats repeats)
{
    // A fresh DirectionRun has Remaining 0, so the first call draws. Random(8) is called before
    // repeats(), and changing that order changes every later draw of Random. A repeats() result of
    // 0 or less still gives the digit for this one call, and the next call draws again.
    if (run.Remaining <= 0) {
        run.Digit = effect.Random(8);
        run.Remaining = repeats();
    }
    --run.Remaining;
    return run.Digit;
}

} // namespace

// ---- ParticleShape ----

ParticleShape::ParticleShape(std::vector<QPolygonF> polygons) : mPolygons(std::move(polygons))
{
    // Widths are kept for each whole degree so that Size never turns the points itself. Left and
    // right start from the first point, then take the min and max. A shape with no points keeps
    // width 0 at every angle.
    for (int angle = 0; angle < 360; ++angle) {
        QTransform turn;
        turn.rotate(angle);
        double left = 0, right = 0;
        bool first = true;
        for (const QPolygonF& polygon : mPolygons)
            for (const QPointF& point : polygon) {
                const double x = turn.map(point).x();
                left = first ? x : std::min(left, x);
                right = first ? x : std::max(right, x);
                first = false;
            }
        mWidths[std::size_t(angle)] = right - left;
    }
}

QPainterPath ParticleShape::Path(double scale, int angleDegrees) const
{
    QPainterPath path;
    // WindingFill fills where the polygons overlap and fills the crossing centre of the star's
    // outline, which the default odd-even rule would leave empty.
    path.setFillRule(Qt::WindingFill);
    for (const QPolygonF& polygon : mPolygons) {
        path.addPolygon(polygon);
        path.closeSubpath();
    }
    // Uniform scaling commutes with rotation, so the order of the two steps does not change the
    // result, and the path stays centred on the origin.
    QTransform transform;
    transform.rotate(angleDegrees);
    transform.scale(scale, scale);
    return transform.map(path);
}

int ParticleShape::Size(double scale, int angleDegrees) const
{
    // !(scale > 0) also catches NaN, so a particle whose life has run out or gone negative gets
    // size 0.
    if (!(scale > 0))
        return 0;
    // Brings any angle into 0..359 before indexing: -90 gives (-90 + 360) % 360 = 270, and 450
    // gives (90 + 360) % 360 = 90.
    const int angle = ((angleDegrees % 360) + 360) % 360;
    // The product is rounded to 12 places first, so a width that is whole in exact arithmetic
    // does not round up a pixel.
    const double width = std::round(scale * mWidths[std::size_t(angle)] * 1e12) / 1e12;
    // For the flake's width of 20 at angle 0, scale 0.45 gives 9, and scale 0.46 gives 9.2, which
    // rounds up to 10.
    return int(std::ceil(width));
}

ParticleShape ParticleShape::Flake()
{
    // s is the sine and cosine of 45 degrees, about 0.7071. The four quads are a 20 by 4
    // horizontal bar, a 4 by 20 vertical bar, and two diagonal bars that reach 8 from the centre.
    const double s = std::sin(M_PI / 4);
    return ParticleShape({
        QPolygonF({{10, 0}, {0, 2}, {-10, 0}, {0, -2}}),
        QPolygonF({{2, 0}, {0, 10}, {-2, 0}, {0, -10}}),
        QPolygonF({{8 * s, -8 * s}, {2 * s, 2 * s}, {-8 * s, 8 * s}, {-2 * s, -2 * s}}),
        QPolygonF({{2 * s, -2 * s}, {8 * s, 8 * s}, {-2 * s, 2 * s}, {-8 * s, -8 * s}}),
    });
}

ParticleShape ParticleShape::Star()
{
    std::array<QPointF, 5> p;
    for (int i = 0; i < 5; ++i) {
        // The five points lie on a radius-10 circle, 72 degrees apart, with their coordinates
        // truncated to whole pixels. The polygon visits them in the order 0, 2, 4, 1, 3, skipping
        // one point each time, which traces a pentagram.
        const double a = 3 * M_PI / 2 + (i + 1) * 2 * M_PI / 5;
        p[std::size_t(i)] = QPointF(Trunc(10 * std::cos(a)), Trunc(10 * std::sin(a)));
    }
    return ParticleShape({QPolygonF({p[0], p[2], p[4], p[1], p[3]})});
}

// ---- Snow ----

SnowEffect::SnowEffect(const DynamicBackgroundParams& params)
    : DynamicBackgroundEffectBase(params), mFlake(ParticleShape::Flake())
{
    SetUseInfoIcon(true);
}

void SnowEffect::Simulate()
{
    const int n = SlotCount();
    const int w = Width(), h = Height();
    std::vector<double> life(std::size_t(n), 0.0);
    std::vector<QPoint> position(std::size_t(n), QPoint{});
    std::vector<DirectionRun> directions(std::size_t(n), DirectionRun{});
    // Runs until the spawn count reaches the budget or kMaxSteps steps have passed. The budget is
    // checked only when a step starts, so one step's respawns can carry SpawnCount past it.
    for (int step = 0; SpawnCount() < Budget() && step < kMaxSteps; ++step) {
        for (int i = 0; i < n; ++i) {
            // At step 0 every slot spawns, whatever its life. After that, only slots whose life
            // has fallen to 0 or below spawn.
            if (step > 0 && life[std::size_t(i)] > 0)
                continue;
            AddSpawn();
            life[std::size_t(i)] = Random(15);
            // Flakes start in the right four fifths of the width because they drift left: w = 64
            // gives Random(51) + 12.8, truncated.
            const int x = Trunc(Random(Trunc(0.8 * w)) + 0.2 * w);
            const int y = Random(h);
            position[std::size_t(i)] = QPoint(x, y);
        }
        for (int i = 0; i < n; ++i) {
            const int d =
                NextDigit(directions[std::size_t(i)], *this, [this] { return Random(10) + 5; });
            QPoint& p = position[std::size_t(i)];
            // Each unit of the snow digit is 4 pixels, so a flake moves 4 pixels left every step.
            p += QPoint(4 * kSnowDx[std::size_t(d)], 4 * kSnowDy[std::size_t(d)]);
            double& l = life[std::size_t(i)];
            // Life drops by 0.5 a step and sets the scale as life / 10, so life 10 draws the flake
            // at its 20-pixel span. At 0 or below, Size gives 0 and the slot respawns on the next
            // step.
            l -= 0.5;
            // mSpinAngle is a member and is not reset here, so the spin carries on across slots
            // and steps. Each drawn flake takes the next degree, so with n slots one flake turns n
            // degrees a step, mod 360.
            if (mSpinAngle >= 360)
                mSpinAngle = 0;
            const int angle = mSpinAngle++;
            const int s = mFlake.Size(l / 10, angle);
            // Icons are looked up by size alone, so a cached icon of size s is reused for any
            // angle and scale that give the same size.
            int icon = CachedIcon(s);
            if (icon < 0)
                icon = FilledShapeIcon(mFlake.Path(l / 10, angle), s);
            // Step 0 gives each slot its starting place and icon; every later step appends one
            // locus.
            if (step == 0)
                StartSlot(i, p.x(), p.y(), icon);
            else
                AppendStep(i, s, icon, p.x(), p.y());
        }
    }
}

// ---- Cirque ----

CirqueEffect::CirqueEffect(const DynamicBackgroundParams& params)
    : DynamicBackgroundEffectBase(params)
{
    SetUseInfoIcon(true);
}

int CirqueEffect::RingIcon(int diameter)
{
    // Caches by diameter, including the default icon for a diameter of 0 or less, so each size is
    // drawn only once.
    int icon = CachedIcon(diameter);
    if (icon >= 0)
        return icon;
    if (diameter <= 0) {
        icon = AddDefaultIcon();
    } else {
        auto picture = BackgroundPicture(diameter, diameter);
        QPainter painter(picture.get());
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(QPen(QColor(255, 0, 0), 1));
        painter.setBrush(Qt::NoBrush);
        // With antialiasing off and a 1-pixel pen, the outline of the rect (0, 0, d - 1, d - 1)
        // covers pixels 0 to d - 1, so it fills the d by d picture exactly.
        painter.drawEllipse(QRectF(0, 0, diameter - 1, diameter - 1));
        painter.end();
        icon = AddIcon(std::move(picture));
    }
    CacheIcon(diameter, icon);
    return icon;
}

void CirqueEffect::Simulate()
{
    const int n = SlotCount();
    const int w = Width(), h = Height();
    std::vector<int> radius(std::size_t(n), 0);
    std::vector<QPoint> centre(std::size_t(n), QPoint{});
    std::vector<DirectionRun> directions(std::size_t(n), DirectionRun{});
    for (int step = 0; SpawnCount() < Budget() && step < kMaxSteps; ++step) {
        for (int i = 0; i < n; ++i) {
            // Every radius starts at 0, so all slots spawn at step 0. After that, a slot respawns
            // once its radius falls below 1.
            if (radius[std::size_t(i)] >= 1)
                continue;
            AddSpawn();
            // A radius drawn as 0 is pushed negative by the same step's shrink, so that ring gets
            // size 0 and respawns on the next step.
            radius[std::size_t(i)] = Random(32);
            const int x = Random(w);
            const int y = Random(h);
            centre[std::size_t(i)] = QPoint(x, y);
        }
        for (int i = 0; i < n; ++i) {
            const int d =
                NextDigit(directions[std::size_t(i)], *this, [this] { return Random(10) + 5; });
            QPoint& c = centre[std::size_t(i)];
            // Centres drift 3 pixels a step along the compass digit.
            c += QPoint(3 * kCompassDx[std::size_t(d)], 3 * kCompassDy[std::size_t(d)]);
            int& r = radius[std::size_t(i)];
            r -= Random(2) + 1;
            // The ring's box is placed at the centre minus r so the ring stays centred: r = 5 at
            // (40, 30) gives a 10-pixel ring with its corner at (35, 25).
            const int size = r > 0 ? 2 * r : 0;
            const int icon = RingIcon(size);
            if (step == 0)
                StartSlot(i, c.x() - r, c.y() - r, icon);
            else
                AppendStep(i, size, icon, c.x() - r, c.y() - r);
        }
    }
}

// ---- Five-pointed star ----

FivePointedStarEffect::FivePointedStarEffect(const DynamicBackgroundParams& params)
    : DynamicBackgroundEffectBase(params), mStar(ParticleShape::Star())
{
    SetUseInfoIcon(true);
}

void FivePointedStarEffect::Simulate()
{
    const int n = SlotCount();
    const int w = Width(), h = Height();
    std::vector<double> scale(std::size_t(n), 0.0);
    std::vector<QPoint> position(std::size_t(n), QPoint{});
    for (int step = 0; SpawnCount() < Budget() && step < kMaxSteps; ++step) {
        for (int i = 0; i < n; ++i) {
            QPoint& p = position[std::size_t(i)];
            // Positions start at (0, 0), so every slot spawns at step 0. The move below adds 3 to
            // y before the next check, so after that a star respawns only once it falls past the
            // bottom (y > h).
            if (p.y() != 0 && p.y() <= h)
                continue;
            AddSpawn();
            const int x = Random(w);
            const int y = Random(h);
            p = QPoint(x, y);
            // Scale is counted in tenths: a draw of 7 becomes 7.3 after the first step's growth
            // and is drawn at 0.73.
            scale[std::size_t(i)] = Random(5) + 5;
        }
        for (int i = 0; i < n; ++i) {
            QPoint& p = position[std::size_t(i)];
            // Stars fall 3 pixels and grow by 0.03 of scale each step, with no upper bound, until
            // they pass the bottom.
            p.ry() += 3;
            double& sc = scale[std::size_t(i)];
            sc += 0.3;
            const int s = mStar.Size(sc / 10, 0);
            int icon = CachedIcon(s);
            if (icon < 0)
                icon = FilledShapeIcon(mStar.Path(sc / 10, 0), s);
            if (step == 0)
                StartSlot(i, p.x(), p.y(), icon);
            else
                AppendStep(i, s, icon, p.x(), p.y());
        }
    }
}

// ---- Baby's breath ----

BabysbreathEffect::BabysbreathEffect(const DynamicBackgroundParams& params)
    : DynamicBackgroundEffectBase(params), mFlake(ParticleShape::Flake())
{
    const int n = SlotCount();
    // n groups of n flakes, each flake one element: the card counts elements in 16 bits.
    const int members = n > 0 ? std::min(n, DynamicEffectLimits::kMaxElements / n) : 0;
    SetMultiplier(members);
    // The budget covers the first burst of n groups (n × members spawns) plus 4n more. With n = 10
    // and 10 members the budget is 140, so after the first 100 flakes about four more group bursts
    // fit.
    SetBudget(4 * n + n * members);
    SetUseInfoIcon(true);
}

void BabysbreathEffect::Simulate()
{
    const int groups = SlotCount();
    const int members = Multiplier();
    const int flakes = groups * members;
    const int w = Width(), h = Height();
    // Direction runs last max(w, h) steps, e.g. 128 on a 128 by 64 area, so a flake mostly keeps
    // one direction and its group spreads out in lines from the burst point.
    const int runLength = std::max(w, h);
    std::vector<double> life(std::size_t(flakes), 0.0);
    std::vector<int> angle(std::size_t(flakes), 0);
    std::vector<QPoint> position(std::size_t(flakes), QPoint{});
    std::vector<DirectionRun> directions(std::size_t(flakes), DirectionRun{});
    std::vector<char> dead(std::size_t(flakes), 0);
    // deadCount starts full, so every group bursts at step 0. A group bursts again only once all
    // its members are dead.
    std::vector<int> deadCount(std::size_t(groups), members);
    // speed divides the life lost each step: speed 1 loses 2 a step, speed 5 only 0.4.
    std::vector<int> speed(std::size_t(groups), 1);
    for (int step = 0; SpawnCount() < Budget() && step < kMaxSteps; ++step) {
        for (int g = 0; g < groups; ++g) {
            if (deadCount[std::size_t(g)] < members)
                continue;
            speed[std::size_t(g)] = Random(5) + 1;
            // Bursts start in the middle three fifths: w = 100 gives Random(60) + 20.
            const int cx = Random(Trunc(0.6 * w)) + Trunc(0.2 * w);
            const int cy = Random(Trunc(0.6 * h)) + Trunc(0.2 * h);
            for (int m = 0; m < members; ++m) {
                const std::size_t f = std::size_t(g * members + m);
                AddSpawn();
                life[f] = Random(20);
                angle[f] = Random(360);
                // All members start at the burst point with their own life and angle. The run is
                // reset so each member draws its own direction.
                position[f] = QPoint(cx, cy);
                dead[f] = 0;
                directions[f] = DirectionRun{};
            }
            deadCount[std::size_t(g)] = 0;
        }
        for (int f = 0; f < flakes; ++f) {
            const std::size_t i = std::size_t(f);
            if (dead[i]) {
                AppendHidden(f); // dead since an earlier step (never at step 0)
                continue;
            }
            const int d = NextDigit(directions[i], *this, [runLength] { return runLength; });
            // x and y take separate Random(3) multiples of the digit, so a flake wanders about its
            // run's direction rather than moving in a straight line.
            const int dx = Random(3) * kCompassDx[std::size_t(d)];
            const int dy = Random(3) * kCompassDy[std::size_t(d)];
            position[i] += QPoint(dx, dy);
            const int g = f / members;
            life[i] -= 2.0 / speed[std::size_t(g)];
            // !(life > 0) marks the flake dead once and counts it. It still gets this step's
            // locus, at size 0, and from the next step on it is hidden until its group bursts
            // again.
            if (!(life[i] > 0)) {
                dead[i] = 1;
                ++deadCount[std::size_t(g)];
            }
            const int s = mFlake.Size(life[i] / 10, angle[i]);
            int icon = CachedIcon(s);
            if (icon < 0)
                icon = FilledShapeIcon(mFlake.Path(life[i] / 10, angle[i]), s);
            if (step == 0)
                StartSlot(f, position[i].x(), position[i].y(), icon);
            else
                AppendStep(f, s, icon, position[i].x(), position[i].y());
        }
    }
}
