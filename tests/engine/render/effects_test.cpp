// Particle systems and trails: emission by rate and bursts, lives, gravity, size and colour over
// life, world against local space, a one-shot system ending and destroying its object; and what
// the frame shows: instanced billboards blended or added, a trail's ribbon behind a mover.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/trail_renderer.h"
#include "tests/engine/render/render_fixture.h"
#include "tests/support/engine_fixture.h"

namespace {

using namespace engine;

// Drives particle systems and trails through fixed steps and checks the simulated state, then
// draws frames and reads back pixels. A Step() advances 0.02 s, so expected counts and positions
// follow from the number of steps taken. MakeSystem gives a system with a fixed seed, which the
// tests configure before time moves on or a particle is emitted. EffectsDrawing adds a camera over
// a grey background and a helper that places one motionless particle. The ribbon builder is tested
// alone, on plain points with no scene.
class Particles : public testing_support::EngineTest {};

ParticleSystem* MakeSystem(Vector3 at = {}) {
    GameObject* go = GameObject::Create("Effect");
    go->transform()->SetPosition(at);
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->randomSeed = 7;
    return ps;
}

TEST_F(Particles, RateAndBurstsEmitOverTheDurationAndLoop) {
    ParticleSystem* ps = MakeSystem();
    ps->rateOverTime = 50;
    ps->bursts = {{0, 10}, {0.5f, 5}};
    ps->duration = 1;
    // A life of 10 s outlasts the whole test, so the count is everything emitted so far.
    ps->lifetimeMin = ps->lifetimeMax = 10;
    ps->maxParticles = 1000;
    Step();  // 0.02 s: the burst at 0 and one of the rate
    EXPECT_EQ(ps->particleCount(), 11);
    Step(24);  // 0.5 s: 25 of the rate, and the burst at 0.5
    EXPECT_EQ(ps->particleCount(), 10 + 25 + 5);
    Step(26);  // past 1 s: the second cycle begins with its burst at 0
    // 51 steps make 1.02 s, and 50 a second gives 51 from the rate; the tolerance of 1 allows for
    // rounding where the cycle wraps.
    EXPECT_NEAR(ps->particleCount(), 10 + 51 + 5 + 10, 1);
    ps->maxParticles = 80;
    // Without the limit this half second would add 25 from the rate and the burst of 5 to about
    // 76, well past 80, so the cap is really reached.
    Step(25);
    EXPECT_EQ(ps->particleCount(), 80) << "never more than the maximum";
}

TEST_F(Particles, ParticlesFlyFallGrowFadeAndDie) {
    ParticleSystem* ps = MakeSystem({0, 10, 0});
    ps->rateOverTime = 0;
    // With no rate either, the single particle comes from Emit below and its age is known exactly.
    ps->playOnAwake = false;
    ps->shape = ParticleShape::Cone;
    // A zero angle and radius shrink the cone to one line, so the direction does not depend on the
    // random sequence.
    ps->angle = 0;
    ps->radius = 0;
    ps->speedMin = ps->speedMax = 5;
    ps->gravity = {0, -10, 0};
    ps->lifetimeMin = ps->lifetimeMax = 1;
    ps->sizeMin = ps->sizeMax = 2;
    ps->sizeOverLifeStart = 1;
    ps->sizeOverLifeEnd = 0;
    ps->colorStart = Color(1, 0.5f, 0, 1);
    ps->colorEnd = Color(1, 0.5f, 0, 0);
    ps->transform()->SetEulerAngles({0, 90, 0});  // the cone points along +x
    Step();
    ps->Emit(1);
    Step(25);  // 0.5 s
    ASSERT_EQ(ps->particleCount(), 1);
    // Read p only before the next Step calls, which end with this particle removed.
    const Particle& p = ps->particles().front();
    EXPECT_NEAR(ps->WorldPosition(p).x, 2.5f, 0.05f) << "5 m/s along the cone";
    // The expected height is 8.75. The tolerance leaves room for the error of moving in steps
    // rather than by the exact formula.
    EXPECT_NEAR(ps->WorldPosition(p).y, 10 - 0.5f * 10 * 0.25f, 0.1f) << "falling under gravity";
    // Size 2 times a factor halfway from 1 to 0 gives 1; the alpha below fades the same way.
    EXPECT_NEAR(ps->SizeOf(p), 1.0f, 0.03f) << "half its size at half its life";
    EXPECT_NEAR(ps->ColorOf(p).a, 0.5f, 0.03f);
    // 51 steps since Emit make 1.02 s, just past the life of 1 s.
    Step(26);
    EXPECT_EQ(ps->particleCount(), 0) << "dead after its lifetime";
}

TEST_F(Particles, LocalParticlesFollowTheObjectAndWorldOnesStayBehind) {
    ParticleSystem* world = MakeSystem();
    ParticleSystem* local = MakeSystem();
    for (ParticleSystem* ps : {world, local}) {
        ps->rateOverTime = 0;
        // No speed and no rate: a change of position can come only from moving the object.
        ps->speedMin = ps->speedMax = 0;
        ps->lifetimeMin = ps->lifetimeMax = 5;
        ps->shape = ParticleShape::Point;
    }
    local->simulationSpace = ParticleSpace::Local;
    Step();
    // Both particles are born while the objects stand at the origin, before the move to x = 10.
    world->Emit(1);
    local->Emit(1);
    world->transform()->SetPosition({10, 0, 0});
    local->transform()->SetPosition({10, 0, 0});
    Step();
    EXPECT_NEAR(world->WorldPosition(world->particles().front()).x, 0, 1e-4f);
    EXPECT_NEAR(local->WorldPosition(local->particles().front()).x, 10, 1e-4f);
}

TEST_F(Particles, AOneShotSystemEndsWhenItsLastParticleDiesAndCanDestroyItsObject) {
    ParticleSystem* ps = MakeSystem();
    ps->looping = false;
    ps->duration = 0.2f;
    ps->rateOverTime = 0;
    ps->bursts = {{0, 20}};
    ps->lifetimeMin = 0.3f;
    ps->lifetimeMax = 0.5f;
    ps->stopAction = ParticleStopAction::Destroy;
    // The Ref turns false once the object is destroyed, while ps would be left dangling; after the
    // last steps only the Ref may be asked.
    Ref<GameObject> object = ps->gameObject();
    // 0.22 s is past the duration of 0.2 s but short of the least life of 0.3 s, so emission is
    // over and all 20 particles still live.
    Step(11);
    ASSERT_TRUE(object);
    EXPECT_FALSE(ps->isPlaying()) << "its duration is over";
    EXPECT_TRUE(ps->isAlive()) << "its particles still show";
    // 0.82 s in all, beyond the longest life of 0.5 s.
    Step(30);
    EXPECT_FALSE(object) << "gone with its last particle";
}

TEST_F(Particles, TheRandomSequenceIsTheSystemsOwn) {
    auto positions = [](int seed) {
        ParticleSystem* ps = MakeSystem();
        // Replaces the seed given by MakeSystem. It has to be set before Emit, which draws the
        // positions.
        ps->randomSeed = seed;
        ps->shape = ParticleShape::Sphere;
        ps->radius = 1;
        ps->Emit(5);
        std::vector<float> xs;
        for (const Particle& p : ps->particles()) xs.push_back(p.position.x);
        return xs;
    };
    Step();
    // The second system is made after the first has drawn its numbers, so a generator shared
    // between systems would give different positions.
    EXPECT_EQ(positions(3), positions(3));
    EXPECT_NE(positions(3), positions(4));
}

TEST_F(Particles, ATrailKeepsThePathForItsTimeAndForgetsWhereItWasBeforeEnabled) {
    GameObject* go = GameObject::Create("Shell");
    auto* trail = go->AddComponent<TrailRenderer>();
    trail->time = 0.1f;
    // Each move is 1 unit, far above this distance, so no step is too short to leave a point.
    trail->minVertexDistance = 0.1f;
    for (int i = 0; i < 5; ++i) {
        go->transform()->SetPosition({static_cast<float>(i), 0, 0});
        Step();
    }
    std::vector<TrailPoint> points = trail->Points();
    ASSERT_GE(points.size(), 4u);
    EXPECT_EQ(points.front().position, Vector3(4, 0, 0)) << "the head is the object";
    EXPECT_LT(points.size(), 6u) << "points older than its time are gone";
    // The move happens while the trail is disabled; enabling it must start a new path and not join
    // x = 4 to x = 50.
    trail->SetEnabled(false);
    go->transform()->SetPosition({50, 0, 0});
    trail->SetEnabled(true);
    Step();
    EXPECT_EQ(trail->Points().size(), 1u) << "no streak from where it was";
}

TEST(Ribbon, EachSegmentIsTwoTrianglesAcrossTheView) {
    std::vector<RibbonVertex> out;
    // Three points make two segments, each of two triangles with three vertices of their own: 12
    // in all. The fourth argument is where the ribbon is seen from.
    BuildRibbon({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {0.2f, 0.2f, 0}, {Color::white, Color::white, Color::clear},
                {1, 0, -10}, out);
    ASSERT_EQ(out.size(), 12u);
    // Seen from -z, the ribbon spreads along y, by half the width each side.
    EXPECT_NEAR(std::abs(out[0].position.y), 0.1f, 1e-4f);
    EXPECT_NEAR(out[0].position.z, 0, 1e-4f);
    // out still holds the 12 vertices from above, so this also shows that old contents are dropped
    // and not appended to.
    BuildRibbon({{0, 0, 0}}, {1}, {Color::white}, {0, 0, -1}, out);
    EXPECT_TRUE(out.empty()) << "one point makes no ribbon";
}

// ---- drawn ---------------------------------------------------------------------------------

class EffectsDrawing : public render_test::RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        // A skip in the base SetUp returns only from that function, so it must be checked before
        // building a scene.
        if (IsSkipped()) return;
        GameObject* go = GameObject::Create("Camera");
        go->transform()->SetPosition({0, 0, -5});
        auto* cam = go->AddComponent<Camera>();
        cam->clearFlags = CameraClearFlags::SolidColor;
        cam->backgroundColor = Color(0.2f, 0.2f, 0.2f, 1);
    }
    // Makes one particle whose place, size and colour stay fixed, so a pixel test does not depend
    // on time or chance. It is emitted at once, and its life of 100 s outlasts the draws.
    ParticleSystem* Still(Color color, ParticleBlend blend, float size) {
        ParticleSystem* ps = MakeSystem();
        ps->rateOverTime = 0;
        ps->speedMin = ps->speedMax = 0;
        ps->shape = ParticleShape::Point;
        ps->lifetimeMin = ps->lifetimeMax = 100;
        ps->sizeMin = ps->sizeMax = size;
        ps->colorStart = ps->colorEnd = color;
        ps->blend = blend;
        ps->Emit(1);
        return ps;
    }
};

