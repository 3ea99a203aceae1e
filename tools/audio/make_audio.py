#!/usr/bin/env python3
"""Synthesizes the game's music loops and sound effects into assets/audio/ (mono 16-bit WAV).

Everything is made from sine, square, saw and noise voices with simple envelopes; nothing is
downloaded. The output is deterministic (seeded noise), so re-running rewrites the same files:

    python3 tools/audio/make_audio.py            # writes assets/audio/{music,sounds}/*.wav

Each music loop lasts a whole number of bars and every note dies out inside its own bar, so the
loops repeat without a seam.
"""
import math
import os
import random
import struct
import wave

RATE = 22050
ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "audio")


def note_hz(n):
    """MIDI note number to Hz (69 = A4 = 440 Hz)."""
    return 440.0 * 2 ** ((n - 69) / 12)


def osc(kind, phase):
    p = phase % 1.0
    if kind == "sine":
        return math.sin(2 * math.pi * p)
    if kind == "square":
        return 1.0 if p < 0.5 else -1.0
    if kind == "saw":
        return 2 * p - 1
    if kind == "tri":
        return 4 * abs(p - 0.5) - 1
    raise ValueError(kind)


def add_tone(buf, start, length, hz, kind="sine", gain=0.3, attack=0.005, decay=None, slide=0.0):
    """Adds one note: a short attack, then an exponential decay (`decay` seconds to -60 dB)."""
    decay = decay or length
    first = int(start * RATE)
    count = int(length * RATE)
    phase = 0.0
    for i in range(count):
        t = i / RATE
        if first + i >= len(buf):
            break
        env = min(1.0, t / attack) if attack > 0 else 1.0
        env *= 10 ** (-3 * t / decay)
        # A short release so that a note cut at its length does not click.
        tail = (count - i) / RATE
        if tail < 0.01:
            env *= tail / 0.01
        f = hz * (1 + slide * t / length)
        phase += f / RATE
        buf[first + i] += gain * env * osc(kind, phase)


def add_noise(buf, start, length, gain, decay, rng, lowpass=1.0):
    first = int(start * RATE)
    y = 0.0
    for i in range(int(length * RATE)):
        if first + i >= len(buf):
            break
        t = i / RATE
        y += lowpass * (rng.uniform(-1, 1) - y)
        tail = (length - t)
        env = 10 ** (-3 * t / decay) * min(1.0, tail / 0.005)
        buf[first + i] += gain * env * y


def kick(buf, start, gain=0.6):
    add_tone(buf, start, 0.25, 110, "sine", gain, attack=0.001, decay=0.2, slide=-0.6)


def write(path, buf):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    peak = max(1e-9, max(abs(s) for s in buf))
    scale = min(1.0, 0.9 / peak)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1, min(1, s * scale)) * 32767)) for s in buf))
    print("wrote", os.path.relpath(path), f"{len(buf) / RATE:.2f} s")


def music(name, bpm, bars, chords, bass_kind, lead_kind, pattern, drums, seed):
    """`chords`: a root note per bar (minor triads); `pattern`: arpeggio steps per beat."""
    rng = random.Random(seed)
    beat = 60.0 / bpm
    buf = [0.0] * int(round(bars * 4 * beat * RATE))
    for bar in range(bars):
        root = chords[bar % len(chords)]
        triad = [root, root + 3, root + 7, root + 12]
        t0 = bar * 4 * beat
        for b in range(4):
            # Bass on every beat, one octave down; it dies before the next beat.
            add_tone(buf, t0 + b * beat, beat * 0.9, note_hz(root - 12), bass_kind, 0.22, decay=beat * 1.5)
            step = beat / pattern
            for s in range(pattern):
                n = triad[(b * pattern + s) % len(triad)] + 12
                add_tone(buf, t0 + b * beat + s * step, step * 0.95, note_hz(n), lead_kind, 0.08, decay=step * 2)
            if drums:
                if b % 2 == 0:
                    kick(buf, t0 + b * beat)
                else:
                    add_noise(buf, t0 + b * beat, 0.15, 0.25, 0.08, rng, lowpass=0.6)
                add_noise(buf, t0 + b * beat + beat / 2, 0.05, 0.08, 0.02, rng, lowpass=0.9)
        # A soft pad note over the whole bar, dying out inside it.
        add_tone(buf, t0, 4 * beat * 0.98, note_hz(root + 7), "tri", 0.05, attack=0.3, decay=4 * beat)
    write(os.path.join(ROOT, "music", name + ".wav"), buf)


def turret_shot():
    rng = random.Random(7)
    buf = [0.0] * int(0.3 * RATE)
    add_noise(buf, 0, 0.3, 0.7, 0.09, rng, lowpass=0.5)
    add_tone(buf, 0, 0.2, 160, "square", 0.25, attack=0.001, decay=0.08, slide=-0.5)
    write(os.path.join(ROOT, "sounds", "turret_shot.wav"), buf)


