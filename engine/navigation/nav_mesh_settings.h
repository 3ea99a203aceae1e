// How navigation meshes are built: agent size and reach, voxel resolution. Defaults come from
// assets/navigation.json; a NavMeshSettings component in a scene overrides them for that scene.
//
// File format (every member optional, unknown members are errors):
//   { "format": "busdefense-navigation/1",
//     "agentRadius": 0.5,   // metres kept clear of walls
//     "agentHeight": 2,     // clearance needed under ceilings
//     "agentClimb": 0.4,    // highest step an agent walks up
//     "agentSlope": 45,     // steepest walkable slope, degrees (0..90)
//     "cellSize": 0.15,     // horizontal voxel size; smaller is finer and slower to build
//     "cellHeight": 0.1,    // vertical voxel size
//     "minRegionArea": 2 }  // islands smaller than this (square metres) are dropped
#pragma once

#include <string>

#include "engine/core/component.h"

namespace engine {

struct NavMeshBuildSettings {
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float agentClimb = 0.4f;
    float agentSlope = 45.0f;
    float cellSize = 0.15f;
    float cellHeight = 0.1f;
    float minRegionArea = 2.0f;

    template <class V> void Reflect(V& v) {
        v("agentRadius", agentRadius);
        v("agentHeight", agentHeight);
        v("agentClimb", agentClimb);
        v("agentSlope", agentSlope);
        v("cellSize", cellSize);
        v("cellHeight", cellHeight);
        v("minRegionArea", minRegionArea);
    }

    // Empty when every value is usable; otherwise says which one is not and why.
    std::string Validate() const;

    // Reads a settings file. On failure returns false, leaves `out` unchanged and puts a
    // message naming the file (and the member) in `error`.
    static bool LoadFile(const std::string& path, NavMeshBuildSettings& out, std::string& error);
    static bool Parse(const std::string& text, const std::string& fileName, NavMeshBuildSettings& out,
                      std::string& error);
};

// Put on any object of a scene to build that scene's mesh with other settings. The first
// active one found wins.
class NavMeshSettings : public Component, public NavMeshBuildSettings {
    ENGINE_OBJECT(NavMeshSettings, Component)
public:
    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        NavMeshBuildSettings::Reflect(v);
    }
};

}  // namespace engine
