// The autoplay bot: reads the game's components and variables, and acts only by tapping the start
// screen's buttons and the build nodes (simulated taps headless, a tap's calls in a window).
#include "app/autoplay.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "framework/variables/variables_manager.h"
#include "game/build_manager.h"
#include "game/cloud_manager.h"
#include "game/node.h"
#include "game/wave_spawner2.h"

namespace busdefense {

using namespace engine;

namespace {

// Names the scenes give the pieces the bot looks at.
constexpr const char* PLAY_BUTTON = "BtnPlay";
constexpr const char* CONTINUE_BUTTON = "BtnContinue";
constexpr const char* LOSE_PANEL = "CanvasLose";
// The start screen shows Continue a moment after it opens (and again once the cloud save has
// loaded): the bot looks after this.
constexpr float MENU_WAIT = 1.0f;
// A tap on the start screen that leads nowhere within this time means the level did not load.
constexpr float MENU_GIVE_UP = 3.0f;
// Seconds the bot leaves a level to set itself up before it looks and plays.
constexpr float LEVEL_SETTLE = 0.2f;
// A node tapped without a turret appearing (an enemy in the way, say) is tried again after this.
constexpr float NODE_RETRY = 1.0f;
// After the win panel shows, the enemies still on the road get this long to be dealt with.
constexpr float AFTER_WIN_WAIT = 60.0f;

void Say(const std::string& line) {
    std::printf("[autoplay] %s\n", line.c_str());
    std::fflush(stdout);
}

}  // namespace

float Autoplay::Global(const char* name) const {
    Value v = Orvane::Variables::VariablesManager::GetGlobal(name);
    if (v.Is(Value::Kind::Float) || v.Is(Value::Kind::Int)) return v.AsFloat();
    return 0;
}

std::string Autoplay::Stats() const {
    return Format("money {0}, kills {1}, bus {2}/{3}", Global("Money"), Global("Total-Kill"), Global("Bus-Life"),
                  Global("Bus-LifeMax"));
}

void Autoplay::TapAt(float x, float y) {
    input_->SetMousePosition(Vector2(x, y));
    input_->SetMouseButton(0, true);
    tapHeld_ = true;
}

bool Autoplay::TapObject(GameObject* object) {
    if (!object || !object->activeInHierarchy()) return false;
    if (!input_) {
        if (auto* button = object->GetComponent<Button>()) {
            button->Press();
            return true;
        }
        if (auto* node = object->GetComponent<Node>()) {
            node->OnMouseDown();
            return true;
        }
        return false;
    }
    if (auto* rect = object->GetComponent<RectTransform>()) {
        // Screen-space canvases place their rectangles in screen pixels.
        auto corners = rect->GetWorldCorners();
        TapAt((corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2);
        return true;
    }
    Camera* camera = Camera::main();
    if (!camera) return false;
    Vector3 p = camera->WorldToScreenPoint(object->transform()->position() + Vector3(0, 0.3f, 0));
    if (p.z <= 0 || p.x < 0 || p.y < 0 || p.x >= Screen::width() || p.y >= Screen::height()) return false;
    TapAt(p.x, p.y);
    return true;
}

void Autoplay::Frame() {
    if (finished_) return;
    if (tapHeld_) {
        // Lift the finger; nothing else this frame, so the press and the release stay apart.
        input_->SetMouseButton(0, false);
        tapHeld_ = false;
        return;
    }
    Scene* active = SceneManager::GetActiveScene();
    std::string name = active ? active->name() : "";
    if (name != scene_) {
        scene_ = name;
        sceneTime_ = 0;
        menuTapped_ = false;
        spawner_ = Ref<WaveSpawner2>();
        Say("scene " + name);
    }
    sceneTime_ += Time::unscaledDeltaTime();

    WaveSpawner2* spawner = spawner_.Get();
    if (!spawner) {
        auto spawners = FindObjectsOfType<WaveSpawner2>(true);
        if (!spawners.empty()) spawner = spawners.front();
        spawner_ = Ref<WaveSpawner2>(spawner);
    }
    if (!spawner) MenuFrame();
    else LevelFrame(*spawner);
}

void Autoplay::MenuFrame() {
    if (sceneTime_ < MENU_WAIT) return;
    if (menuTapped_) {
        if (sceneTime_ - menuTapTime_ > MENU_GIVE_UP)
            Finish(EXIT_UNFINISHED, "the level did not start; still on scene " + scene_);
        return;
    }
    GameObject* cont = GameObject::Find(CONTINUE_BUTTON);
    GameObject* play = GameObject::Find(PLAY_BUTTON);
    if (TapObject(cont)) {
        Say("start screen: continue (a saved game exists)");
    } else if (TapObject(play)) {
        Say("start screen: new game");
    } else {
        Finish(EXIT_UNFINISHED, "no level and no start screen button in scene " + scene_);
        return;
    }
    menuTapped_ = true;
    menuTapTime_ = sceneTime_;
}

void Autoplay::LevelFrame(WaveSpawner2& spawner) {
    if (!levelStarted_) {
        // The level's own start logic (its starting budget, say) runs in its first frames.
        if (sceneTime_ < LEVEL_SETTLE) return;
        levelStarted_ = true;
        waveCount_ = static_cast<int>(spawner.waves.size());
        killsAtLastReport_ = Global("Total-Kill");
        Say(Format("level {0}: {1} waves; {2}", scene_, waveCount_, Stats()));
    }
    // Enemies are counted for the wave being sent when they first show up.
    for (GameObject* enemy : GameObject::TaggedObjects("Enemy"))
        if (seenEnemies_.insert(enemy->GetInstanceID()).second) spawnedInWave_[spawner.WaveIndex + 1] += 1;

    if (spawner.WaveIndex > wavesSent_) wavesSent_ = spawner.WaveIndex;
    // A sent wave is over once no enemy of it is left.
    while (wavesReported_ + 1 < wavesSent_) ReportWave(wavesReported_ + 1);
    if (wavesReported_ < wavesSent_ && WaveSpawner2::EnemiesAlive <= 0) ReportWave(wavesReported_ + 1);

    GameObject* lose = GameObject::Find(LOSE_PANEL);
    if (lose && lose->activeInHierarchy()) {
        if (wavesReported_ < wavesSent_) ReportWave(wavesReported_ + 1);
        Finish(EXIT_LOST, "lost on wave " + std::to_string(spawner.WaveIndex + 1) + ": " + Stats());
        return;
    }
    GameObject* win = spawner.canvasWin.Get();
    if (win && win->activeInHierarchy() && winTime_ < 0) {
        winTime_ = sceneTime_;
        Say("the win panel shows");
    }
    if (winTime_ >= 0) {
        const bool saved = CloudManager::CloudValue(CloudManager::SAVE_OK_KEY) > 0;
        const bool cleared = WaveSpawner2::EnemiesAlive <= 0;
        // A few frames for the save and the cloud upload to complete.
        if ((saved && cleared && sceneTime_ - winTime_ > 0.5f) || sceneTime_ - winTime_ > AFTER_WIN_WAIT) {
            if (wavesReported_ < wavesSent_) ReportWave(wavesReported_ + 1);
            Finish(EXIT_WON, Format("won {0}: all {1} waves sent; {2}; saved {3}", scene_, waveCount_, Stats(),
                                    saved ? "to the cloud" : "(no cloud save seen)"));
            return;
        }
        return;  // the panel covers the level: taps would land on its buttons
    }
    TryBuild();
}

void Autoplay::TryBuild() {
    BuildManager* manager = BuildManager::instance.Get();
    GameObject* turret = manager ? manager->GetTurretToBuild() : nullptr;
    if (!turret) return;
    // The levels price each turret kind in a global named after it ("Price-Cannon").
    const float price = Global(("Price-" + turret->name).c_str());
    const float money = Global("Money");
    if (money < price) return;

    GameObject* bus = GameObject::FindWithTag("Bus");
    Vector3 from = bus ? bus->transform()->position() : Vector3();
    std::vector<Node*> nodes = FindObjectsOfType<Node>();
    std::stable_sort(nodes.begin(), nodes.end(), [&](Node* a, Node* b) {
        return Vector3::Distance(a->transform()->position(), from) <
               Vector3::Distance(b->transform()->position(), from);
    });
    for (Node* node : nodes) {
        if (node->turret) continue;
        auto last = nodeTapTime_.find(node->GetInstanceID());
        if (last != nodeTapTime_.end() && sceneTime_ - last->second < NODE_RETRY) continue;
        if (!TapObject(node->gameObject())) continue;
        nodeTapTime_[node->GetInstanceID()] = sceneTime_;
        Say(Format("tap {0} to build a {1} for {2} (money {3})", node->gameObject()->name, turret->name, price, money));
        return;
    }
}

void Autoplay::ReportWave(int wave) {
    const float kills = Global("Total-Kill");
    Say(Format("wave {0}/{1}: spawned {2}, killed {3}; {4}", wave, waveCount_, spawnedInWave_[wave],
               kills - killsAtLastReport_, Stats()));
    killsAtLastReport_ = kills;
    wavesReported_ = wave;
}

void Autoplay::Finish(int code, const std::string& outcome) {
    finished_ = true;
    exitCode_ = code;
    Say(Format("outcome after {0:0.0} s: {1}", Time::timeAsDouble(), outcome));
}

void Autoplay::TimeUp() {
    if (finished_) return;
    if (levelStarted_ && wavesReported_ < wavesSent_) ReportWave(wavesReported_ + 1);
    for (GameObject* enemy : GameObject::TaggedObjects("Enemy")) {
        Vector3 p = enemy->transform()->position();
        Say(Format("still on the road: {0} at ({1:0.0}, {2:0.0}, {3:0.0})", enemy->name, p.x, p.y, p.z));
    }
    Finish(EXIT_UNFINISHED, "out of time in scene " + scene_ + (levelStarted_ ? "; " + Stats() : ""));
}

}  // namespace busdefense
