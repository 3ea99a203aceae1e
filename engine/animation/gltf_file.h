// glTF 2.0 files for the engine's importers (meshes in render, skeletons and clips here), read
// by tinygltf, whose implementation engine/animation compiles once. Images are not decoded.
#pragma once

#include <filesystem>
#include <string>

#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#define TINYGLTF_USE_CPP14
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <tiny_gltf.h>
#pragma GCC diagnostic pop

namespace engine {

// A .glb (binary) or .gltf (text) file; false with a message naming the file.
bool ReadGltfFile(const std::filesystem::path& file, tinygltf::Model& model, std::string& error);

}  // namespace engine
