// The pieces that show the fight: health bars over hurt enemies, effect pieces that fly and end,
// the hit flash and the camera shake, and the "+N" text of a kill.
#include <cmath>

#include "engine/render/camera.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "framework/variables/local_variables.h"
#include "game/feel/action_floating_text.h"
#include "game/feel/health_bar.h"
#include "game/feel/hit_flash.h"
#include "game/feel/short_lived.h"
#include "tests/game/game_fixture.h"

using namespace engine;
using game_test::GameTest;
using Orvane::Variables::DataType;

namespace {

// Plain pointers into one enemy built by MakeEnemy. They own nothing and are good only while root
// and its children exist.
struct Enemy {
    GameObject* root;
    // Result of looking up "HP" on the root's LocalVariables, so it is null if the lookup fails;
    // the test asserts it before writing through it.
    Orvane::Variables::Variable* hp;
    HealthBar* health;
    GameObject* bar;
    Transform* fill;
};

// An enemy as the templates build it: HP starting at 0 (the spawn sets it a frame later), the
// bar hidden, a fill under the bar.
Enemy MakeEnemy() {
    GameObject* root = GameObject::Create("Walker");
    auto* locals = root->AddComponent<Orvane::Variables::LocalVariables>();
    auto* holder = root->AddComponent<Orvane::Variables::MBVariable>();
    holder->variable = Orvane::Variables::Variable("HP", DataType::Number, Value(0.0f), false);
    // The holder goes into references before RequireInit, and Get("HP") comes last, so the lookup
    // runs on a list that already contains the variable.
    locals->references.emplace_back(holder);
    locals->RequireInit(true);
    GameObject* anchor = GameObject::Create("HealthBar");
    anchor->transform()->SetParent(root->transform(), false);
    GameObject* bar = GameObject::Create("Bar");
    bar->transform()->SetParent(anchor->transform(), false);
    bar->SetActive(false);
    GameObject* fill = GameObject::Create("BarFill");
    fill->transform()->SetParent(bar->transform(), false);
    fill->AddComponent<MeshRenderer>();
    // The component sits on the anchor, which stays active, and not on the bar, which it has to
    // switch on again after hiding it.
    auto* health = anchor->AddComponent<HealthBar>();
    health->bar = bar;
    health->fill = fill->transform();
    // Scale of the fill along x at full health. With the fill centred on its own position, the
    // bar's left end is at -width / 2, here -1.
    health->width = 2.0f;
    return {root, locals->Get("HP"), health, bar, fill->transform()};
}

}  // namespace

TEST_F(GameTest, HealthBarShowsOnlyBelowFullHealthAndFollowsIt) {
    GameObject* camera = Object("Camera", {0, 20, -20});
    camera->AddComponent<Camera>();
    camera->SetTag("MainCamera");
    // The tilt gives the rotation check below its force: under an unrotated camera, a bar that
    // never turned would pass too.
    camera->transform()->SetEulerAngles({45, 0, 0});
    Enemy e = MakeEnemy();
    ASSERT_NE(e.hp, nullptr);
    Step();
    EXPECT_FALSE(e.bar->activeSelf()) << "no health known yet";
    struct Case {
        float hp;
        bool shown;
        float fraction;
    };
    // The first positive value is the full health.
    const Case cases[] = {{150, false, 1}, {90, true, 0.6f}, {15, true, 0.1f},
                          {150, false, 1}, {-20, false, 0},  {0, false, 0}};
    // The cases run in order on one enemy, since the full health is learned from the first: 150
    // sets it, then 90 / 150 = 0.6 and 15 / 150 = 0.1. Back at 150 the bar hides again, and -20
    // gives a fraction of 0, not a negative one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hp);
        e.hp->varNum.Set(c.hp);
        Step();
        EXPECT_EQ(e.bar->activeSelf(), c.shown);
        EXPECT_NEAR(e.health->Fraction(), c.fraction, 1e-4f);
        // Size, place and rotation matter only while the bar is visible; the fraction is checked
        // for hidden bars as well.
        if (!c.shown) continue;
        // At 90 health the fill is 2 * 0.6 = 1.2 wide, so its centre has to move to -0.4 for the
        // left end to stay at -0.4 - 0.6 = -1.
        EXPECT_NEAR(e.fill->localScale().x, 2.0f * c.fraction, 1e-4f);
        // The fill keeps to the bar's left end.
        EXPECT_NEAR(e.fill->localPosition().x - e.fill->localScale().x / 2, -1.0f, 1e-4f);
        // Turned to the screen: the bar faces the way the camera looks.
        EXPECT_NEAR(Quaternion::Angle(e.bar->transform()->rotation(), camera->transform()->rotation()), 0, 0.5f);
    }
}

TEST_F(GameTest, ShortLivedPiecesFlyFallRestAndEnd) {
    GameObject* spark = Object("Spark", {0, 2, 0});
    auto* piece = spark->AddComponent<ShortLived>();
    piece->lifetime = 0.5f;
    piece->velocity = {5, 0, 0};
    piece->gravity = 100;
    piece->stopAtGround = true;
    piece->endScale = 0;
    // Tells whether the piece still exists. After the last steps only this may be read, because
    // spark and piece then point to a destroyed object.
    Ref<GameObject> alive = spark;
    Step(10);  // 0.2 s
    ASSERT_TRUE(alive);
    const Vector3 p = spark->transform()->position();
    // 0.2 s at 5 per second is about 1 unit, so 0.5 leaves room for how single frames are counted.
    EXPECT_GT(p.x, 0.5f) << "it flies";
    EXPECT_NEAR(p.y, 0.05f, 1e-4f) << "it fell 2 m in 0.2 s under 100 m/s², and rests on the ground";
    Step();
    EXPECT_NEAR(spark->transform()->position().x, p.x, 1e-4f) << "resting, it no longer flies";
    EXPECT_LT(spark->transform()->localScale().x, 1.0f) << "it shrinks toward its end scale";
    // Makes 10 + 1 + 16 = 27 frames, or 0.54 s, just past the lifetime of 0.5 s.
    Step(16);
    EXPECT_FALSE(alive) << "gone after its lifetime";
}

