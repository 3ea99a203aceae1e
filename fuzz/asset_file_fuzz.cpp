// A data asset of any registered type, read from text, then written back and read again: the
// second read must succeed, since the writer only writes what the reader accepts.
#include <cstdlib>

#include "engine/serialization/asset_file.h"
#include "engine/serialization/json_fields.h"
#include "fuzz/fuzz_host.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::InitOnce();
    engine::ObjectPtr<engine::Object> asset;
    try {
        asset =
            engine::AssetFile::Load(engine::ParseJson(fuzz::Text(data, size), "fuzz.asset.json"), "fuzz.asset.json");
    } catch (const engine::SerializationError&) {
        return 0;
    }
    if (!asset) return 0;
    const engine::Json written = engine::AssetFile::Write(*asset);
    try {
        engine::AssetFile::Load(written, "written.asset.json");
    } catch (const engine::SerializationError&) {
        std::abort();  // a written asset that cannot be read back loses data
    }
    return 0;
}
