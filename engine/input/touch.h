// A finger on the screen as gameplay code sees it in one frame.
#pragma once

#include "engine/core/math/vector2.h"

namespace engine {

// Stored as numbers in game data, hence the fixed values.
enum class TouchPhase : int { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

struct Touch {
    int fingerId = 0;
    Vector2 position;  // screen pixels, origin bottom-left
    Vector2 deltaPosition;  // movement since the previous frame
    // The time that deltaPosition covers: since the previous recorded movement on frames where
    // the finger moved or lifted, 0 on the Began and Stationary frames.
    float deltaTime = 0;
    int tapCount = 1;
    TouchPhase phase = TouchPhase::Began;
};

}  // namespace engine