TEST_F(GameTest, HitFlashLightsTheMeshesAndGivesBackTheirOwnEmission) {
    GameObject* bus = Object("Bus");
    auto* renderer = bus->AddComponent<MeshRenderer>();
    ObjectPtr<Material> shared = Material::Create(ShaderKind::Lit, Color::white);
    // An emission other than black, so that a flash which merely switched emission off at its end
    // would fail the last check.
    shared->emissionColor = Color(0.1f, 0.2f, 0.3f, 1);
    renderer->SetSharedMaterial(shared.get());
    auto* flash = bus->AddComponent<HitFlash>();
    flash->flashColor = Color(1, 0, 0, 1);
    flash->duration = 0.1f;
    Step();
    // No step follows before the colour is checked: Flash itself must apply it, not the next
    // update.
    flash->Flash();
    EXPECT_EQ(renderer->material()->emissionColor, Color(1, 0, 0, 1));
    EXPECT_EQ(shared->emissionColor, Color(0.1f, 0.2f, 0.3f, 1)) << "the shared material of other buses is untouched";
    // Six frames are 0.12 s, one more than the 0.1 s duration needs, so rounding in the summed
    // frame times cannot decide the result.
    Step(6);
    EXPECT_FALSE(flash->Flashing());
    EXPECT_EQ(renderer->material()->emissionColor, Color(0.1f, 0.2f, 0.3f, 1));
}

TEST_F(GameTest, CameraShakeEndsWhereTheCameraWas) {
    GameObject* camera = Object("Camera");
    // Away from the origin, so that a shake ending at zero instead of at the camera's own place is
    // caught.
    camera->transform()->SetLocalPosition({0, 0, -62});
    auto* shake = camera->AddComponent<CameraShake>();
    Step();
    shake->Shake();
    // Keeps the largest offset over ten frames, since in a single frame the shake may pass close
    // to the rest position.
    float moved = 0;
    for (int i = 0; i < 10; ++i) {
        Step();
        moved = std::max(moved, Vector3::Distance(camera->transform()->localPosition(), {0, 0, -62}));
    }
    EXPECT_GT(moved, 0.1f);
    // With the ten frames above this is 0.6 s after Shake. The component runs on its default
    // settings, so a default shake lasting longer than that would fail here.
    Step(20);
    EXPECT_LT(Vector3::Distance(camera->transform()->localPosition(), {0, 0, -62}), 1e-4f);
}

TEST_F(GameTest, FloatingTextHoldsTheValueOfTheMoment) {
    auto* locals = Object("Kill")->AddComponent<Orvane::Variables::LocalVariables>();
    auto* holder = locals->gameObject()->AddComponent<Orvane::Variables::MBVariable>();
    holder->variable = Orvane::Variables::Variable("Pay", DataType::Number, Value(10.0f), false);
    locals->references.emplace_back(holder);
    locals->RequireInit(true);
    auto* action = locals->gameObject()->AddComponent<ActionFloatingText>();
    action->message = Orvane::Localization::LocString("+{0}");
    EXPECT_EQ(action->Text(locals->gameObject()), "+{0}") << "a plain text unless it shows its variable";
    action->showVariable = true;
    action->variable.variableType = Orvane::Variables::VariableProperty::GetVarType::LocalVariable;
    action->variable.local.name = "Pay";
    // The variable is looked up on the object handed to Text, which here is also the one carrying
    // the action.
    action->variable.local.targetType = Orvane::Variables::HelperLocalVariable::Target::Invoker;
    EXPECT_EQ(action->Text(locals->gameObject()), "+10");
    // Text reads the variable anew on each call, so the same action shows the new amount without
    // being set up again.
    locals->Get("Pay")->varNum.Set(20);
    EXPECT_EQ(action->Text(locals->gameObject()), "+20");
    // Whole numbers print without decimals, as 10 and 20 did, while a fraction keeps its digits.
    locals->Get("Pay")->varNum.Set(2.5f);
    EXPECT_EQ(action->Text(locals->gameObject()), "+2.5");
}

TEST_F(GameTest, AlignToMotionPointsWhereItMoves) {
    GameObject* shell = Object("Shell");
    shell->AddComponent<AlignToMotion>();
    // A frame without movement gives no direction to turn to. It also leaves the origin as the
    // place the next move is measured from.
    Step();
    EXPECT_EQ(shell->transform()->rotation(), Quaternion::identity) << "standing still it keeps its turn";
    // The position is set directly, with no velocity anywhere, so the heading has to come from the
    // change of position between frames: (1, 0, 0) - (0, 0, 0).
    shell->transform()->SetPosition({1, 0, 0});
    Step();
    EXPECT_TRUE(Approximately(shell->transform()->forward(), {1, 0, 0}, 1e-4f));
}
