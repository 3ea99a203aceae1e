// Animator evaluation: controller or graph -> pose -> bone transforms -> IK -> events -> root
// motion.
#include "engine/animation/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/animation_world.h"
#include "engine/animation/playable_graph.h"
#include "engine/animation/skeleton_objects.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"

namespace engine {

ENGINE_DEFINE_TYPE(Animator, "Animator") {}

namespace {

// Points at a local of FireEvents, so it holds a value only while an event is being delivered and
// is null otherwise. Callers must not keep the pointer.
const AnimationEventInfo* g_currentEvent = nullptr;
// One query shared by all animators. While it is null, Evaluate culls nothing.
Animator::VisibilityQuery g_visibility = nullptr;

}  // namespace

const AnimationEventInfo* Animator::CurrentEvent() { return g_currentEvent; }
void Animator::SetVisibilityQuery(VisibilityQuery query) { g_visibility = query; }

void Animator::OnEnable() {
    // AnimationWorld::Step walks a copy of this list, so an animator enabled while others are
    // evaluating gets its first evaluation in the next step.
    if (auto* w = animation_detail::AnimationWorld::Get()) w->animators.push_back(this);
}

void Animator::OnDisable() {
    // Find has no check for a quitting engine, unlike Get, so the entry can still be removed
    // during shutdown. References that have gone empty are swept out in the same pass.
    if (auto* w = animation_detail::AnimationWorld::Find())
        std::erase_if(w->animators, [this](const Ref<Animator>& r) { return r.Get() == this || !r; });
}

// ---- state and parameters ------------------------------------------------------------------

void Animator::EnsureState() {
    const AnimatorController* c = controller.Get();
    const CompiledController* compiled = c ? c->Compiled() : nullptr;
    // The state is rebuilt when either the controller or its compiled form has changed. A rebuild
    // starts from a fresh ControllerState, so parameter values and the current states of the old
    // one are gone.
    if (c == stateFor_ && compiled == compiledFor_) return;
    stateFor_ = c;
    compiledFor_ = compiled;
    state_ = ControllerState(compiled);
}

ControllerState& Animator::state() {
    EnsureState();
    return state_;
}

void Animator::ForEachController(const std::function<void(ControllerState&)>& fn) {
    fn(state());
    // The controller nodes of the bound graph answer to the animator's parameters too.
    if (PlayableGraph* g = boundGraph())
        for (const auto& n : g->nodes())
            if (auto* c = dynamic_cast<AnimatorControllerPlayable*>(n.get())) fn(c->state);
}

namespace {
// Passes a parameter change to each controller that `each` visits and warns when none of them took
// it. One acceptance is enough, since a graph's controllers need not share the same parameters.
template <class F>
void SetParam(Animator& a, int id, const char* what, F&& set,
              const std::function<void(const std::function<void(ControllerState&)>&)>& each) {
    bool any = false;
    // set(s) stands before `any` on purpose: the other way round, short-circuiting would skip the
    // remaining controllers after the first that accepts.
    each([&](ControllerState& s) { any = set(s) || any; });
    if (!any)
        Debug::LogWarning(
            std::string("Animator.") + what + ": the controller has no such parameter (id " + std::to_string(id) + ")",
            &a);
}
}  // namespace

#define ANIMATOR_EACH [this](const std::function<void(ControllerState&)>& f) { ForEachController(f); }
void Animator::SetFloat(int id, float v) {
    SetParam(
        *this, id, "SetFloat", [&](ControllerState& s) { return s.SetFloat(id, v); }, ANIMATOR_EACH);
}
void Animator::SetInteger(int id, int v) {
    SetParam(
        *this, id, "SetInteger", [&](ControllerState& s) { return s.SetInteger(id, v); }, ANIMATOR_EACH);
}
void Animator::SetBool(int id, bool v) {
    SetParam(
        *this, id, "SetBool", [&](ControllerState& s) { return s.SetBool(id, v); }, ANIMATOR_EACH);
}
void Animator::SetTrigger(int id) {
    SetParam(
        *this, id, "SetTrigger", [&](ControllerState& s) { return s.SetTrigger(id); }, ANIMATOR_EACH);
}
void Animator::ResetTrigger(int id) {
    SetParam(
        *this, id, "ResetTrigger", [&](ControllerState& s) { return s.ResetTrigger(id); }, ANIMATOR_EACH);
}
#undef ANIMATOR_EACH

// Reads come from the animator's own state alone, although writes also reach the controller nodes
// of the bound graph.
float Animator::GetFloat(int id) { return state().GetFloat(id); }
int Animator::GetInteger(int id) { return state().GetInteger(id); }
bool Animator::GetBool(int id) { return state().GetBool(id); }
bool Animator::HasParameter(int id) { return state().ParameterIndex(id) >= 0; }

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    CrossFade(stateName, 0, layer, normalizedTime);
}

