#!/usr/bin/python3
"""Writes the animated models of the game to assets/models/: a low-poly humanoid (23 bones, a
skinned mesh of about three thousand triangles) with its clips, and a small non-humanoid prop rig
(a chest whose lid opens), each as a .glb file and the .model.json import settings beside it
(humanoid bone map, looping clips, step events).

Only the Python standard library is used. Run from anywhere:  /usr/bin/python3 tools/humanoid/generate_models.py
The output is deterministic: running it again gives the same bytes.

Everything is built in the engine's frame (left-handed, +Y up, the figure faces +Z, its left hand
at -X) and written to glTF's right-handed frame by mirroring Z, which the importer undoes.
"""

import json
import math
import os
import struct

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
OUT = os.path.join(ROOT, "assets", "models")
FPS = 30


# ---- small vector and quaternion helpers ------------------------------------------------------

def add(a, b): return [a[0] + b[0], a[1] + b[1], a[2] + b[2]]
def sub(a, b): return [a[0] - b[0], a[1] - b[1], a[2] - b[2]]
def mul(a, s): return [a[0] * s, a[1] * s, a[2] * s]
def dot(a, b): return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]
def cross(a, b): return [a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]]
def length(a): return math.sqrt(dot(a, a))
def norm(a):
    l = length(a)
    return [a[0] / l, a[1] / l, a[2] / l] if l > 1e-12 else [0.0, 0.0, 0.0]


def axis_angle(axis, degrees):
    a = math.radians(degrees) / 2
    s = math.sin(a)
    n = norm(axis)
    return [n[0] * s, n[1] * s, n[2] * s, math.cos(a)]


def qmul(a, b):
    ax, ay, az, aw = a
    bx, by, bz, bw = b
    return [aw * bx + ax * bw + ay * bz - az * by,
            aw * by - ax * bz + ay * bw + az * bx,
            aw * bz + ax * by - ay * bx + az * bw,
            aw * bw - ax * bx - ay * by - az * bz]


def euler(x=0.0, y=0.0, z=0.0):
    """Z first, then X, then Y, as the engine composes Euler angles."""
    return qmul(axis_angle([0, 1, 0], y), qmul(axis_angle([1, 0, 0], x), axis_angle([0, 0, 1], z)))


# ---- the skeleton -------------------------------------------------------------------------------

# (name, parent, offset from the parent in bind pose); every bind rotation is the identity.
HUMAN_BONES = [
    ("Root", None, [0, 0, 0]),
    ("Hips", "Root", [0, 0.95, 0]),
    ("Spine", "Hips", [0, 0.10, 0]),
    ("Chest", "Spine", [0, 0.14, 0]),
    ("UpperChest", "Chest", [0, 0.14, 0]),
    ("Neck", "UpperChest", [0, 0.14, 0]),
    ("Head", "Neck", [0, 0.09, 0]),
    ("LeftShoulder", "UpperChest", [-0.04, 0.10, 0]),
    ("LeftUpperArm", "LeftShoulder", [-0.13, 0, 0]),
    ("LeftLowerArm", "LeftUpperArm", [-0.27, 0, 0]),
    ("LeftHand", "LeftLowerArm", [-0.25, 0, 0]),
    ("RightShoulder", "UpperChest", [0.04, 0.10, 0]),
    ("RightUpperArm", "RightShoulder", [0.13, 0, 0]),
    ("RightLowerArm", "RightUpperArm", [0.27, 0, 0]),
    ("RightHand", "RightLowerArm", [0.25, 0, 0]),
    ("LeftUpperLeg", "Hips", [-0.10, -0.05, 0]),
    ("LeftLowerLeg", "LeftUpperLeg", [0, -0.42, 0]),
    ("LeftFoot", "LeftLowerLeg", [0, -0.42, 0]),
    ("LeftToes", "LeftFoot", [0, -0.06, 0.13]),
    ("RightUpperLeg", "Hips", [0.10, -0.05, 0]),
    ("RightLowerLeg", "RightUpperLeg", [0, -0.42, 0]),
    ("RightFoot", "RightLowerLeg", [0, -0.42, 0]),
    ("RightToes", "RightFoot", [0, -0.06, 0.13]),
]

# Body bone -> model bone (the names happen to agree; Root is not a body bone).
HUMAN_MAP = [b[0] for b in HUMAN_BONES if b[0] != "Root"]


def model_positions(bones):
    index = {b[0]: i for i, b in enumerate(bones)}
    pos = []
    for name, parent, off in bones:
        pos.append(add(pos[index[parent]], off) if parent else list(off))
    return index, pos


# ---- the skinned mesh ---------------------------------------------------------------------------

