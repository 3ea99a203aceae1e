// The build list (build.json) read from a scratch assets folder; every listed name looks up.
#include "engine/assets/build_list.h"
#include "engine/serialization/asset_registry.h"
#include "fuzz/fuzz_host.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::InitOnce();
    engine::AssetRegistry::SetRoot(fuzz::Scratch());
    fuzz::WriteScratch("build.json", fuzz::Text(data, size));
    engine::BuildList list;
    std::string error;
    if (list.LoadFile("build.json", error)) {
        for (const auto& entry : list.entries()) {
            if (!list.Has(entry.name) || list.NameAt(list.BuildIndexOf(entry.name)) != entry.name) __builtin_trap();
        }
    }
    return 0;
}