void Animator::CrossFade(std::string_view stateName, float fadeSeconds, int layer, float normalizedTime) {
    ControllerState& s = state();
    int hash = StringToHash(stateName);
    bool done = false;
    if (layer >= 0) {
        done = s.CrossFade(hash, fadeSeconds, layer, normalizedTime);
    } else {
        // A negative layer means a search from layer 0 upwards that stops at the first layer
        // accepting the state. An explicit layer is tried alone.
        for (int l = 0; l < s.layerCount() && !done; ++l) done = s.CrossFade(hash, fadeSeconds, l, normalizedTime);
    }
    if (!done) Debug::LogWarning("Animator: no state \"" + std::string(stateName) + "\" to play", this);
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) { return state().CurrentStateInfo(layer); }
AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) { return state().NextStateInfo(layer); }
bool Animator::IsInTransition(int layer) { return state().IsInTransition(layer); }
int Animator::layerCount() { return state().layerCount(); }
float Animator::GetLayerWeight(int layer) { return state().GetLayerWeight(layer); }
void Animator::SetLayerWeight(int layer, float weight) { state().SetLayerWeight(layer, weight); }

// ---- bones ---------------------------------------------------------------------------------

const Skeleton* Animator::skeleton() const {
    const ModelAsset* m = avatar.Get();
    return m ? &m->skeleton : nullptr;
}

bool Animator::isHuman() const {
    const ModelAsset* m = avatar.Get();
    return m && m->isHuman;
}

// Fills bones_ for the current avatar. ApplyPose and GetBoneTransform use skeleton bone indices on
// this list, so its order has to match the skeleton's.
void Animator::Rebind() {
    bones_.clear();
    boundAvatar_ = avatar.Get();
    if (!boundAvatar_ || !gameObject()) return;
    // A model placed without its bone objects gets them, in the bind pose.
    for (Transform* t : EnsureSkeletonObjects(boundAvatar_->skeleton, *transform())) bones_.emplace_back(t);
}

const std::vector<Ref<Transform>>& Animator::bones() {
    // An empty list with an avatar set is retried on every call, because an earlier Rebind may
    // have run before there was a game object.
    if (boundAvatar_ != avatar.Get() || (bones_.empty() && avatar)) Rebind();
    return bones_;
}

Transform* Animator::GetBoneTransform(HumanBodyBones bone) {
    const ModelAsset* m = avatar.Get();
    if (!m || !m->isHuman) return nullptr;
    int i = m->humanBones[bone];
    const auto& b = bones();
    return i >= 0 && static_cast<size_t>(i) < b.size() ? b[static_cast<size_t>(i)].Get() : nullptr;
}

// ---- IK --------------------------------------------------------------------------------------

namespace {
// Keeps the index inside goals_ and CHAINS: a goal value above 3 falls on the last entry.
size_t GoalIndex(AvatarIKGoal g) { return std::min<size_t>(static_cast<size_t>(g), 3); }
}  // namespace

void Animator::SetIKPosition(AvatarIKGoal g, Vector3 p) { goals_[GoalIndex(g)].position = p; }
void Animator::SetIKPositionWeight(AvatarIKGoal g, float w) {
    goals_[GoalIndex(g)].positionWeight = std::clamp(w, 0.0f, 1.0f);
}
void Animator::SetIKRotation(AvatarIKGoal g, Quaternion q) { goals_[GoalIndex(g)].rotation = q; }
void Animator::SetIKRotationWeight(AvatarIKGoal g, float w) {
    goals_[GoalIndex(g)].rotationWeight = std::clamp(w, 0.0f, 1.0f);
}
void Animator::SetIKHintPosition(AvatarIKGoal g, Vector3 p) { goals_[GoalIndex(g)].hint = p; }
void Animator::SetIKHintPositionWeight(AvatarIKGoal g, float w) {
    goals_[GoalIndex(g)].hintWeight = std::clamp(w, 0.0f, 1.0f);
}
float Animator::GetIKPositionWeight(AvatarIKGoal g) { return goals_[GoalIndex(g)].positionWeight; }