class MeshBuilder:
    def __init__(self):
        self.positions, self.normals, self.joints, self.weights, self.triangles = [], [], [], [], []

    def vertex(self, p, n, influences):
        total = sum(w for _, w in influences)
        inf = sorted(((j, w / total) for j, w in influences if w > 1e-4), key=lambda x: -x[1])[:4]
        total = sum(w for _, w in inf)
        inf = [(j, w / total) for j, w in inf]
        while len(inf) < 4:
            inf.append((0, 0.0))
        self.positions.append(p)
        self.normals.append(norm(n))
        self.joints.append([j for j, _ in inf])
        self.weights.append([w for _, w in inf])
        return len(self.positions) - 1

    def triangle(self, a, b, c, outward):
        """Engine fronts: cross(b - a, c - a) points out of the surface."""
        pa, pb, pc = self.positions[a], self.positions[b], self.positions[c]
        if dot(cross(sub(pb, pa), sub(pc, pa)), outward) < 0:
            b, c = c, b
        self.triangles.append([a, b, c])

    def tube(self, rings, sides=20, caps=True):
        """rings: (centre, radius, influences); the tube runs through the centres in order."""
        first = len(self.positions)
        axis_dirs = []
        for i in range(len(rings)):
            a = rings[max(i - 1, 0)][0]
            b = rings[min(i + 1, len(rings) - 1)][0]
            axis_dirs.append(norm(sub(b, a)))
        for (centre, radius, inf), d in zip(rings, axis_dirs):
            ref = [0, 0, 1] if abs(d[2]) < 0.9 else [1, 0, 0]
            u = norm(cross(d, ref))
            v = cross(d, u)
            rx, rz = (radius, radius) if not isinstance(radius, list) else radius
            for s in range(sides):
                a = 2 * math.pi * s / sides
                n = add(mul(u, math.cos(a)), mul(v, math.sin(a)))
                off = add(mul(u, math.cos(a) * rx), mul(v, math.sin(a) * rz))
                self.vertex(add(centre, off), n, inf)
        for r in range(len(rings) - 1):
            for s in range(sides):
                a = first + r * sides + s
                b = first + r * sides + (s + 1) % sides
                c = first + (r + 1) * sides + (s + 1) % sides
                d = first + (r + 1) * sides + s
                mid = mul(add(rings[r][0], rings[r + 1][0]), 0.5)
                out = sub(mul(add(self.positions[a], self.positions[c]), 0.5), mid)
                self.triangle(a, b, c, out)
                self.triangle(a, c, d, out)
        if caps:
            for end, sign in ((0, -1), (len(rings) - 1, 1)):
                centre, _, inf = rings[end]
                n = mul(axis_dirs[end], sign)
                tip = self.vertex(centre, n, inf)
                base = first + end * sides
                for s in range(sides):
                    self.triangle(tip, base + s, base + (s + 1) % sides, n)

    def sphere(self, centre, radius, inf, rows=14, sides=20, squash=(1.0, 1.0, 1.0)):
        first = len(self.positions)
        for r in range(rows + 1):
            theta = math.pi * r / rows
            for s in range(sides):
                phi = 2 * math.pi * s / sides
                n = [math.sin(theta) * math.cos(phi), math.cos(theta), math.sin(theta) * math.sin(phi)]
                p = [centre[0] + n[0] * radius * squash[0], centre[1] + n[1] * radius * squash[1],
                     centre[2] + n[2] * radius * squash[2]]
                self.vertex(p, n, inf)
        for r in range(rows):
            for s in range(sides):
                a = first + r * sides + s
                b = first + r * sides + (s + 1) % sides
                c = first + (r + 1) * sides + (s + 1) % sides
                d = first + (r + 1) * sides + s
                out = sub(mul(add(self.positions[a], self.positions[c]), 0.5), centre)
                if r > 0:
                    self.triangle(a, b, c, out)
                if r < rows - 1:
                    self.triangle(a, c, d, out)

    def box(self, centre, size, inf):
        hx, hy, hz = size[0] / 2, size[1] / 2, size[2] / 2
        faces = [([1, 0, 0], [0, 1, 0], [0, 0, 1]), ([-1, 0, 0], [0, 1, 0], [0, 0, 1]),
                 ([0, 1, 0], [1, 0, 0], [0, 0, 1]), ([0, -1, 0], [1, 0, 0], [0, 0, 1]),
                 ([0, 0, 1], [1, 0, 0], [0, 1, 0]), ([0, 0, -1], [1, 0, 0], [0, 1, 0])]
        half = [hx, hy, hz]
        for n, u, v in faces:
            c = add(centre, [n[i] * half[i] for i in range(3)])
            du = [u[i] * half[i] for i in range(3)]
            dv = [v[i] * half[i] for i in range(3)]
            q = [self.vertex(add(add(c, mul(du, a)), mul(dv, b)), n, inf) for a, b in ((-1, -1), (1, -1), (1, 1), (-1, 1))]
            self.triangle(q[0], q[1], q[2], n)
            self.triangle(q[0], q[2], q[3], n)


