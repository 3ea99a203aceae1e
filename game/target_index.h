// The nearest object carrying a tag within a range, for searches that many objects run in the
// same frame (turrets): they share a grid of the tag's objects instead of each scanning the list.
#pragma once

#include <string_view>

#include "engine/core/math/vector3.h"
#include "game/nearest_tagged.h"

// Answers exactly what FindNearestTagged followed by `distance <= range` answers (the first of
// equally near objects in the tag index wins; inactive objects do not count); `object` is none
// when nothing is within range.
//
// The first search after anything may have changed (a new frame, a moved transform, a change of
// the tag list) is a plain scan of the tag list; a second search in the same state builds the
// grid in one more scan, and searches after that look only at the cells within range. Candidates
// are checked against the live tag index, so an object destroyed, deactivated or retagged since
// the grid was built is never answered. (An object tagged in place, with nothing moving, between
// two searches of one frame in which another leaves the tag may be seen one frame late.)
NearestTagged FindNearestTaggedWithin(std::string_view tag, engine::Vector3 from, float range);