namespace {
// Rows are indexed by GoalIndex, so they must stay in the order of AvatarIKGoal. Columns run from
// the root of the limb over its middle joint to its end, the order SolveTwoBone is given them in.
constexpr HumanBodyBones CHAINS[4][3] = {
    {HumanBodyBones::LeftUpperLeg, HumanBodyBones::LeftLowerLeg, HumanBodyBones::LeftFoot},
    {HumanBodyBones::RightUpperLeg, HumanBodyBones::RightLowerLeg, HumanBodyBones::RightFoot},
    {HumanBodyBones::LeftUpperArm, HumanBodyBones::LeftLowerArm, HumanBodyBones::LeftHand},
    {HumanBodyBones::RightUpperArm, HumanBodyBones::RightLowerArm, HumanBodyBones::RightHand},
};
}  // namespace

Vector3 Animator::GetIKPosition(AvatarIKGoal g) {
    const TwoBoneGoal& goal = goals_[GoalIndex(g)];
    // RunIK clears the weights before each pass, so a receiver that has not yet set this goal gets
    // the bone's present world position. It can read where the animation put a foot and derive its
    // target from that.
    if (goal.positionWeight > 0) return goal.position;
    Transform* end = GetBoneTransform(CHAINS[GoalIndex(g)][2]);
    return end ? end->position() : goal.position;
}

void Animator::SetLookAtPosition(Vector3 p) { lookAtPosition_ = p; }
void Animator::SetLookAtWeight(float weight, float body, float head, float, float clamp) {
    lookAtWeight_ = std::clamp(weight, 0.0f, 1.0f);
    lookAtBody_ = std::clamp(body, 0.0f, 1.0f);
    lookAtHead_ = std::clamp(head, 0.0f, 1.0f);
    lookAtClamp_ = std::clamp(clamp, 0.0f, 1.0f);
}

// Applies what the receivers have set during one IK pass: first the weighted limb goals, then the
// look-at chain. A limb is solved only if all three of its bones are there.
void Animator::SolveIKGoals() {
    if (!isHuman()) return;
    for (size_t g = 0; g < 4; ++g) {
        const TwoBoneGoal& goal = goals_[g];
        if (goal.positionWeight <= 0 && goal.rotationWeight <= 0) continue;
        Transform* a = GetBoneTransform(CHAINS[g][0]);
        Transform* b = GetBoneTransform(CHAINS[g][1]);
        Transform* c = GetBoneTransform(CHAINS[g][2]);
        if (a && b && c) SolveTwoBone(*a, *b, *c, goal);
    }
    if (lookAtWeight_ > 0) {
        const ModelAsset* m = avatar.Get();
        // The facings depend only on the avatar's bind pose, so they are computed once per avatar
        // and indexed by bone.
        if (boneFacingFor_ != m) {
            // The model faces +Z; each bone's facing in its own space follows from the bind pose.
            boneFacing_.clear();
            for (const Matrix4x4& bind : m->skeleton.BindModelMatrices())
                boneFacing_.push_back(Quaternion::Inverse(bind.rotation()) * Vector3::forward);
            boneFacingFor_ = m;
        }
        lookChain_.clear();
        auto add = [&](HumanBodyBones hb, float share) {
            int i = m->humanBones[hb];
            Transform* t = GetBoneTransform(hb);
            if (!t || share <= 0) return;
            lookChain_.push_back({t, share, boneFacing_[static_cast<size_t>(i)]});
        };
        // The body weight is split over three spine bones in parts that add up to 1. With body 0.5
        // and head 1 the shares are 0.15, 0.15, 0.2, 0.4 for the neck and 1 for the head. The
        // share of a bone the model lacks is not handed to the others.
        add(HumanBodyBones::Spine, lookAtBody_ * 0.3f);
        add(HumanBodyBones::Chest, lookAtBody_ * 0.3f);
        add(HumanBodyBones::UpperChest, lookAtBody_ * 0.4f);
        add(HumanBodyBones::Neck, lookAtHead_ * 0.4f);
        add(HumanBodyBones::Head, lookAtHead_);
        SolveLookAt(lookChain_, lookAtPosition_, lookAtWeight_, lookAtClamp_);
    }
}