def enemy_death():
    rng = random.Random(11)
    buf = [0.0] * int(0.7 * RATE)
    add_tone(buf, 0, 0.7, 220, "saw", 0.35, attack=0.01, decay=0.7, slide=-0.7)
    add_tone(buf, 0, 0.7, 233, "saw", 0.2, attack=0.01, decay=0.6, slide=-0.75)
    add_noise(buf, 0, 0.4, 0.3, 0.2, rng, lowpass=0.2)
    write(os.path.join(ROOT, "sounds", "enemy_death.wav"), buf)


def sound(name, seconds, seed, make):
    """One effect: `make(buf, rng)` fills a buffer of `seconds`."""
    rng = random.Random(seed)
    buf = [0.0] * int(seconds * RATE)
    make(buf, rng)
    write(os.path.join(ROOT, "sounds", name + ".wav"), buf)


def cannon_shot(buf, rng):
    # A deep thump with a burst of noise and a low boom that falls.
    add_noise(buf, 0, 0.5, 0.9, 0.18, rng, lowpass=0.25)
    add_tone(buf, 0, 0.45, 90, "sine", 0.7, attack=0.001, decay=0.3, slide=-0.6)
    add_tone(buf, 0, 0.12, 300, "square", 0.15, attack=0.001, decay=0.05, slide=-0.7)


def hit(buf, rng):
    # A short metallic clank over a crack.
    add_noise(buf, 0, 0.15, 0.6, 0.04, rng, lowpass=0.8)
    add_tone(buf, 0, 0.2, 1200, "tri", 0.2, attack=0.001, decay=0.08)
    add_tone(buf, 0, 0.2, 1750, "sine", 0.12, attack=0.001, decay=0.06)


def bus_hit(buf, rng):
    # A dull crunch of metal, lower and longer than a shell's hit.
    add_noise(buf, 0, 0.45, 0.8, 0.15, rng, lowpass=0.35)
    add_tone(buf, 0, 0.4, 140, "saw", 0.35, attack=0.002, decay=0.25, slide=-0.4)
    add_tone(buf, 0.03, 0.3, 620, "square", 0.08, attack=0.001, decay=0.1, slide=-0.3)


def wave_horn(buf, rng):
    # Two long notes of an air horn: a fifth, with a slight swell.
    for start, hz in ((0.0, 196.0), (0.55, 293.7)):
        for detune, kind, gain in ((1.0, "saw", 0.25), (1.006, "saw", 0.18), (0.5, "square", 0.1)):
            add_tone(buf, start, 0.5, hz * detune, kind, gain, attack=0.04, decay=2.0)


def ui_click(buf, rng):
    add_tone(buf, 0, 0.06, 1500, "sine", 0.5, attack=0.001, decay=0.03)
    add_noise(buf, 0, 0.02, 0.15, 0.01, rng, lowpass=0.9)


def win_sting(buf, rng):
    # A rising major arpeggio that ends on a held chord.
    for i, n in enumerate((60, 64, 67, 72)):
        add_tone(buf, i * 0.12, 0.3, note_hz(n), "square", 0.15, attack=0.005, decay=0.4)
    for n in (72, 76, 79):
        add_tone(buf, 0.5, 1.0, note_hz(n), "tri", 0.2, attack=0.01, decay=1.2)


def lose_sting(buf, rng):
    # A falling minor line over a low drone.
    for i, n in enumerate((64, 63, 62, 60)):
        add_tone(buf, i * 0.22, 0.4, note_hz(n), "saw", 0.15, attack=0.01, decay=0.5)
    add_tone(buf, 0, 1.4, note_hz(36), "sine", 0.35, attack=0.05, decay=1.5, slide=-0.1)


if __name__ == "__main__":
    # A calm minor loop for the start screen, a driving one for level 1, a darker one for level 2.
    music("start_theme", 96, 4, [57, 53, 48, 55], "sine", "tri", 2, False, 1)
    music("level1_theme", 128, 4, [52, 52, 48, 50], "square", "square", 4, True, 2)
    music("level2_theme", 140, 4, [50, 46, 45, 45], "saw", "square", 4, True, 3)
    turret_shot()
    enemy_death()
    sound("cannon_shot", 0.5, 13, cannon_shot)
    sound("hit", 0.2, 17, hit)
    sound("bus_hit", 0.45, 19, bus_hit)
    sound("wave_horn", 1.1, 23, wave_horn)
    sound("ui_click", 0.06, 29, ui_click)
    sound("win_sting", 1.5, 31, win_sting)
    sound("lose_sting", 1.4, 37, lose_sting)
