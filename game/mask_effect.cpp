// MaskEffect: registration only; the renderer reads the pass material.
#include "game/mask_effect.h"

ENGINE_DEFINE_TYPE(MaskEffect, "MaskEffect") {}