// Runs one round of callbacks and solving for each controller layer with its IK pass switched on.
// It needs the pose already on the transforms, since receivers and solver both read bone positions
// from there.
void Animator::RunIK() {
    const CompiledController* c = state_.controller();
    if (!c || !isHuman() || !gameObject()) return;
    std::vector<IAnimatorIK*> receivers;
    for (Behaviour* b : gameObject()->GetComponents<Behaviour>())
        if (auto* r = dynamic_cast<IAnimatorIK*>(b); r && b->isActiveAndEnabled()) receivers.push_back(r);
    if (receivers.empty()) return;
    for (size_t layer = 0; layer < c->layers.size(); ++layer) {
        if (!c->layers[layer].ikPass) continue;
        // Weights last for one pass only, so a receiver has to set them in every callback.
        // Positions, rotations and hints stay as they were, but have no effect until a weight is
        // given again.
        for (TwoBoneGoal& g : goals_) g.positionWeight = g.rotationWeight = g.hintWeight = 0;
        lookAtWeight_ = 0;
        inIK_ = true;
        for (IAnimatorIK* r : receivers) {
            try {
                r->OnAnimatorIK(static_cast<int>(layer));
            } catch (const std::exception& e) {
                Debug::LogException(e, dynamic_cast<Object*>(r));
            }
        }
        inIK_ = false;
        // Solving waits until all receivers have run, so where two set the same goal, the later
        // one wins.
        SolveIKGoals();
    }
}

// ---- the frame ---------------------------------------------------------------------------------

PlayableGraph* Animator::boundGraph() const {
    PlayableGraph* g = graph_.Get();
    return g && !g->IsDestroyed() ? g : nullptr;
}

void Animator::BindGraph(PlayableGraph* graph) {
    PlayableGraph* old = boundGraph();
    if (old == graph) return;
    // The new graph is stored before the old one is destroyed, so boundGraph() already returns the
    // new one while Destroy runs. Passing null just drops the old graph.
    graph_ = graph;
    if (old) old->Destroy();
}

// Blends a curve over the base layer's clips. The sum is deliberately not divided by the total
// weight, so clips lacking the curve count as zero: value 1 at weight 0.6 beside a clip without it
// at 0.4 gives 0.6. The total merely tells whether any clip contributed.
float Animator::GetCurve(std::string_view curveName) const {
    float sum = 0, total = 0;
    for (const ClipContribution& c : clips_) {
        if (c.layer != 0 || !c.clip->HasCurve(curveName)) continue;
        sum += c.weight * c.clip->GetCurve(curveName, c.clip->WrapTime(static_cast<float>(c.toTime)));
        total += c.weight;
    }
    return total > 0 ? sum : 0.0f;
}

void Animator::ApplyPose() {
    const auto& b = bones();
    size_t n = std::min(b.size(), pose_.size());
    for (size_t i = 0; i < n; ++i) {
        Transform* t = b[i].Get();
        if (!t) continue;
        const BonePose& p = pose_[i];
        // Most bones keep their length: an unchanged offset needs no write.
        if (t->localPosition() != p.position) t->SetLocalPosition(p.position);
        t->SetLocalRotation(p.rotation);
        if (t->localScale() != p.scale) t->SetLocalScale(p.scale);
    }
}