def blend(a, b, t):
    """Influences moving from bone a to bone b as t goes 0 -> 1."""
    return [(a, 1 - t), (b, t)]


def build_humanoid_mesh():
    idx, pos = model_positions(HUMAN_BONES)
    m = MeshBuilder()
    B = idx
    # Torso: hips up to the neck, each ring weighted to the bones around it.
    torso = [
        (0.86, [0.15, 0.10], blend(B["Hips"], B["Hips"], 0)),
        (0.95, [0.16, 0.11], blend(B["Hips"], B["Spine"], 0.2)),
        (1.05, [0.15, 0.10], blend(B["Hips"], B["Spine"], 0.7)),
        (1.14, [0.155, 0.10], blend(B["Spine"], B["Chest"], 0.6)),
        (1.24, [0.17, 0.11], blend(B["Chest"], B["UpperChest"], 0.3)),
        (1.34, [0.185, 0.115], blend(B["Chest"], B["UpperChest"], 0.8)),
        (1.42, [0.17, 0.10], blend(B["UpperChest"], B["UpperChest"], 0)),
        (1.47, [0.07, 0.06], blend(B["UpperChest"], B["Neck"], 0.5)),
        (1.55, [0.05, 0.05], blend(B["Neck"], B["Head"], 0.3)),
    ]
    m.tube([([0, y, 0], r, inf) for y, r, inf in torso], sides=28)
    # Head with a nose, so that which way it faces shows.
    head = pos[B["Head"]]
    m.sphere(add(head, [0, 0.11, 0.01]), 0.11, [(B["Head"], 1)], squash=(0.9, 1.1, 1.0))
    m.box(add(head, [0, 0.10, 0.11]), [0.03, 0.04, 0.04], [(B["Head"], 1)])
    for side in ("Left", "Right"):
        sh, ua, la, hd = (B[side + n] for n in ("Shoulder", "UpperArm", "LowerArm", "Hand"))
        p_ua, p_la, p_hd = pos[ua], pos[la], pos[hd]
        sx = 1 if side == "Right" else -1
        shoulder_start = [sx * 0.12, pos[ua][1], 0]
        arm = [
            (shoulder_start, 0.06, blend(sh, ua, 0.3)),
            (p_ua, 0.055, blend(sh, ua, 0.8)),
            (add(p_ua, mul(sub(p_la, p_ua), 0.5)), 0.05, [(ua, 1)]),
            (add(p_la, [-sx * 0.03, 0, 0]), 0.043, blend(ua, la, 0.35)),
            (add(p_la, [sx * 0.03, 0, 0]), 0.042, blend(ua, la, 0.75)),
            (add(p_la, mul(sub(p_hd, p_la), 0.5)), 0.038, [(la, 1)]),
            (p_hd, 0.032, blend(la, hd, 0.6)),
        ]
        m.tube(arm)
        m.box(add(p_hd, [sx * 0.07, 0, 0]), [0.12, 0.03, 0.08], [(hd, 1)])
    for side in ("Left", "Right"):
        ul, ll, ft, toe = (B[side + n] for n in ("UpperLeg", "LowerLeg", "Foot", "Toes"))
        p_ul, p_ll, p_ft = pos[ul], pos[ll], pos[ft]
        leg = [
            (add(p_ul, [0, 0.04, 0]), 0.085, blend(B["Hips"], ul, 0.4)),
            (p_ul, 0.085, blend(B["Hips"], ul, 0.8)),
            (add(p_ul, mul(sub(p_ll, p_ul), 0.5)), 0.075, [(ul, 1)]),
            (add(p_ll, [0, 0.04, 0]), 0.06, blend(ul, ll, 0.3)),
            (add(p_ll, [0, -0.04, 0]), 0.058, blend(ul, ll, 0.8)),
            (add(p_ll, mul(sub(p_ft, p_ll), 0.5)), 0.05, [(ll, 1)]),
            (add(p_ft, [0, 0.03, 0]), 0.04, blend(ll, ft, 0.6)),
        ]
        m.tube(leg)
        m.box(add(p_ft, [0, -0.03, 0.04]), [0.09, 0.06, 0.17], [(ft, 1)])
        m.box(add(p_ft, [0, -0.045, 0.16]), [0.085, 0.03, 0.07], [(toe, 1)])
    return m


# ---- clips --------------------------------------------------------------------------------------

