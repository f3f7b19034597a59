#!/usr/bin/env python3
"""Synthesises the game's sounds into WAV files (16-bit PCM, mono).

Every sound is made from sines, a few harmonics and filtered noise from a fixed-seed
generator, so running the tool again writes the very same files:

  button_click.wav    a soft click for buttons (50 ms)
  paint_splat.wav     a juicy splat for a paint ball hitting a surface (0.35 s)
  level_complete.wav  a short win jingle (1.6 s)
  music_loop.wav      a cheerful loop, 8 bars at 140 beats per minute (13.7 s); its end runs
                      into its start, so it loops without a seam

Usage: sound_gen.py [OUT_DIR]   (default: assets/sounds next to this tool)
       sound_gen.py --check DIR prints length, peak and loudness of the files in DIR.
Standard library only.
"""

import math
import os
import struct
import sys
import wave

EFFECT_RATE = 44100
MUSIC_RATE = 22050


class Noise:
    """White noise in [-1, 1] from a linear congruential generator with a fixed seed."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFF

    def next(self):
        self.state = (1664525 * self.state + 1013904223) & 0xFFFFFFFF
        return self.state / 2147483648.0 - 1.0


class BandPass:
    """A resonant band-pass biquad whose centre may move from sample to sample."""

    def __init__(self, rate, q):
        self.rate, self.q = rate, q
        self.x1 = self.x2 = self.y1 = self.y2 = 0.0

    def step(self, x, centre):
        w = 2 * math.pi * centre / self.rate
        alpha = math.sin(w) / (2 * self.q)
        b0, b2 = alpha, -alpha
        a0, a1, a2 = 1 + alpha, -2 * math.cos(w), 1 - alpha
        y = (b0 * x + b2 * self.x2 - a1 * self.y1 - a2 * self.y2) / a0
        self.x2, self.x1, self.y2, self.y1 = self.x1, x, self.y1, y
        return y


def envelope(t, attack, decay):
    """A fast linear rise, then an exponential fall with time constant `decay`."""
    if t < 0:
        return 0.0
    if t < attack:
        return t / attack
    return math.exp(-(t - attack) / decay)


def normalise(samples, peak):
    top = max(abs(s) for s in samples) or 1.0
    return [s * peak / top for s in samples]


def write_wav(path, rate, samples):
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(rate)
        frames = bytearray()
        for s in samples:
            frames += struct.pack("<h", int(round(max(-1.0, min(1.0, s)) * 32767)))
        out.writeframes(bytes(frames))


def note(name):
    """The frequency of a note such as "C5" or "F#3" (A4 = 440 Hz)."""
    steps = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    semis = steps[name[0]]
    rest = name[1:]
    if rest.startswith("#"):
        semis += 1
        rest = rest[1:]
    return 440.0 * 2 ** ((semis + 12 * (int(rest) - 4)) / 12)


# ---------------------------------------------------------------- effects

def button_click():
    rate, length = EFFECT_RATE, 0.05
    noise = Noise(11)
    out = []
    phase = 0.0
    for i in range(int(rate * length)):
        t = i / rate
        # A round "tock": a sine falling from 1100 to 700 Hz, gone in a few milliseconds.
        freq = 700 + 400 * math.exp(-t / 0.006)
        phase += 2 * math.pi * freq / rate
        body = math.sin(phase) * envelope(t, 0.0008, 0.009)
        tick = noise.next() * envelope(t, 0.0002, 0.0012) * 0.25
        out.append(body + tick)
    return rate, normalise(out, 0.5)


def paint_splat():
    rate, length = EFFECT_RATE, 0.35
    noise = Noise(23)
    wet = BandPass(rate, 2.5)
    out = []
    phase = 0.0
    drops = [(0.07, 950, 0.16), (0.12, 1350, 0.11), (0.17, 1150, 0.09), (0.23, 1600, 0.06)]
    drop_phases = [0.0] * len(drops)
    for i in range(int(rate * length)):
        t = i / rate
        # The thump of the ball: a sine sweeping down from 220 to 55 Hz.
        freq = 55 + 165 * math.exp(-t / 0.035)
        phase += 2 * math.pi * freq / rate
        thump = math.sin(phase) * envelope(t, 0.002, 0.06) * 0.7
        # The wet spread of the paint: noise through a band sweeping from 2.6 kHz to 500 Hz.
        centre = 500 + 2100 * math.exp(-t / 0.05)
        squelch = wet.step(noise.next(), centre) * envelope(t, 0.003, 0.07) * 2.2
        # Droplets landing around it: short sines whose pitch rises, like small bubbles.
        drip = 0.0
        for k, (start, base, level) in enumerate(drops):
            dt = t - start
            if dt < 0:
                continue
            drop_phases[k] += 2 * math.pi * base * (1 + 3 * dt) / rate
            drip += math.sin(drop_phases[k]) * envelope(dt, 0.001, 0.012) * level
        out.append(thump + squelch + drip)
    # A short fade keeps the end from clicking.
    fade = int(rate * 0.02)
    for i in range(fade):
        out[-1 - i] *= i / fade
    return rate, normalise(out, 0.8)


def bell(freq, t, decay):
    """A bright, bell-like tone: a sine with two softer harmonics."""
    w = 2 * math.pi * freq * t
    return (math.sin(w) + 0.35 * math.sin(2 * w) + 0.12 * math.sin(3 * w)) * envelope(
        t, 0.004, decay)


def level_complete():
    rate, length = EFFECT_RATE, 1.6
    # A rising arpeggio, then the whole chord rings out with a sparkle above it.
    events = [(0.00, "C5", 0.25), (0.11, "E5", 0.25), (0.22, "G5", 0.25), (0.33, "C6", 0.5)]
    events += [(0.50, n, 0.55) for n in ("C5", "E5", "G5", "C6")]
    events += [(0.50, "E7", 0.2), (0.62, "G7", 0.15), (0.74, "C8", 0.12)]
    out = [0.0] * int(rate * length)
    for start, name, decay in events:
        freq = note(name)
        level = 0.25 if freq > 2000 else 1.0
        for i in range(int(rate * start), len(out)):
            out[i] += bell(freq, i / rate - start, decay) * level
    fade = int(rate * 0.1)
    for i in range(fade):
        out[-1 - i] *= i / fade
    return rate, normalise(out, 0.8)


# ---------------------------------------------------------------- music

BPM = 140
BARS = 8
CHORDS = [("C3", ["C4", "E4", "G4"]), ("G2", ["B3", "D4", "G4"]),
          ("A2", ["C4", "E4", "A4"]), ("F2", ["C4", "F4", "A4"])] * 2
# Eighth notes per bar; None rests. A bright hook over I-V-vi-IV, answered the second time.
MELODY = [
    ["E5", None, "G5", "E5", "D5", None, "C5", "D5"],
    ["D5", None, "G5", "D5", "B4", None, "D5", None],
    ["C5", None, "E5", "A5", "G5", None, "E5", "C5"],
    ["A4", None, "C5", "F5", "E5", None, "D5", None],
    ["E5", None, "G5", "E5", "D5", None, "C5", "D5"],
    ["D5", None, "G5", "A5", "B5", None, "A5", "G5"],
    ["A5", None, "G5", "E5", "C5", None, "E5", "G5"],
    ["F5", None, "E5", "D5", "C5", None, None, None],
]


def music_loop():
    rate = MUSIC_RATE
    beat = 60.0 / BPM
    total = int(round(rate * beat * 4 * BARS))
    out = [0.0] * total
    noise = Noise(7)

    def add(start, length, voice):
        # Wrapped around the end, so tails that cross it sound at the loop's start.
        first = int(round(start * rate))
        for i in range(int(length * rate)):
            out[(first + i) % total] += voice(i / rate)

    def pluck(freq, level, decay, bright):
        return lambda t: level * envelope(t, 0.003, decay) * (
            math.sin(2 * math.pi * freq * t) + bright * math.sin(4 * math.pi * freq * t) +
            bright * 0.4 * math.sin(6 * math.pi * freq * t))

    def kick(t):
        freq = 45 + 75 * math.exp(-t / 0.03)
        return 0.55 * math.sin(2 * math.pi * freq * t) * envelope(t, 0.002, 0.08)

    def noise_hit(level, decay, centre, q):
        filt = BandPass(rate, q)
        return lambda t: level * envelope(t, 0.001, decay) * filt.step(noise.next(), centre)

    for bar, (root, triad) in enumerate(CHORDS):
        bar_start = bar * 4 * beat
        for b in range(4):
            t0 = bar_start + b * beat
            # Bass on the beats, a bounce up an octave on the last one.
            bass = note(root) * (2 if b == 3 else 1)
            add(t0, beat * 0.95, pluck(bass, 0.32, 0.16, 0.5))
            # Chord stabs on the off-beats.
            for n in triad:
                add(t0 + beat / 2, beat * 0.45, pluck(note(n), 0.11, 0.08, 0.25))
            # Drums: kick on 1 and 3, a clap on 2 and 4, hats on every eighth.
            if b in (0, 2):
                add(t0, 0.25, kick)
            else:
                add(t0, 0.2, noise_hit(1.2, 0.05, 1500, 0.8))
            for half in (0, 1):
                add(t0 + half * beat / 2, 0.06, noise_hit(0.5 if half else 0.3, 0.015, 7000, 1.2))
        for slot, name in enumerate(MELODY[bar]):
            if name:
                add(bar_start + slot * beat / 2, beat * 0.9,
                    lambda t, f=note(name): 0.42 * bell(f, t, 0.18))
    # A gentle limiter keeps the summed layers under full scale without hard clipping.
    return rate, normalise([math.tanh(1.4 * s) for s in out], 0.7)


SOUNDS = {
    "button_click.wav": button_click,
    "paint_splat.wav": paint_splat,
    "level_complete.wav": level_complete,
    "music_loop.wav": music_loop,
}


def check(folder):
    for name in sorted(SOUNDS):
        with wave.open(os.path.join(folder, name), "rb") as clip:
            rate, count = clip.getframerate(), clip.getnframes()
            data = struct.unpack("<%dh" % count, clip.readframes(count))
        peak = max(abs(s) for s in data) / 32767
        rms = math.sqrt(sum(s * s for s in data) / count) / 32767
        seam = abs(data[0] - data[-1]) / 32767
        print("%-20s %6.2f s  %5d Hz  peak %.2f  rms %.3f  first-last %.3f" %
              (name, count / rate, rate, peak, rms, seam))


def main(argv):
    if len(argv) > 1 and argv[1] == "--check":
        check(argv[2])
        return 0
    here = os.path.dirname(os.path.abspath(__file__))
    folder = argv[1] if len(argv) > 1 else os.path.join(here, "..", "..", "assets", "sounds")
    os.makedirs(folder, exist_ok=True)
    for name, make in SOUNDS.items():
        rate, samples = make()
        write_wav(os.path.join(folder, name), rate, samples)
        print("wrote", os.path.normpath(os.path.join(folder, name)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
