// The shared grid behind FindNearestTaggedWithin: a uniform grid over x and z of every object in
// a tag list, rebuilt lazily, at most once per frame and state.
#include "game/target_index.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace {

using engine::GameObject;

// What the tag list and the world looked like. Equal signatures mean nothing has moved and the
// list kept its storage, length and last entry. What that misses is checked on the candidates
// (activation, destruction, an object that left its slot); the one blind spot is an object
// tagged in place while another leaves, between two searches of one frame with nothing moving:
// it is found from the next frame (or the next movement) on.
struct Signature {
    uint64_t frame = 0;
    uint64_t transformChanges = 0;
    const GameObject* const* data = nullptr;
    size_t size = 0;
    const GameObject* back = nullptr;
    bool valid = false;

    bool operator==(const Signature&) const = default;
};

Signature SignatureOf(engine::Engine& engine, const std::vector<GameObject*>& list) {
    return {engine.time().frameCount,
            engine::Transform::ChangeCount(),
            list.data(),
            list.size(),
            list.empty() ? nullptr : list.back(),
            true};
}

// An object of the grid: where it was and where it sat in the tag list when the grid was built.
struct Entry {
    engine::Vector3 position;
    uint32_t index;
    engine::Ref<GameObject> object;
};

// Cells of half the range: a search then looks at about twice the area of its circle.
constexpr double CELLS_PER_RANGE = 2;
// Bounds the cell count by the object count, so that a few far-flung objects cannot make the
// grid huge: past it the cells grow instead.
constexpr size_t MAX_CELLS_PER_OBJECT = 2;
constexpr size_t MIN_CELL_LIMIT = 64;

class TagGrid {
public:
    explicit TagGrid(std::string tag) : tag_(std::move(tag)) {}
    const std::string& tag() const { return tag_; }

    NearestTagged Search(engine::Engine& engine, engine::Vector3 from, float range) {
        const std::vector<GameObject*>& list = GameObject::TaggedObjects(tag_);
        const Signature now = SignatureOf(engine, list);
        if (built_ && builtFor_ == now) {
            NearestTagged found;
            if (Query(list, from, range, found)) return found;
            built_ = false;  // something changed in a way the signature cannot see
        } else if (seen_ == now) {
            Build(list, range);
            builtFor_ = now;
            NearestTagged found;
            if (Query(list, from, range, found)) return found;
            built_ = false;
        }
        seen_ = now;
        return Scan(from, range);
    }

private:
    NearestTagged Scan(engine::Vector3 from, float range) const {
        NearestTagged nearest = FindNearestTagged(tag_, from);
        if (!nearest.object || !(nearest.distance <= range)) nearest.object = nullptr;
        return nearest;
    }

    void Build(const std::vector<GameObject*>& list, float range) {
        built_ = true;
        scratch_.clear();
        float minX = std::numeric_limits<float>::infinity(), minZ = minX;
        float maxX = -minX, maxZ = -minX;
        for (size_t i = 0; i < list.size(); ++i) {
            const engine::Vector3 p = list[i]->transform()->position();
            // A far-off or broken position is never nearer than infinity, so it can never be
            // answered: leave it out of the grid.
            if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) continue;
            scratch_.push_back({p, static_cast<uint32_t>(i), engine::Ref<GameObject>(list[i])});
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minZ = std::min(minZ, p.z);
            maxZ = std::max(maxZ, p.z);
        }
        positions_.clear();
        keys_.clear();
        if (scratch_.empty()) {
            cols_ = rows_ = 0;
            cellStart_.assign(1, 0);
            return;
        }
        minX_ = minX;
        minZ_ = minZ;
        const double spanX = static_cast<double>(maxX) - minX, spanZ = static_cast<double>(maxZ) - minZ;
        const size_t limit = std::max(MIN_CELL_LIMIT, scratch_.size() * MAX_CELLS_PER_OBJECT);
        double cell = std::isfinite(range) && range > 0 ? range / CELLS_PER_RANGE : std::max({spanX, spanZ, 1.0});
        auto count = [&](double span) { return std::floor(span / cell) + 1; };
        while (count(spanX) * count(spanZ) > static_cast<double>(limit)) cell *= 2;
        cell_ = cell;
        cols_ = static_cast<int>(count(spanX));
        rows_ = static_cast<int>(count(spanZ));