class Clip:
    def __init__(self, name, duration, loop):
        self.name, self.duration, self.loop = name, duration, loop
        self.rot, self.tra = {}, {}  # bone -> function(t) -> value
        self.events, self.curves = [], {}

    def rotate(self, bone, fn): self.rot[bone] = fn
    def move(self, bone, fn): self.tra[bone] = fn


def bind_offset(name):
    return next(list(b[2]) for b in HUMAN_BONES if b[0] == name)


ARM_DOWN = 72  # degrees from the T pose


def arms_down(extra_left=(0, 0, 0), extra_right=(0, 0, 0)):
    """Arm rotations hanging at the sides with an extra (x, y, z) turn applied after."""
    left = qmul(euler(*extra_left), axis_angle([0, 0, 1], ARM_DOWN))
    right = qmul(euler(*extra_right), axis_angle([0, 0, 1], -ARM_DOWN))
    return left, right


def set_arms(clip, fn_left, fn_right, elbow=lambda t: 10):
    clip.rotate("LeftUpperArm", lambda t: arms_down(fn_left(t), (0, 0, 0))[0])
    clip.rotate("RightUpperArm", lambda t: arms_down((0, 0, 0), fn_right(t))[1])
    clip.rotate("LeftLowerArm", lambda t: axis_angle([0, 1, 0], elbow(t)))
    clip.rotate("RightLowerArm", lambda t: axis_angle([0, 1, 0], -elbow(t)))


def gait(name, period, speed, direction, stride, knee, arm_swing, lean, bob):
    """A looping gait: legs swing about X (or Z for sideways), the root moves `speed` m/s along
    `direction`; left and right steps are marked where each heel meets the ground."""
    c = Clip(name, period, True)
    dx, dz = direction
    sideways = abs(dx) > abs(dz)
    sign = -1 if (dz < 0 or dx < 0) else 1
    two_pi = 2 * math.pi

    def phase(t): return two_pi * t / period

    for side, off in (("Left", 0.0), ("Right", math.pi)):
        if sideways:
            # Legs open and close about Z; knees bend a little on the lifted leg.
            c.rotate(side + "UpperLeg", lambda t, o=off: axis_angle([0, 0, 1], sign * stride * math.sin(phase(t) + o)))
            c.rotate(side + "LowerLeg", lambda t, o=off: axis_angle([1, 0, 0], knee * max(0.0, math.sin(phase(t) + o + math.pi / 2))))
        else:
            # Thigh forward is a negative turn about X; the stance leg is nearly straight.
            c.rotate(side + "UpperLeg", lambda t, o=off: axis_angle([1, 0, 0], -sign * stride * math.sin(phase(t) + o)))
            c.rotate(side + "LowerLeg", lambda t, o=off: axis_angle([1, 0, 0], 5 + knee * max(0.0, math.sin(phase(t) + o + math.pi * 0.6))))
        c.rotate(side + "Foot", lambda t, o=off: axis_angle([1, 0, 0], 8 * math.sin(phase(t) + o)))
    set_arms(c, lambda t: (sign * arm_swing * math.sin(phase(t)) if not sideways else 0, 0, 8),
             lambda t: (-sign * arm_swing * math.sin(phase(t)) if not sideways else 0, 0, -8),
             elbow=lambda t: 15 + arm_swing * 0.3)
    c.rotate("Spine", lambda t: euler(lean, 4 * math.sin(phase(t)), 0))
    hips = bind_offset("Hips")
    c.move("Hips", lambda t: [hips[0], hips[1] - bob * (0.5 + 0.5 * math.cos(2 * phase(t))), hips[2]])
    c.move("Root", lambda t: [dx * speed * t, 0, dz * speed * t])
    # The left foot is furthest ahead (heel strike) a quarter period in; the right half a period later.
    c.events.append({"time": round(period * 0.25, 4), "functionName": "Event_LeftStep", "parameter": None})
    c.events.append({"time": round(period * 0.75, 4), "functionName": "Event_RightStep", "parameter": None})
    # Foot IK weights: 1 while the foot bears weight (from its strike to its toe-off).
    c.curves["LeftFootWeight"] = lambda t: 1.0 if 0.2 <= (t / period) % 1 <= 0.7 else 0.0
    c.curves["RightFootWeight"] = lambda t: 1.0 if ((t / period) % 1 >= 0.7 or (t / period) % 1 <= 0.2) else 0.0
    return c


