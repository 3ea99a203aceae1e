// Height field colliders.
#include "engine/physics/terrain_collider.h"

#include "engine/core/debug.h"
#include "engine/physics/internal/physics_world.h"

namespace engine {

using physics_internal::ShapeDesc;

// Holds a grid of height samples and describes it to the physics module as a height field.
// SetHeights swaps in a complete new grid and raises version_, which DescribeShape passes on with
// the data.
ENGINE_DEFINE_TYPE(TerrainCollider, "TerrainCollider") {}

void TerrainCollider::SetHeights(int samplesX, int samplesZ, std::vector<float> values) {
    if (samplesX < 2 || samplesZ < 2 || values.size() != static_cast<size_t>(samplesX) * samplesZ) {
        Debug::LogError("TerrainCollider.SetHeights: expected " + std::to_string(samplesX) + " x " +
                            std::to_string(samplesZ) + " samples (at least 2 x 2), got " +
                            std::to_string(values.size()),
                        this);
        return;
    }
    // Reached only with a matching count, such as 6 values for 3 x 2; a rejected call leaves grid
    // and version untouched.
    resolutionX = samplesX;
    resolutionZ = samplesZ;
    heights = std::move(values);
    ++version_;
}

void TerrainCollider::DescribeShape(ShapeDesc& d) const {
    d.kind = ShapeDesc::HEIGHT_FIELD;
    d.size = Vector3(width, height, length);
    d.resolutionX = resolutionX;
    d.resolutionZ = resolutionZ;
    // Points into the component's own vector, so replacing or resizing heights can invalidate it.
    d.heights = &heights;
    d.data = heights.data();
    d.dataSize = heights.size();
    d.dataVersion = version_;
}

}  // namespace engine
