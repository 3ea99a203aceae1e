// The preference store's end-of-frame commit: one state per engine that used the store, so
// that no host has to remember to hook it.
#include "engine/assets/player_prefs.h"
#include "engine/core/engine.h"

namespace engine::assets_detail {

namespace {

struct FrameCommit {
    explicit FrameCommit(Engine& engine) {
        engine.AddPhaseHook(FramePhase::FrameEnd, [] { PlayerPrefs::EndFrame(); });
    }
};

}  // namespace

void CommitPrefsAtFrameEnds() { CurrentLocal<FrameCommit>(); }

}  // namespace engine::assets_detail
