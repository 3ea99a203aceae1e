// Controller state machine and layer evaluation.
#include "engine/animation/controller_state.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/animation_clip.h"
#include "engine/animation/avatar.h"

namespace engine {

void BlendWeights1D(const std::vector<float>& thresholds, float x, std::vector<float>& out) {
    const size_t n = thresholds.size();
    out.assign(n, 0.0f);
    if (n == 0) return;
    if (n == 1 || x <= thresholds.front()) {
        out.front() = 1;
        return;
    }
    if (x >= thresholds.back()) {
        out.back() = 1;
        return;
    }
    for (size_t i = 0; i + 1 < n; ++i) {
        float a = thresholds[i], b = thresholds[i + 1];
        if (x >= a && x <= b) {
            float u = b > a ? (x - a) / (b - a) : 0.0f;
            out[i] = 1 - u;
            out[i + 1] = u;
            return;
        }
    }
}

void BlendWeights2D(const std::vector<Vector2>& points, Vector2 p, std::vector<float>& out) {
    const size_t n = points.size();
    out.assign(n, 0.0f);
    if (n == 0) return;
    float total = 0;
    for (size_t i = 0; i < n; ++i) {
        Vector2 pi = p - points[i];
        float w = 1;
        for (size_t j = 0; j < n && w > 0; ++j) {
            if (j == i) continue;
            Vector2 ij = points[j] - points[i];
            float len2 = ij.x * ij.x + ij.y * ij.y;
            if (len2 < 1e-12f) continue;  // coincident points share the weight
            w = std::min(w, 1 - (pi.x * ij.x + pi.y * ij.y) / len2);
        }
        out[i] = std::max(w, 0.0f);
        total += out[i];
    }
    if (total <= 0) {
        // Cannot happen for distinct points; keep a defined answer: the nearest point.
        size_t best = 0;
        float bestD = 1e30f;
        for (size_t i = 0; i < n; ++i) {
            Vector2 d = p - points[i];
            if (d.x * d.x + d.y * d.y < bestD) bestD = d.x * d.x + d.y * d.y, best = i;
        }
        out[best] = 1;
        return;
    }
    for (float& w : out) w /= total;
}

ControllerState::ControllerState(const CompiledController* controller) : c_(controller) {
    if (!c_) return;
    for (const AnimatorParameter& p : c_->parameters) params_.push_back({p.defaultFloat, p.defaultInt, p.defaultBool});
    layers_.resize(c_->layers.size());
    for (size_t i = 0; i < layers_.size(); ++i) {
        layers_[i].weight = c_->layers[i].weight;
        layers_[i].current.state = c_->layers[i].defaultState;
        // The first frame fires events at time 0.
        layers_[i].current.prevNormalized = -1e-9;
    }
}

int ControllerState::ParameterIndex(int hash) const {
    if (!c_) return -1;
    for (size_t i = 0; i < c_->parameterHashes.size(); ++i)
        if (c_->parameterHashes[i] == hash) return static_cast<int>(i);
    return -1;
}

namespace {
bool Is(const CompiledController* c, int index, AnimatorParameterType t) {
    return index >= 0 && c->parameters[static_cast<size_t>(index)].type_ == t;
}
}  // namespace

bool ControllerState::SetFloat(int hash, float value) {
    int i = ParameterIndex(hash);
    if (!Is(c_, i, AnimatorParameterType::Float)) return false;
    params_[static_cast<size_t>(i)].f = value;
    return true;
}
bool ControllerState::SetInteger(int hash, int value) {
    int i = ParameterIndex(hash);
    if (!Is(c_, i, AnimatorParameterType::Int)) return false;
    params_[static_cast<size_t>(i)].i = value;
    return true;
}
bool ControllerState::SetBool(int hash, bool value) {
    int i = ParameterIndex(hash);
    if (!Is(c_, i, AnimatorParameterType::Bool)) return false;
    params_[static_cast<size_t>(i)].b = value;
    return true;
}
bool ControllerState::SetTrigger(int hash) {
    int i = ParameterIndex(hash);
    if (!Is(c_, i, AnimatorParameterType::Trigger)) return false;
    params_[static_cast<size_t>(i)].b = true;
    return true;
}
bool ControllerState::ResetTrigger(int hash) {
    int i = ParameterIndex(hash);
    if (!Is(c_, i, AnimatorParameterType::Trigger)) return false;
    params_[static_cast<size_t>(i)].b = false;
    return true;
}
float ControllerState::GetFloat(int hash) const {
    int i = ParameterIndex(hash);
    if (i < 0) return 0;
    const ParamValue& v = params_[static_cast<size_t>(i)];
    return Is(c_, i, AnimatorParameterType::Int) ? static_cast<float>(v.i) : v.f;
}
int ControllerState::GetInteger(int hash) const {
    int i = ParameterIndex(hash);
    if (i < 0) return 0;
    const ParamValue& v = params_[static_cast<size_t>(i)];
    return Is(c_, i, AnimatorParameterType::Float) ? static_cast<int>(v.f) : v.i;
}
bool ControllerState::GetBool(int hash) const {
    int i = ParameterIndex(hash);
    return i >= 0 && params_[static_cast<size_t>(i)].b;
}

const CompiledController::State* ControllerState::StateOf(const LayerRun&, const Run& r, int layer) const {
    const auto& states = c_->layers[static_cast<size_t>(layer)].states;
    if (r.state < 0 || static_cast<size_t>(r.state) >= states.size()) return nullptr;
    return &states[static_cast<size_t>(r.state)];
}

void ControllerState::Weights(const CompiledController::State& s, std::vector<float>& out) const {
    if (!s.blendTree) {
        out.assign(s.motions.size(), 1.0f);
        return;
    }
    auto value = [&](int p) {
        if (p < 0) return 0.0f;
        const ParamValue& v = params_[static_cast<size_t>(p)];
        return Is(c_, p, AnimatorParameterType::Int) ? static_cast<float>(v.i) : v.f;
    };
    if (s.treeType == BlendTreeType::Simple1D) BlendWeights1D(s.thresholds, value(s.parameter), out);
    else BlendWeights2D(s.positions, Vector2(value(s.parameter), value(s.parameterY)), out);
}

float ControllerState::Duration(const CompiledController::State& s) const {
    if (s.motions.empty()) return 1.0f;
    Weights(s, weights_);
    float d = 0;
    for (size_t i = 0; i < s.motions.size(); ++i) {
        const auto& m = s.motions[i];
        float ts = std::fabs(m.timeScale) > 1e-6f ? std::fabs(m.timeScale) : 1.0f;
        d += weights_[i] * m.clip->length / ts;
    }
    return d;
}

float ControllerState::Speed(const CompiledController::State& s) const {
    float speed = s.speed;
    if (s.speedParameter >= 0) {
        const ParamValue& v = params_[static_cast<size_t>(s.speedParameter)];
        speed *= Is(c_, s.speedParameter, AnimatorParameterType::Int) ? static_cast<float>(v.i) : v.f;
    }
    return speed;
}

void ControllerState::Advance(Run& r, const CompiledController::State& s, float dt) const {
    r.prevNormalized = r.normalized;
    float d = Duration(s);
    // A clip of no length has nothing to play through: it counts as played at once.
    r.normalized += d > 1e-6f ? dt * Speed(s) / d : (dt > 0 ? 1.0 : 0.0);
}

bool ControllerState::ConditionsHold(const CompiledController::Transition& t) const {
    for (const auto& cond : t.conditions) {
        const ParamValue& v = params_[static_cast<size_t>(cond.parameter)];
        bool isInt = Is(c_, cond.parameter, AnimatorParameterType::Int);
        float num = isInt ? static_cast<float>(v.i) : v.f;
        bool ok = false;
        switch (cond.mode) {
            case AnimatorConditionMode::If: ok = v.b; break;
            case AnimatorConditionMode::IfNot: ok = !v.b; break;
            case AnimatorConditionMode::Greater: ok = num > cond.threshold; break;
            case AnimatorConditionMode::Less: ok = num < cond.threshold; break;
            case AnimatorConditionMode::Equals:
                ok = isInt ? v.i == static_cast<int>(std::lround(cond.threshold)) : num == cond.threshold;
                break;
            case AnimatorConditionMode::NotEqual:
                ok = isInt ? v.i != static_cast<int>(std::lround(cond.threshold)) : num != cond.threshold;
                break;
        }
        if (!ok) return false;
    }
    return true;
}

void ControllerState::Start(LayerRun& l, int state, float normalizedTime, float fadeSeconds) {
    if (fadeSeconds > 0 && l.current.state >= 0) {
        l.previous = l.current;
        l.fading = true;
        l.fade = 0;
        l.fadeDuration = fadeSeconds;
    } else {
        l.fading = false;
    }
    l.current.state = state;
    l.current.normalized = normalizedTime;
    // Events at the start time fire on the state's first frame.
    l.current.prevNormalized = normalizedTime - 1e-9;
}

void ControllerState::Update(float dt) {
    if (!c_) return;
    for (size_t li = 0; li < layers_.size(); ++li) {
        LayerRun& l = layers_[li];
        const auto& layer = c_->layers[li];
        int layerIndex = static_cast<int>(li);
        if (const auto* s = StateOf(l, l.current, layerIndex)) Advance(l.current, *s, dt);
        if (l.fading) {
            if (const auto* s = StateOf(l, l.previous, layerIndex)) Advance(l.previous, *s, dt);
            l.fade += dt;
            if (l.fade >= l.fadeDuration) l.fading = false;
            continue;  // no transition interrupts a fade
        }
        const auto* cur = StateOf(l, l.current, layerIndex);
        for (const auto& t : layer.transitions) {
            if (t.from >= 0 && t.from != l.current.state) continue;
            if (t.from < 0 && t.to == l.current.state && !t.canTransitionToSelf) continue;
            if (t.hasExitTime) {
                double e = t.exitTime, prev = l.current.prevNormalized, now = l.current.normalized;
                bool looping = cur && !cur->motions.empty() && cur->motions.front().clip->loop;
                bool due;
                if (looping && e < 1.0) {
                    // Each loop of a looping state passes the exit point once.
                    due = std::floor(now - e) > std::floor(prev - e) && now >= e;
                } else {
                    due = now >= e;
                }
                if (!due) continue;
            }
            if (!ConditionsHold(t)) continue;
            for (const auto& cond : t.conditions)
                if (Is(c_, cond.parameter, AnimatorParameterType::Trigger))
                    params_[static_cast<size_t>(cond.parameter)].b = false;
            Start(l, t.to, t.offset, t.duration);
            break;
        }
    }
}

void ControllerState::SampleRun(const Run& r, const CompiledController::State& s, const Pose& bind, const Pose& below,
                                const Skeleton& skeleton, Pose& out, float weight, int layer,
                                std::vector<ClipContribution>* clips) {
    // A state without motion holds the pose of the layers below it.
    if (s.motions.empty()) {
        out = below;
        return;
    }
    out = bind;
    std::vector<float>& w = sampleWeights_;
    Weights(s, w);
    bool first = true;
    for (size_t i = 0; i < s.motions.size(); ++i) {
        if (w[i] <= 0) continue;
        const auto& m = s.motions[i];
        const AnimationClip& clip = *m.clip;
        double scale = clip.length;
        double to = r.normalized * scale, from = r.prevNormalized * scale;
        float t = clip.WrapTime(static_cast<float>(to));
        if (clips) clips->push_back({&clip, from, to, w[i] * weight, layer});
        if (w[i] >= 1.0f) {
            clip.SampleInto(skeleton, t, out);
            return;
        }
        motionPose_ = bind;
        clip.SampleInto(skeleton, t, motionPose_);
        AccumulatePose(out, motionPose_, w[i], first);
        first = false;
    }
    NormalizePose(out);
}

void ControllerState::Evaluate(const Skeleton& skeleton, const HumanBoneMap* humans, Pose& out,
                               std::vector<ClipContribution>* clips) {
    if (bind_.size() != skeleton.bones.size()) bind_ = BindPose(skeleton);
    for (size_t i = 0; i < skeleton.bones.size(); ++i) bind_[i] = skeleton.bones[i].bind;
    out = bind_;
    if (!c_) return;
    for (size_t li = 0; li < layers_.size(); ++li) {
        LayerRun& l = layers_[li];
        int layerIndex = static_cast<int>(li);
        float layerWeight = li == 0 ? 1.0f : std::clamp(l.weight, 0.0f, 1.0f);
        if (layerWeight <= 0) continue;
        const auto* cur = StateOf(l, l.current, layerIndex);
        if (!cur) continue;
        float fadeIn = l.fading && l.fadeDuration > 0 ? std::clamp(l.fade / l.fadeDuration, 0.0f, 1.0f) : 1.0f;
        SampleRun(l.current, *cur, bind_, out, skeleton, layerPose_, layerWeight * fadeIn, layerIndex, clips);
        if (fadeIn < 1.0f) {
            if (const auto* prev = StateOf(l, l.previous, layerIndex)) {
                SampleRun(l.previous, *prev, bind_, out, skeleton, fromPose_, layerWeight * (1 - fadeIn), layerIndex,
                          clips);
                BlendPose(fromPose_, layerPose_, fadeIn);
                std::swap(fromPose_, layerPose_);
            }
        }
        const AvatarMask* mask = c_->layers[li].mask;
        if (li == 0 && !mask) {
            out = layerPose_;
            continue;
        }
        if (mask && l.maskSkeleton != &skeleton) {
            l.mask = mask->Weights(skeleton, humans);
            l.maskSkeleton = &skeleton;
        }
        BlendPose(out, layerPose_, layerWeight, mask ? &l.mask : nullptr);
    }
}

bool ControllerState::Play(int stateHash, int layer, float normalizedTime) {
    return CrossFade(stateHash, 0, layer, normalizedTime);
}

bool ControllerState::CrossFade(int stateHash, float seconds, int layer, float normalizedTime) {
    if (!c_ || layer < 0 || static_cast<size_t>(layer) >= layers_.size()) return false;
    const auto& states = c_->layers[static_cast<size_t>(layer)].states;
    for (size_t i = 0; i < states.size(); ++i) {
        if (states[i].hash != stateHash) continue;
        LayerRun& l = layers_[static_cast<size_t>(layer)];
        int index = static_cast<int>(i);
        float start = normalizedTime;
        if (start < 0) start = l.current.state == index ? static_cast<float>(l.current.normalized) : 0.0f;
        if (seconds <= 0 && l.current.state == index && normalizedTime < 0) return true;  // already playing
        Start(l, index, start, seconds);
        return true;
    }
    return false;
}

float ControllerState::GetLayerWeight(int layer) const {
    if (layer < 0 || static_cast<size_t>(layer) >= layers_.size()) return 0;
    return layer == 0 ? 1.0f : layers_[static_cast<size_t>(layer)].weight;
}

void ControllerState::SetLayerWeight(int layer, float weight) {
    if (layer > 0 && static_cast<size_t>(layer) < layers_.size()) layers_[static_cast<size_t>(layer)].weight = weight;
}

AnimatorStateInfo ControllerState::InfoOf(int layer, bool next) const {
    AnimatorStateInfo info;
    if (!c_ || layer < 0 || static_cast<size_t>(layer) >= layers_.size()) return info;
    const LayerRun& l = layers_[static_cast<size_t>(layer)];
    if (next && !l.fading) return info;
    // While fading, the state faded from is the current one and the new state is the next.
    const Run& r = l.fading && !next ? l.previous : l.current;
    const auto* s = StateOf(l, r, layer);
    if (!s) return info;
    info.nameHash = s->hash;
    info.normalizedTime = static_cast<float>(r.normalized);
    info.length = Duration(*s);
    info.speed = Speed(*s);
    info.loop = !s->motions.empty() && s->motions.front().clip->loop;
    return info;
}

AnimatorStateInfo ControllerState::CurrentStateInfo(int layer) const { return InfoOf(layer, false); }
AnimatorStateInfo ControllerState::NextStateInfo(int layer) const { return InfoOf(layer, true); }

bool ControllerState::IsInTransition(int layer) const {
    return c_ && layer >= 0 && static_cast<size_t>(layer) < layers_.size() &&
           layers_[static_cast<size_t>(layer)].fading;
}

double ControllerState::time() const {
    if (!c_ || layers_.empty()) return 0;
    const LayerRun& l = layers_[0];
    const auto* s = StateOf(l, l.current, 0);
    return s ? l.current.normalized * Duration(*s) : 0.0;
}

void ControllerState::SetTime(double seconds) {
    if (!c_ || layers_.empty()) return;
    LayerRun& l = layers_[0];
    const auto* s = StateOf(l, l.current, 0);
    if (!s) return;
    float d = Duration(*s);
    l.current.normalized = d > 1e-6f ? seconds / d : 0.0;
    l.current.prevNormalized = l.current.normalized;
}

}  // namespace engine