TEST_F(EffectsDrawing, BillboardsAreSoftDiscsBlendedOrAdded) {
    Still(Color(1, 0, 0, 1), ParticleBlend::Alpha, 2);
    render_test::Frame f = Draw();
    const Color32 centre = f.At(f.width / 2, f.height / 2);
    EXPECT_GT(centre.r, 200);
    EXPECT_LT(centre.g, 40);
    // The background of 0.2 is 51 out of 255, untouched in the corner.
    EXPECT_TRUE(render_test::Near(f.At(2, 2), {51, 51, 51}, 2)) << "only the disc is drawn";
    // An additive one over it brightens rather than covers.
    Still(Color(0, 0, 1, 1), ParticleBlend::Additive, 2)->transform()->SetPosition({0, 0, -0.1f});
    f = Draw();
    const Color32 both = f.At(f.width / 2, f.height / 2);
    // Red must survive under the blue: alpha blending an opaque blue would have replaced it.
    EXPECT_GT(both.r, 200);
    EXPECT_GT(both.b, 200);
}

TEST_F(EffectsDrawing, ATrailDrawsARibbonWhereItsObjectWent) {
    GameObject* go = GameObject::Create("Shell");
    go->transform()->SetPosition({-1.5f, 0, 0});
    auto* trail = go->AddComponent<TrailRenderer>();
    // Long enough for the first point to remain when the second frame is drawn.
    trail->time = 10;
    trail->widthStart = trail->widthEnd = 0.5f;
    trail->colorStart = trail->colorEnd = Color(0, 1, 0, 1);
    trail->blend = ParticleBlend::Alpha;
    // Draws once at the first place so that the trail has a point there before the object jumps;
    // the frame itself is not looked at.
    Draw();
    go->transform()->SetPosition({1.5f, 0, 0});
    render_test::Frame f = Draw();
    // The object was never at the centre, only at x = -1.5 and 1.5, so green here must come from
    // the ribbon joining them.
    EXPECT_GT(f.At(f.width / 2, f.height / 2).g, 200) << "the path between the two places";
    // The background already has a green of 51, hence a limit of 80 and not one near zero.
    EXPECT_LT(f.At(f.width / 2, f.height / 2 + f.height / 4).g, 80) << "and only the path";
}

}  // namespace