def walk_turn(name, degrees_per_second):
    """The walk turning on the spot it moves over: the root turns about Y as it goes, so that
    root motion walks a circle (negative degrees turn left)."""
    c = gait(name, 1.0, 1.4, (0, 1), 25, 40, 20, 3, 0.02)
    turn = degrees_per_second
    c.rotate("Root", lambda t: axis_angle([0, 1, 0], turn * t))
    # The root's own frame turns, so its forward motion is integrated along the turning heading.
    def along(t):
        if abs(turn) < 1e-9:
            return [0, 0, 1.4 * t]
        w = math.radians(turn)
        r = 1.4 / w
        return [r * (1 - math.cos(w * t)), 0, r * math.sin(w * t)]
    c.move("Root", along)
    return c


def idle():
    c = Clip("Idle", 2.0, True)
    w = lambda t: 2 * math.pi * t / 2.0
    c.rotate("Spine", lambda t: axis_angle([1, 0, 0], 1.5 * math.sin(w(t))))
    c.rotate("Chest", lambda t: axis_angle([1, 0, 0], 1.5 * math.sin(w(t))))
    set_arms(c, lambda t: (0, 0, 3 * math.sin(w(t))), lambda t: (0, 0, -3 * math.sin(w(t))))
    c.rotate("Head", lambda t: axis_angle([0, 1, 0], 5 * math.sin(w(t) * 0.5)))
    for side in ("Left", "Right"):
        c.rotate(side + "LowerLeg", lambda t: axis_angle([1, 0, 0], 3))
    c.curves["LeftFootWeight"] = lambda t: 1.0
    c.curves["RightFootWeight"] = lambda t: 1.0
    return c


def pose_clip(name, duration, loop, keys):
    """keys: bone -> function(u) of the normalized time u in 0..1 giving (x, y, z) degrees."""
    c = Clip(name, duration, loop)
    for bone, fn in keys.items():
        if bone == "Hips@":
            hips = bind_offset("Hips")
            c.move("Hips", lambda t, f=fn: add(hips, f(t / duration)))
        elif bone == "Root@":
            c.move("Root", lambda t, f=fn: f(t / duration))
        elif bone in ("LeftUpperArm", "RightUpperArm"):
            left = bone.startswith("Left")
            c.rotate(bone, lambda t, f=fn, l=left: arms_down(f(t / duration), f(t / duration))[0 if l else 1])
        else:
            c.rotate(bone, lambda t, f=fn: euler(*f(t / duration)))
    return c


def smooth(u): u = min(max(u, 0.0), 1.0); return u * u * (3 - 2 * u)
def bump(u, a, b): return math.sin(math.pi * min(max((u - a) / (b - a), 0.0), 1.0))


def jump():
    return pose_clip("Jump", 0.5, False, {
        "Hips@": lambda u: [0, -0.12 * bump(u, 0, 0.5), 0],
        "LeftUpperLeg": lambda u: (-40 * bump(u, 0, 0.5), 0, 0), "RightUpperLeg": lambda u: (-40 * bump(u, 0, 0.5), 0, 0),
        "LeftLowerLeg": lambda u: (70 * bump(u, 0, 0.5) + 10 * smooth((u - 0.5) * 2), 0, 0),
        "RightLowerLeg": lambda u: (70 * bump(u, 0, 0.5) + 10 * smooth((u - 0.5) * 2), 0, 0),
        "LeftFoot": lambda u: (-30 * bump(u, 0, 0.5) + 25 * smooth((u - 0.5) * 2), 0, 0),
        "RightFoot": lambda u: (-30 * bump(u, 0, 0.5) + 25 * smooth((u - 0.5) * 2), 0, 0),
        "Spine": lambda u: (15 * bump(u, 0, 0.5), 0, 0),
        "LeftUpperArm": lambda u: (-60 * smooth((u - 0.3) / 0.7), 0, 0),
        "RightUpperArm": lambda u: (-60 * smooth((u - 0.3) / 0.7), 0, 0),
    })


def fall():
    return pose_clip("Fall", 0.8, True, {
        "LeftUpperLeg": lambda u: (-20 + 8 * math.sin(2 * math.pi * u), 0, -5), "RightUpperLeg": lambda u: (-10 - 8 * math.sin(2 * math.pi * u), 0, 5),
        "LeftLowerLeg": lambda u: (35, 0, 0), "RightLowerLeg": lambda u: (25, 0, 0),
        "LeftUpperArm": lambda u: (0, 0, -50 + 10 * math.sin(2 * math.pi * u)),
        "RightUpperArm": lambda u: (0, 0, 50 - 10 * math.sin(2 * math.pi * u)),
        "Spine": lambda u: (-5, 0, 0),
    })