// Turns the root bone's keyed travel over this frame's play interval into deltaPosition_ and
// deltaRotation_, then takes the ground movement and turn out of pose_. It must run after clips_
// is filled and before ApplyPose, or the model would move by its bones as well as by its object.
void Animator::ExtractRootMotion(float) {
    // Cleared first, so that an avatar without a root motion bone reports no movement instead of
    // the last frame's.
    deltaPosition_ = Vector3::zero;
    deltaRotation_ = Quaternion::identity;
    const ModelAsset* m = avatar.Get();
    if (!m || m->rootMotionBone < 0) return;
    const SkeletonBone& root = m->skeleton.bones[static_cast<size_t>(m->rootMotionBone)];
    const Quaternion unbind = Quaternion::Inverse(root.bind.rotation);
    Vector3 dp{};
    Quaternion dr = Quaternion::identity;
    for (const ClipContribution& c : clips_) {
        // Only base layer clips that played forwards move the object; a paused or reversed
        // interval adds nothing.
        if (c.layer != 0 || c.weight <= 0 || !(c.toTime > c.fromTime)) continue;
        const AnimationClip& clip = *c.clip;
        const BoneChannel* tc = nullptr;
        const BoneChannel* rc = nullptr;
        for (const BoneChannel& ch : clip.channels)
            if (ch.bone == root.name) {
                if (ch.path == AnimationPath::Translation) tc = &ch;
                if (ch.path == AnimationPath::Rotation) rc = &ch;
            }
        if (!tc && !rc) continue;
        // Without translation keys both ends of a piece give the bind position, so their
        // difference is zero and the clip can still turn the object in place.
        auto position = [&](double t) {
            float v[4];
            if (!tc || !AnimationClip::SampleChannel(*tc, static_cast<float>(t), v)) return root.bind.position;
            return Vector3(v[0], v[1], v[2]);
        };
        // The root's heading: its turn away from the bind pose.
        auto heading = [&](double t) {
            float v[4];
            if (!rc || !AnimationClip::SampleChannel(*rc, static_cast<float>(t), v)) return Quaternion::identity;
            return Quaternion::Normalize(Quaternion(v[0], v[1], v[2], v[3]) * unbind);
        };
        // The play interval cut at loop ends; each piece moves the object in the frame that
        // the pieces before it left it in.
        double len = clip.length, from = c.fromTime, to = c.toTime;
        std::vector<std::pair<double, double>> pieces;
        if (!clip.loop || len <= 0) {
            // Clamping ends the motion with the clip: from 0.8 to 1.3 in a clip of length 1
            // becomes 0.8 to 1.0. Later intervals collapse to 1.0 to 1.0 and move nothing.
            pieces.emplace_back(std::clamp(from, 0.0, std::max(len, 0.0)), std::clamp(to, 0.0, std::max(len, 0.0)));
        } else {
            // For length 2, an interval from 1.5 to 4.5 gives k = 0 to 2 and the pieces 1.5 to 2,
            // 0 to 2 and 0 to 0.5. Sampling within each loop avoids the jump back from last key to
            // first.
            double k0 = std::floor(from / len), k1 = std::floor(to / len);
            // Bounds the work after a very long step: only the last loops are counted.
            if (k1 - k0 > 100) k0 = k1 - 100;
            for (double k = k0; k <= k1; ++k) {
                double a = std::max(from, k * len) - k * len, b = std::min(to, (k + 1) * len) - k * len;
                // Drops the empty piece that arises when the interval ends exactly on a loop
                // boundary.
                if (b > a) pieces.emplace_back(a, b);
            }
        }
        Vector3 p{};
        Quaternion r = Quaternion::identity;
        for (const auto& [a, b] : pieces) {
            Quaternion ha = heading(a), hb = heading(b);
            // Inverse(ha) expresses the step relative to the heading at the start of the piece,
            // and r then turns it into the heading gathered so far. A loop that ends turned by 90
            // degrees therefore continues in the new direction.
            p = p + r * (Quaternion::Inverse(ha) * (position(b) - position(a)));
            r = Quaternion::Normalize(r * (Quaternion::Inverse(ha) * hb));
        }
        dp = dp + p * c.weight;
        // Slerp from identity scales the clip's turn by its weight, as p is scaled above: two
        // clips at weight 0.5 that both advance 1 unit together advance 1.
        dr = Quaternion::Slerp(Quaternion::identity, r, c.weight) * dr;
    }
    // The root bone keeps its bind place on the ground and its bind turn; its height stays.
    auto rb = static_cast<size_t>(m->rootMotionBone);
    if (rb < pose_.size()) {
        pose_[rb].position.x = root.bind.position.x;
        pose_[rb].position.z = root.bind.position.z;
        pose_[rb].rotation = root.bind.rotation;
    }
    Transform* t = transform();
    // The movement is brought from model space to world space, so a model scaled by 2 covers twice
    // the distance. The rotation delta stays in the object's own frame.
    deltaPosition_ = t->rotation() * Vector3::Scale(t->lossyScale(), dp);
    deltaRotation_ = Quaternion::Normalize(dr);
}

void Animator::ApplyBuiltinRootMotion() {
    Transform* t = transform();
    // deltaPosition_ is in world space and simply added, while deltaRotation_ is local and so
    // multiplied on the right.
    t->SetPositionAndRotation(t->position() + deltaPosition_, Quaternion::Normalize(t->rotation() * deltaRotation_));
}