        // Counting sort into cells; within a cell entries keep their tag-list order.
        cellStart_.assign(static_cast<size_t>(cols_) * rows_ + 1, 0);
        cellOf_.resize(scratch_.size());
        for (size_t i = 0; i < scratch_.size(); ++i) {
            cellOf_[i] = static_cast<uint32_t>(CellIndex(Column(scratch_[i].position.x), Row(scratch_[i].position.z)));
            ++cellStart_[cellOf_[i] + 1];
        }
        for (size_t c = 1; c < cellStart_.size(); ++c) cellStart_[c] += cellStart_[c - 1];
        positions_.resize(scratch_.size());
        keys_.resize(scratch_.size());
        fill_.assign(cellStart_.begin(), cellStart_.end() - 1);
        for (size_t i = 0; i < scratch_.size(); ++i) {
            const uint32_t at = fill_[cellOf_[i]]++;
            positions_[at] = scratch_[i].position;
            keys_[at] = {scratch_[i].index, scratch_[i].object};
        }
        scratch_.clear();
    }

    int Column(double x) const { return Clamp(std::floor((x - minX_) / cell_), cols_); }
    int Row(double z) const { return Clamp(std::floor((z - minZ_) / cell_), rows_); }
    static int Clamp(double v, int size) { return static_cast<int>(std::clamp(v, 0.0, static_cast<double>(size - 1))); }
    size_t CellIndex(int col, int row) const { return static_cast<size_t>(row) * cols_ + col; }

    // False when a candidate shows that the grid no longer matches the tag list.
    bool Query(const std::vector<GameObject*>& list, engine::Vector3 from, float range, NearestTagged& out) const {
        out = {};
        if (!(range >= 0) || cols_ == 0) return true;
        if (!std::isfinite(from.x) || !std::isfinite(from.z)) return false;  // let the scan decide
        // A little wider than the range: a float distance can round down onto it.
        const double reach = std::isfinite(range) ? static_cast<double>(range) * (1 + 1e-5) + 1e-5
                                                  : std::numeric_limits<double>::infinity();
        const int c0 = Column(from.x - reach), c1 = Column(from.x + reach);
        const int r0 = Row(from.z - reach), r1 = Row(from.z + reach);
        // Squared distances only sort out what is surely too far; the answer is decided on the
        // same float distance that the scan computes, so that ties and the range edge agree.
        float cutoff =
            static_cast<float>(std::min(reach * reach, static_cast<double>(std::numeric_limits<float>::max())));
        uint32_t bestIndex = std::numeric_limits<uint32_t>::max();
        for (int r = r0; r <= r1; ++r) {
            const uint32_t first = cellStart_[CellIndex(c0, r)], last = cellStart_[CellIndex(c1, r) + 1];
            for (uint32_t e = first; e < last; ++e) {
                const engine::Vector3 d3 = from - positions_[e];
                const float squared = d3.sqrMagnitude();
                if (squared > cutoff) continue;
                const float d = std::sqrt(squared);  // what Vector3::Distance gives
                // As the scan: only a finite distance can be nearest, the first of equals wins.
                if (!(d <= range) || !(d < std::numeric_limits<float>::infinity())) continue;
                const Key& key = keys_[e];
                if (!(d < out.distance || (d == out.distance && key.index < bestIndex))) continue;
                GameObject* go = key.object.Get();
                if (!go || key.index >= list.size() || list[key.index] != go) return false;
                if (!go->activeInHierarchy() || go->IsDestroyed()) continue;
                out.object = go;
                out.distance = d;
                bestIndex = key.index;
                // Equal distances may come from squares a rounding apart: keep a margin.
                cutoff = std::min(cutoff, squared * (1 + 1e-6f));
            }
        }
        return true;
    }

    struct Key {
        uint32_t index;  // in the tag list
        engine::Ref<GameObject> object;
    };

    std::string tag_;
    Signature seen_;
    Signature builtFor_;
    bool built_ = false;
    double minX_ = 0, minZ_ = 0, cell_ = 1;
    int cols_ = 0, rows_ = 0;
    std::vector<uint32_t> cellStart_;
    std::vector<uint32_t> cellOf_;
    std::vector<engine::Vector3> positions_;
    std::vector<Key> keys_;
    std::vector<Entry> scratch_;
    std::vector<uint32_t> fill_;
};

// Per engine, made on first use and destroyed with it.
struct EngineGrids {
    explicit EngineGrids(engine::Engine&) {}
    std::vector<std::unique_ptr<TagGrid>> grids;

    TagGrid& For(std::string_view tag) {
        for (auto& g : grids)
            if (g->tag() == tag) return *g;
        grids.push_back(std::make_unique<TagGrid>(std::string(tag)));
        return *grids.back();
    }
};

}  // namespace

NearestTagged FindNearestTaggedWithin(std::string_view tag, engine::Vector3 from, float range) {
    engine::Engine* engine = engine::Engine::Current();
    EngineGrids* grids = engine ? engine->Local<EngineGrids>() : nullptr;
    if (!grids) return {};
    return grids->For(tag).Search(*engine, from, range);
}