def land():
    c = pose_clip("Land", 0.45, False, {
        "Hips@": lambda u: [0, -0.18 * bump(u, 0, 1), 0],
        "LeftUpperLeg": lambda u: (-45 * bump(u, 0, 1), 0, 0), "RightUpperLeg": lambda u: (-45 * bump(u, 0, 1), 0, 0),
        "LeftLowerLeg": lambda u: (85 * bump(u, 0, 1), 0, 0), "RightLowerLeg": lambda u: (85 * bump(u, 0, 1), 0, 0),
        "LeftFoot": lambda u: (-40 * bump(u, 0, 1), 0, 0), "RightFoot": lambda u: (-40 * bump(u, 0, 1), 0, 0),
        "Spine": lambda u: (20 * bump(u, 0, 1), 0, 0),
    })
    # Both feet meet the ground as the crouch starts: a frame in, once the clip has faded in (an
    # event at 0 would lie before the clip's first frame and never fire).
    c.events.append({"time": 0.06, "functionName": "Event_BothSteps", "parameter": None})
    return c


def dash(name, direction):
    dx, dz = direction
    lean_x, lean_z = 20 * dz, -20 * dx
    return pose_clip(name, 0.35, False, {
        "Root@": lambda u: [dx * 2.5 * smooth(u), 0, dz * 2.5 * smooth(u)],
        "Spine": lambda u: (lean_x * bump(u, 0, 1), 0, lean_z * bump(u, 0, 1)),
        "Hips@": lambda u: [0, -0.08 * bump(u, 0, 1), 0],
        "LeftUpperLeg": lambda u: (-30 * dz * bump(u, 0, 1), 0, 20 * dx * bump(u, 0, 1)),
        "RightUpperLeg": lambda u: (20 * dz * bump(u, 0, 1), 0, 20 * dx * bump(u, 0, 1)),
        "LeftLowerLeg": lambda u: (40 * bump(u, 0, 1), 0, 0), "RightLowerLeg": lambda u: (30 * bump(u, 0, 1), 0, 0),
        "LeftUpperArm": lambda u: (30 * dz * bump(u, 0, 1), 0, 0),
        "RightUpperArm": lambda u: (-30 * dz * bump(u, 0, 1), 0, 0),
    })


def stand_up(name, face_up):
    # Lying on the back (face up) the hips are turned -90 about X, face down +90; the figure
    # rolls onto its knees (face down) or sits up (face up) and stands.
    tilt = -90 if face_up else 90
    return pose_clip(name, 2.0, False, {
        "Hips@": lambda u: [0, -0.80 * (1 - smooth((u - 0.35) / 0.65)), -0.3 * (1 - smooth(u / 0.6)) * (1 if face_up else -1)],
        "Hips": lambda u: (tilt * (1 - smooth(u / 0.7)), 0, 0),
        "Spine": lambda u: ((-25 if face_up else 30) * bump(u, 0.2, 0.9), 0, 0),
        "LeftUpperLeg": lambda u: (-80 * bump(u, 0.15, 1.0), 0, 0), "RightUpperLeg": lambda u: (-60 * bump(u, 0.2, 1.0), 0, 0),
        "LeftLowerLeg": lambda u: (110 * bump(u, 0.15, 1.0), 0, 0), "RightLowerLeg": lambda u: (100 * bump(u, 0.2, 1.0), 0, 0),
        "LeftUpperArm": lambda u: (-40 * bump(u, 0.1, 0.7), 0, 0), "RightUpperArm": lambda u: (-40 * bump(u, 0.1, 0.7), 0, 0),
    })


def wave():
    c = Clip("Wave", 2.0, False)
    set_arms(c, lambda t: (0, 0, 0), lambda t: (0, 0, 150 * bump(t / 2.0, 0, 1) ** 0.3), elbow=lambda t: 10)
    c.rotate("RightLowerArm", lambda t: qmul(axis_angle([0, 0, 1], 25 * math.sin(2 * math.pi * t * 2) * bump(t / 2.0, 0.1, 0.9)), axis_angle([0, 1, 0], -20)))
    c.rotate("Head", lambda t: axis_angle([0, 1, 0], 10 * bump(t / 2.0, 0, 1)))
    return c


def interact():
    c = Clip("Interact", 1.2, False)
    reach = lambda t: bump(t / 1.2, 0, 1)
    set_arms(c, lambda t: (0, 0, 0), lambda t: (-70 * reach(t), -30 * reach(t), 0), elbow=lambda t: 10 + 20 * (1 - reach(t)))
    c.rotate("Spine", lambda t: axis_angle([1, 0, 0], 15 * reach(t)))
    c.events.append({"time": 0.6, "functionName": "Event_Interact", "parameter": None})
    return c


