// The shared nearest-in-range search answers what a scan of the tag list answers, on its scan
// path and on its grid path, also after objects change between searches of the same frame.
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "game/nearest_tagged.h"
#include "game/target_index.h"
#include "tests/game/game_fixture.h"

using namespace engine;
using game_test::GameTest;

namespace {

// The meaning of the search: the nearest active tagged object, if it is within range.
GameObject* Reference(Vector3 from, float range) {
    const NearestTagged n = FindNearestTagged("Enemy", from);
    return n.object && n.distance <= range ? n.object : nullptr;
}

std::string NameOf(const GameObject* go) { return go ? go->name : "none"; }

}  // namespace

TEST_F(GameTest, TheGridAnswersLikeAScanWithTiesInactiveObjectsAndExactRanges) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> coord(-100, 100);
    std::vector<GameObject*> enemies;
    for (int i = 0; i < 300; ++i) {
        enemies.push_back(
            Object("E" + std::to_string(i), {coord(random), coord(random) * 0.05f, coord(random)}, "Enemy"));
        if (i % 7 == 0) enemies.back()->SetActive(false);
    }
    // Exact ties: twins at one point and a cross of four around (50, 0, 50).
    for (int i = 0; i < 2; ++i) Object("Twin" + std::to_string(i), {-30, 0, 20}, "Enemy");
    const Vector3 cross{50, 0, 50};
    for (Vector3 d : {Vector3(3, 0, 0), Vector3(0, 0, 3), Vector3(-3, 0, 0), Vector3(0, 0, -3)})
        Object("Cross", cross + d, "Enemy");
    Object("Untagged", {0, 0, 0});

    struct Query {
        Vector3 from;
        float range;
    };
    std::vector<Query> queries = {{{-30, 0, 20}, 0}, {{-30, 0, 23}, 3},   {{-30, 0, 23}, 2.99f}, {cross, 3},
                                  {cross, 2.999f},   {{500, 0, 500}, 15}, {{500, 0, 500}, 1e9f}, {{0, 0, 0}, -1}};
    for (int i = 0; i < 300; ++i) {
        Vector3 from{coord(random) * 1.2f, 0, coord(random) * 1.2f};
        // Half of them at exactly the distance of some object.
        const Vector3 other = enemies[static_cast<size_t>(i) % enemies.size()]->transform()->position();
        queries.push_back({from, i % 2 ? Vector3::Distance(from, other) : coord(random) * 0.3f + 30});
    }
    // One state for all queries: the first is a scan, the second builds, the rest use the grid.
    for (const Query& q : queries) {
        SCOPED_TRACE(::testing::Message() << "from (" << q.from.x << ", " << q.from.z << ") range " << q.range);
        EXPECT_EQ(NameOf(FindNearestTaggedWithin("Enemy", q.from, q.range).object), NameOf(Reference(q.from, q.range)));
    }
}

TEST_F(GameTest, ChangesBetweenSearchesOfOneFrameAreSeenAtTheNextSearch) {
    GameObject* nearest = Object("Nearest", {1, 0, 0}, "Enemy");
    GameObject* second = Object("Second", {2, 0, 0}, "Enemy");
    GameObject* third = Object("Third", {3, 0, 0}, "Enemy");
    const Vector3 from{0, 0, 0};
    auto search = [&] { return NameOf(FindNearestTaggedWithin("Enemy", from, 10).object); };
    for (int i = 0; i < 3; ++i) ASSERT_EQ(search(), "Nearest");  // scanned, built, used

    struct Change {
        const char* name;
        std::function<void()> apply;
        std::string expected;
    };
    const std::vector<Change> changes = {
        {"deactivated", [&] { nearest->SetActive(false); }, "Second"},
        {"activated again", [&] { nearest->SetActive(true); }, "Nearest"},
        {"moved away",
         [&] {
             nearest->transform()->SetPosition({20, 0, 0});
         },
         "Second"},
        {"retagged", [&] { second->SetTag("Untagged"); }, "Third"},
        {"a nearer one made",
         [&] {
             Object("New", {0, 0, 0.5f}, "Enemy");
         },
         "New"},
        {"it is destroyed at once", [&] { Object::DestroyImmediate(GameObject::Find("New")); }, "Third"},
        {"tagged again", [&] { second->SetTag("Enemy"); }, "Second"},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        c.apply();
        for (int i = 0; i < 3; ++i) EXPECT_EQ(search(), c.expected);
    }
    (void)third;
}

TEST_F(GameTest, AnObjectRetaggedAwayIsNotAnsweredEvenWhenTheListKeepsItsLength) {
    Object("Far", {5, 0, 0}, "Enemy");
    GameObject* nearest = Object("Nearest", {1, 0, 0}, "Enemy");
    Object("Farther", {9, 0, 0}, "Enemy");
    GameObject* newcomer = Object("Newcomer", {3, 0, 0});
    auto search = [] { return NameOf(FindNearestTaggedWithin("Enemy", {}, 10).object); };
    for (int i = 0; i < 3; ++i) ASSERT_EQ(search(), "Nearest");
    // One in, one out, nothing moved: the list has its old length and last entry, but the
    // newcomer took the slot of the one that left.
    newcomer->SetTag("Enemy");
    nearest->SetTag("Untagged");
    for (int i = 0; i < 3; ++i) EXPECT_EQ(search(), "Newcomer");
}

TEST_F(GameTest, SearchesAcrossFramesFollowMovingObjects) {
    GameObject* walker = Object("Walker", {30, 0, 0}, "Enemy");
    Object("Still", {12, 0, 0}, "Enemy");
    for (int frame = 0; frame < 30; ++frame) {
        walker->transform()->SetPosition({30.0f - frame, 0, 0});
        Step();
        for (int i = 0; i < 3; ++i)
            ASSERT_EQ(NameOf(FindNearestTaggedWithin("Enemy", {}, 15).object), NameOf(Reference({}, 15))) << frame;
    }
}
