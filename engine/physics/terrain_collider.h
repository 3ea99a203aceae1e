// A height field collider. The grid has resolutionX by resolutionZ samples spread over
// width (X) by length (Z), starting at the object's position and extending along +X and +Z;
// a sample's height is heights[z * resolutionX + x] * height. Always static.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/physics/collider.h"

namespace engine {

class TerrainCollider : public Collider {
    ENGINE_OBJECT(TerrainCollider, Collider)
public:
    float width = 100;
    float length = 100;
    float height = 1;  // scale of the samples
    int resolutionX = 0;
    int resolutionZ = 0;
    std::vector<float> heights;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("width", width);
        v("length", length);
        v("height", height);
        v("resolutionX", resolutionX);
        v("resolutionZ", resolutionZ);
        v("heights", heights);
    }

    // Replaces the grid. Edits made to `heights` in place take effect after this call (or
    // when the size of the list changes).
    void SetHeights(int samplesX, int samplesZ, std::vector<float> values);
    uint64_t heightsVersion() const noexcept { return version_; }

protected:
    void DescribeShape(physics_internal::ShapeDesc& desc) const override;

private:
    uint64_t version_ = 0;
};

}  // namespace engine
