// Compiling controller assets: names resolved to indices once, with errors that name the
// controller, the layer and the place.
#include "engine/animation/animator_controller.h"

#include "engine/animation/model_asset.h"
#include "engine/core/component.h"
#include "engine/core/debug.h"
#include "engine/serialization/asset_registry.h"

namespace engine {

ENGINE_DEFINE_TYPE(AnimatorController, "AnimatorController") {}

int AnimatorStringToHash(std::string_view name) {
    uint32_t h = 2166136261u;
    for (char c : name) h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
    return static_cast<int>(h);
}

namespace {

struct CompileError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::shared_ptr<CompiledController> Compile(const AnimatorController& src) {
    auto out = std::make_shared<CompiledController>();
    out->parameters = src.parameters;
    for (size_t i = 0; i < src.parameters.size(); ++i) {
        const std::string& n = src.parameters[i].name;
        if (n.empty()) throw CompileError("parameters[" + std::to_string(i) + "] has no name");
        for (size_t j = 0; j < i; ++j)
            if (src.parameters[j].name == n) throw CompileError("parameter \"" + n + "\" is declared twice");
        out->parameterHashes.push_back(AnimatorStringToHash(n));
    }
    auto param = [&](const std::string& name, const std::string& where, bool numeric) {
        for (size_t i = 0; i < src.parameters.size(); ++i)
            if (src.parameters[i].name == name) {
                auto t = src.parameters[i].type_;
                if (numeric && t != AnimatorParameterType::Float && t != AnimatorParameterType::Int)
                    throw CompileError(where + ": parameter \"" + name + "\" is not a number");
                return static_cast<int>(i);
            }
        throw CompileError(where + ": no parameter \"" + name + "\"");
    };
    auto clip = [](const std::string& path, const std::string& where) {
        std::string error;
        AnimationClip* c = LoadClipByPath(path, error);
        if (!c) throw CompileError(where + ": " + error);
        return c;
    };
    if (src.layers.empty()) throw CompileError("the controller has no layers");
    for (size_t li = 0; li < src.layers.size(); ++li) {
        const AnimatorLayerDesc& ld = src.layers[li];
        std::string lw = "layers[" + std::to_string(li) + "]";
        CompiledController::Layer layer;
        layer.name = ld.name;
        layer.weight = li == 0 ? 1.0f : ld.weight;
        layer.mask = ld.mask.Get();
        layer.ikPass = ld.ikPass;
        if (ld.states.empty()) throw CompileError(lw + " has no states");
        for (size_t si = 0; si < ld.states.size(); ++si) {
            const AnimatorStateDesc& sd = ld.states[si];
            std::string sw = lw + ".states[" + std::to_string(si) + "]";
            CompiledController::State st;
            st.name = sd.name;
            st.hash = AnimatorStringToHash(sd.name);
            st.speed = sd.speed;
            if (!sd.speedParameter.empty()) st.speedParameter = param(sd.speedParameter, sw, true);
            if (!sd.clip.empty()) {
                st.motions.push_back({clip(sd.clip, sw), 0, {}, 1});
            } else if (!sd.blendTree.children.empty()) {
                st.blendTree = true;
                st.treeType = sd.blendTree.type_;
                st.parameter = param(sd.blendTree.parameter, sw + ".blendTree", true);
                if (st.treeType == BlendTreeType::Freeform2D)
                    st.parameterY = param(sd.blendTree.parameterY, sw + ".blendTree", true);
                for (size_t ci = 0; ci < sd.blendTree.children.size(); ++ci) {
                    const BlendTreeChild& c = sd.blendTree.children[ci];
                    st.motions.push_back({clip(c.clip, sw + ".blendTree.children[" + std::to_string(ci) + "]"),
                                          c.threshold, c.position, c.timeScale});
                }
                if (st.treeType == BlendTreeType::Simple1D)
                    for (size_t ci = 1; ci < st.motions.size(); ++ci)
                        if (st.motions[ci].threshold < st.motions[ci - 1].threshold)
                            throw CompileError(sw + ".blendTree: thresholds must rise");
            }  // else an empty state: it holds the pose of the layers below
            for (const auto& m : st.motions) {
                st.thresholds.push_back(m.threshold);
                st.positions.push_back(m.position);
            }
            layer.states.push_back(std::move(st));
        }
        auto state = [&](const std::string& name, const std::string& where) {
            for (size_t i = 0; i < layer.states.size(); ++i)
                if (layer.states[i].name == name) return static_cast<int>(i);
            throw CompileError(where + ": no state \"" + name + "\"");
        };
        if (!ld.defaultState.empty()) layer.defaultState = state(ld.defaultState, lw + ".defaultState");
        for (int pass = 0; pass < 2; ++pass)
            for (size_t ti = 0; ti < ld.transitions.size(); ++ti) {
                const AnimatorTransition& td = ld.transitions[ti];
                if ((pass == 0) != td.from.empty()) continue;  // any-state transitions are checked first
                std::string tw = lw + ".transitions[" + std::to_string(ti) + "]";
                CompiledController::Transition t;
                t.from = td.from.empty() ? -1 : state(td.from, tw + ".from");
                t.to = state(td.to, tw + ".to");
                t.hasExitTime = td.hasExitTime;
                t.exitTime = td.exitTime;
                t.duration = std::max(0.0f, td.duration);
                t.offset = td.offset;
                t.canTransitionToSelf = td.canTransitionToSelf;
                for (size_t ci = 0; ci < td.conditions.size(); ++ci) {
                    const AnimatorCondition& cd = td.conditions[ci];
                    std::string cw = tw + ".conditions[" + std::to_string(ci) + "]";
                    int p = param(cd.parameter, cw, false);
                    auto type = src.parameters[static_cast<size_t>(p)].type_;
                    bool boolish = type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
                    bool flagMode = cd.mode == AnimatorConditionMode::If || cd.mode == AnimatorConditionMode::IfNot;
                    if (boolish != flagMode)
                        throw CompileError(cw + ": mode " + std::to_string(static_cast<int>(cd.mode)) +
                                           " does not suit parameter \"" + cd.parameter + "\"");
                    t.conditions.push_back({p, cd.mode, cd.threshold});
                }
                if (!t.hasExitTime && t.conditions.empty())
                    throw CompileError(tw + ": a transition needs conditions or an exit time");
                layer.transitions.push_back(std::move(t));
            }
        out->layers.push_back(std::move(layer));
    }
    return out;
}

}  // namespace

std::string AnimatorController::Check() const {
    if (compiled_) return "";
    try {
        compiled_ = Compile(*this);
        failed_ = false;
        return "";
    } catch (const CompileError& e) {
        const std::string* path = AssetRegistry::PathOf(this);
        return "animator controller \"" + (path ? *path : name) + "\": " + e.what();
    }
}

const CompiledController* AnimatorController::Compiled() const {
    if (compiled_) return compiled_.get();
    if (failed_) return nullptr;
    std::string error = Check();
    if (!error.empty()) {
        failed_ = true;
        Debug::LogError(error);
        return nullptr;
    }
    return compiled_.get();
}

}  // namespace engine