def humanoid_clips():
    return [
        idle(),
        gait("Walk", 1.0, 1.4, (0, 1), 25, 40, 20, 3, 0.02),
        gait("Run", 0.7, 3.6, (0, 1), 40, 75, 40, 12, 0.04),
        gait("WalkBackward", 1.0, 1.1, (0, -1), 20, 35, 10, -2, 0.02),
        gait("WalkLeft", 1.0, 1.0, (-1, 0), 14, 20, 0, 0, 0.015),
        gait("WalkRight", 1.0, 1.0, (1, 0), 14, 20, 0, 0, 0.015),
        # Backward and sideways at run pace, for characters that keep facing one way (at 3 m/s:
        # three quarters of the default run speed of 4).
        gait("RunBackward", 0.8, 3.0, (0, -1), 30, 55, 25, -5, 0.03),
        gait("RunLeft", 0.8, 3.0, (-1, 0), 24, 35, 0, 0, 0.03),
        gait("RunRight", 0.8, 3.0, (1, 0), 24, 35, 0, 0, 0.03),
        walk_turn("WalkTurnLeft", -36), walk_turn("WalkTurnRight", 36),
        jump(), fall(), land(),
        dash("DashForward", (0, 1)), dash("DashBackward", (0, -1)), dash("DashLeft", (-1, 0)), dash("DashRight", (1, 0)),
        stand_up("StandUpFaceUp", True), stand_up("StandUpFaceDown", False),
        wave(), interact(),
    ]


# ---- the prop: a chest whose lid opens ------------------------------------------------------------

PROP_BONES = [("Base", None, [0, 0, 0]), ("Lid", "Base", [0, 0.4, -0.25])]


def build_prop_mesh():
    m = MeshBuilder()
    m.box([0, 0.2, 0], [0.8, 0.4, 0.5], [(0, 1)])
    m.box([0, 0.45, 0], [0.82, 0.1, 0.52], [(1, 1)])
    return m


def prop_clips():
    open_ = Clip("Open", 0.8, False)
    open_.rotate("Lid", lambda t: axis_angle([1, 0, 0], -100 * smooth(t / 0.8)))
    close = Clip("Close", 0.6, False)
    close.rotate("Lid", lambda t: axis_angle([1, 0, 0], -100 * (1 - smooth(t / 0.6))))
    return [open_, close]


# ---- glTF writing --------------------------------------------------------------------------------

def mirror_vec(v): return [v[0], v[1], -v[2]]
def mirror_quat(q): return [-q[0], -q[1], q[2], q[3]]


class GlbWriter:
    def __init__(self):
        self.bin = bytearray()
        self.doc = {"asset": {"version": "2.0", "generator": "tools/humanoid/generate_models.py"},
                    "buffers": [], "bufferViews": [], "accessors": []}

    def accessor(self, fmt, rows, gl_type, kind, target=None, minmax=False):
        while len(self.bin) % 4:
            self.bin.append(0)
        offset = len(self.bin)
        for r in rows:
            self.bin += struct.pack("<" + fmt, *r) if isinstance(r, (list, tuple)) else struct.pack("<" + fmt, r)
        view = {"buffer": 0, "byteOffset": offset, "byteLength": len(self.bin) - offset}
        if target:
            view["target"] = target
        self.doc["bufferViews"].append(view)
        acc = {"bufferView": len(self.doc["bufferViews"]) - 1, "componentType": gl_type, "count": len(rows), "type": kind}
        if minmax:
            acc["min"] = [min(r[i] for r in rows) for i in range(len(rows[0]))]
            acc["max"] = [max(r[i] for r in rows) for i in range(len(rows[0]))]
        self.doc["accessors"].append(acc)
        return len(self.doc["accessors"]) - 1

    def write(self, path):
        while len(self.bin) % 4:
            self.bin.append(0)
        self.doc["buffers"] = [{"byteLength": len(self.bin)}]
        text = json.dumps(self.doc, separators=(",", ":"), sort_keys=False).encode()
        while len(text) % 4:
            text += b" "
        total = 12 + 8 + len(text) + 8 + len(self.bin)
        with open(path, "wb") as f:
            f.write(struct.pack("<III", 0x46546C67, 2, total))
            f.write(struct.pack("<II", len(text), 0x4E4F534A) + text)
            f.write(struct.pack("<II", len(self.bin), 0x004E4942) + bytes(self.bin))


def r6(x): return round(x, 6)