void Animator::FireEvents() {
    if (!gameObject()) return;
    struct Due {
        const AnimationEvent* event;
        const AnimationClip* clip;
        float weight;
        int layer;
    };
    // Due events are gathered before any is fired, because a handler may call back into the
    // animator and change clips_. The entries point into the clips' event lists, which have to
    // stay unchanged until the loop below is done.
    std::vector<Due> due;
    for (const ClipContribution& c : clips_)
        c.clip->EventsBetween(c.fromTime, c.toTime, [&](const AnimationEvent& e) {
            due.push_back({&e, c.clip, c.weight, c.layer});
        });
    for (const Due& d : due) {
        // A handler may have destroyed the animator or its object; the remaining events are then
        // dropped.
        if (!gameObject() || IsDestroyed()) return;
        AnimationEventInfo info{d.event, d.clip, d.weight, d.layer};
        // Saved and put back so that, when a handler causes further events to fire, CurrentEvent()
        // is right again for the outer handler afterwards.
        const AnimationEventInfo* outer = g_currentEvent;
        g_currentEvent = &info;
        try {
            // Handlers found by function name come first, then the components implementing the
            // receiver interface. An exception ends the delivery of this event, but the following
            // ones still fire.
            gameObject()->SendMessage(d.event->functionName, d.event->parameter,
                                      SendMessageOptions::DontRequireReceiver);
            if (gameObject())
                for (Behaviour* b : gameObject()->GetComponents<Behaviour>())
                    if (auto* r = dynamic_cast<IAnimationEventReceiver*>(b); r && b->isActiveAndEnabled())
                        r->OnAnimationEvent(info);
        } catch (const std::exception& e) {
            Debug::LogException(e, this);
        }
        g_currentEvent = outer;
    }
}

// Runs one animator's frame, called from AnimationWorld::Step after the graphs have advanced. The
// order matters: the pose and clips_ come first, and curves, root motion and events all read
// clips_.
void Animator::Evaluate(float dt) {
    if (!gameObject()) return;
    const ModelAsset* model = avatar.Get();
    EnsureState();
    if (!model) return;
    // speed scales the controller's time only; a graph has already advanced on its own clock in
    // Step.
    dt *= speed;
    // The query counts as invisible when it returns 0. CullCompletely then freezes everything,
    // while the other culled case still advances states, events and root motion and saves just the
    // bone writes and IK.
    bool culled = cullingMode != AnimatorCullingMode::AlwaysAnimate && g_visibility && g_visibility(*this) == 0;
    if (culled && cullingMode == AnimatorCullingMode::CullCompletely) return;
    clips_.clear();
    PlayableGraph* g = boundGraph();
    if (g && g->outputAnimator() == this) {
        // The graph advanced in the animation step; here it only yields the pose.
        if (pose_.size() != model->skeleton.bones.size()) pose_ = BindPose(model->skeleton);
        Pose bind = BindPose(model->skeleton);
        PlayableContext ctx{&model->skeleton, &model->humanBones, &bind, &clips_};
        g->EvaluatePose(ctx, pose_);
        state_.Update(dt);  // the animator's own parameters and triggers keep their meaning
    } else {
        state_.Update(dt);
        state_.Evaluate(model->skeleton, &model->humanBones, pose_, &clips_);
    }
    // Curves named like a float parameter drive it (the foot weights, say).
    for (const AnimationClip* seen = nullptr; const ClipContribution& c : clips_) {
        if (c.clip == seen) continue;
        seen = c.clip;
        for (const FloatCurve& fc : c.clip->curves) {
            int id = StringToHash(fc.name);
            // This comes after state_.Update, so the controller's next Update is the first to work
            // with the new value.
            if (state_.ParameterIndex(id) >= 0) state_.SetFloat(id, GetCurve(fc.name));
        }
    }
    if (applyRootMotion) ExtractRootMotion(dt);
    else deltaPosition_ = Vector3::zero, deltaRotation_ = Quaternion::identity;
    if (!culled) {
        ApplyPose();
        RunIK();
    }
    // Events fire once the bones are in place but before root motion moves the object, so handlers
    // see the new pose at the old position.
    FireEvents();
    // The object is checked again because an event handler may have destroyed it.
    if (applyRootMotion && gameObject() && !IsDestroyed()) {
        IAnimatorMove* mover = nullptr;
        // The first active component implementing IAnimatorMove takes over the movement entirely;
        // the built-in step is then left out, and the component has to apply the deltas itself if
        // it wants them.
        for (Behaviour* b : gameObject()->GetComponents<Behaviour>())
            if (auto* m = dynamic_cast<IAnimatorMove*>(b); m && b->isActiveAndEnabled()) {
                mover = m;
                break;
            }
        if (mover) mover->OnAnimatorMove();
        else ApplyBuiltinRootMotion();
    }
}

}  // namespace engine
