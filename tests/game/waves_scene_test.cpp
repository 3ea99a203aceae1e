// The end-to-end wave levels of tests/scenarios, loaded the way the runner loads them, with the
// arrivals checked against where the enemies really are.
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/serialization/scene_file.h"
#include "game/wave_spawner2.h"
#include "tests/game/game_fixture.h"

using namespace engine;
using game_test::GameTest;

namespace {

std::string SourceDir() {
    const char* dir = std::getenv("BUSDEFENSE_SOURCE_DIR");
    return dir ? dir : ".";
}

}  // namespace

TEST_F(GameTest, WalkersAndSeekersReachTheBusWaveAfterWave) {
    SceneManager::RegisterScene("waves_reach_bus", [](Scene& scene) {
        SceneFile::LoadFile(SourceDir() + "/tests/scenarios/waves_reach_bus.scene.json", scene);
    });
    LogCapture log;
    ASSERT_TRUE(engine.LoadSceneNow("waves_reach_bus")) << (log.Entries().empty() ? "" : log.Entries()[0].message);
    GameObject* bus = GameObject::FindWithTag("Bus");
    ASSERT_NE(bus, nullptr);

    // Every arrival is reported by the enemy's own authored logic; at that moment the enemy must
    // really stand by the bus.
    std::vector<float> arrivals;
    const int sink = Debug::AddSink([&](const LogEntry& e) {
        if (e.message.find("reached the bus") == std::string::npos) return;
        for (GameObject* enemy : GameObject::TaggedObjects("Enemy"))
            if (enemy->GetInstanceID() == e.contextId)
                arrivals.push_back(Vector3::Distance(enemy->transform()->position(), bus->transform()->position()));
    });
    Step(800);
    Debug::RemoveSink(sink);
    ASSERT_EQ(arrivals.size(), 4u);
    for (float d : arrivals) EXPECT_LT(d, 2.5f);
    const std::vector<std::string> expected = {
        "AiEnemy spawned", "AiEnemy spawned", "AiEnemy reached the bus", "AiEnemy reached the bus",
        "AINME2 spawned",  "AINME2 spawned",  "AINME2 reached the bus",  "AINME2 reached the bus",
        "win panel shown"};  // the level is won once its last wave is off the road
    EXPECT_EQ(log.Messages(LogType::Info), expected);
    EXPECT_EQ(log.Count(LogType::Warning) + log.Count(LogType::Error), 0);
    EXPECT_EQ(WaveSpawner2::EnemiesAlive, 0);
}