def write_model(path, bones, mesh, clips):
    idx, pos = model_positions(bones)
    g = GlbWriter()
    nodes = []
    for name, parent, off in bones:
        node = {"name": name, "translation": [r6(v) for v in mirror_vec(off)]}
        children = [i for i, b in enumerate(bones) if b[1] == name]
        if children:
            node["children"] = children
        nodes.append(node)
    # Vertex data in glTF's frame; triangles turned to counter-clockwise fronts.
    P = g.accessor("3f", [[r6(v) for v in mirror_vec(p)] for p in mesh.positions], 5126, "VEC3", 34962, minmax=True)
    N = g.accessor("3f", [[r6(v) for v in mirror_vec(n)] for n in mesh.normals], 5126, "VEC3", 34962)
    J = g.accessor("4H", mesh.joints, 5123, "VEC4", 34962)
    W = g.accessor("4f", [[r6(w) for w in ws] for ws in mesh.weights], 5126, "VEC4", 34962)
    I = g.accessor("I", [i for t in mesh.triangles for i in (t[0], t[2], t[1])], 5125, "SCALAR", 34963)
    # Inverse bind matrices: the bind pose has identity rotations, so each is a translation.
    ibm = []
    for p in pos:
        t = mirror_vec(p)
        ibm.append([1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, r6(-t[0]), r6(-t[1]), r6(-t[2]), 1])
    IBM = g.accessor("16f", ibm, 5126, "MAT4")
    mesh_node = len(nodes)
    nodes.append({"name": "Body", "mesh": 0, "skin": 0})
    g.doc["nodes"] = nodes
    g.doc["meshes"] = [{"name": "Body", "primitives": [{"attributes": {"POSITION": P, "NORMAL": N, "JOINTS_0": J, "WEIGHTS_0": W},
                                                         "indices": I, "mode": 4}]}]
    g.doc["skins"] = [{"name": "Skeleton", "joints": list(range(len(bones))), "inverseBindMatrices": IBM, "skeleton": 0}]
    g.doc["scenes"] = [{"nodes": [0, mesh_node]}]
    g.doc["scene"] = 0
    animations = []
    for c in clips:
        frames = max(1, int(round(c.duration * FPS)))
        times = [r6(c.duration * f / frames) for f in range(frames + 1)]
        T = g.accessor("f", times, 5126, "SCALAR", minmax=False)
        g.doc["accessors"][T]["min"] = [times[0]]
        g.doc["accessors"][T]["max"] = [times[-1]]
        samplers, channels = [], []
        for bone, fn in c.rot.items():
            vals = []
            prev = None
            for t in times:
                q = mirror_quat(fn(t))
                # Neighbouring keys on the same side: the stored path is the short one.
                if prev is not None and sum(a * b for a, b in zip(q, prev)) < 0:
                    q = [-v for v in q]
                prev = q
                vals.append([r6(v) for v in q])
            samplers.append({"input": T, "output": g.accessor("4f", vals, 5126, "VEC4"), "interpolation": "LINEAR"})
            channels.append({"sampler": len(samplers) - 1, "target": {"node": idx[bone], "path": "rotation"}})
        for bone, fn in c.tra.items():
            vals = [[r6(v) for v in mirror_vec(fn(t))] for t in times]
            samplers.append({"input": T, "output": g.accessor("3f", vals, 5126, "VEC3"), "interpolation": "LINEAR"})
            channels.append({"sampler": len(samplers) - 1, "target": {"node": idx[bone], "path": "translation"}})
        anim = {"name": c.name, "samplers": samplers, "channels": channels}
        if c.curves:
            anim["extras"] = {"curves": {k: [[t, fn(t)] for t in times] for k, fn in c.curves.items()}}
        animations.append(anim)
    g.doc["animations"] = animations
    g.write(path)
    return len(mesh.triangles)


def write_settings(path, source, humanoid, clips, root_motion):
    doc = {"format": "busdefense-model/1", "source": source, "rootMotionBone": root_motion,
           "humanoid": [{"human": h, "bone": h} for h in humanoid],
           "clips": [{"name": c.name, "loop": c.loop,
                      "events": [{"time": e["time"], "functionName": e["functionName"], "parameter": e["parameter"]} for e in c.events]}
                     for c in clips]}
    with open(path, "w") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")


def main():
    os.makedirs(OUT, exist_ok=True)
    clips = humanoid_clips()
    tris = write_model(os.path.join(OUT, "humanoid.glb"), HUMAN_BONES, build_humanoid_mesh(), clips)
    write_settings(os.path.join(OUT, "humanoid.model.json"), "humanoid.glb", HUMAN_MAP, clips, "Root")
    props = prop_clips()
    write_model(os.path.join(OUT, "chest.glb"), PROP_BONES, build_prop_mesh(), props)
    write_settings(os.path.join(OUT, "chest.model.json"), "chest.glb", [], props, "")
    print("humanoid: %d bones, %d triangles, %d clips; chest: %d bones, %d clips"
          % (len(HUMAN_BONES), tris, len(clips), len(PROP_BONES), len(props)))


if __name__ == "__main__":
    main()
