#!/usr/bin/env python3
"""Writes the two toast sounds, assets/sound/success.wav and assets/sound/error.wav.

Both are short two-note tones built from a few sine partials (a soft, bell-like
timbre that reads well through small kiosk speakers), with a fast attack and an
exponential decay. Every note starts and ends at zero through short ramps, and the
whole file is faded in and out, so no click is heard when QSoundEffect starts or
cuts the sound. Peak level is set to -6 dBFS so the sounds never clip and leave
headroom when two toasts play over each other.

Standard library only, deterministic: running it again gives the same bytes.
"""
import math
import os
import struct
import wave

RATE = 44100
PEAK_DBFS = -6.0


def note(freq, start, length, decay, total, partials=((1.0, 1.0), (2.0, 0.28), (3.0, 0.08))):
    """One note as a list of floats, placed at `start` seconds in a buffer of `total` seconds."""
    out = [0.0] * int(total * RATE)
    attack = 0.006
    release = 0.02
    first = int(start * RATE)
    count = int(length * RATE)
    for i in range(count):
        t = i / RATE
        env = math.exp(-t / decay)
        if t < attack:
            env *= t / attack
        left = length - t
        if left < release:
            env *= max(left, 0.0) / release
        # Higher partials die away faster, which keeps the tail round rather than tinny.
        s = sum(a * math.exp(-t * (k - 1) * 6.0) * math.sin(2 * math.pi * freq * k * t) for k, a in partials)
        if first + i < len(out):
            out[first + i] += env * s
    return out


def mix(*tracks):
    return [sum(v) for v in zip(*tracks)]


def finish(samples, fade=0.004):
    n = len(samples)
    f = int(fade * RATE)
    for i in range(f):
        g = i / f
        samples[i] *= g
        samples[n - 1 - i] *= g
    peak = max(abs(s) for s in samples) or 1.0
    gain = 10 ** (PEAK_DBFS / 20) / peak
    return [s * gain for s in samples]


def write(path, samples):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(round(s * 32767))) for s in samples))


def success():
    # A rising major sixth, E5 then C#6: bright and friendly.
    total = 0.55
    return finish(mix(note(659.26, 0.0, 0.30, 0.09, total),
                      note(1108.73, 0.11, 0.44, 0.12, total)))


def error():
    # A falling minor third in a lower register, A4 then F#4, with fewer overtones: soft, not alarming.
    total = 0.55
    soft = ((1.0, 1.0), (2.0, 0.12))
    return finish(mix(note(440.0, 0.0, 0.30, 0.10, total, soft),
                      note(369.99, 0.14, 0.41, 0.13, total, soft)))


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "sound")
    write(os.path.join(root, "success.wav"), success())
    write(os.path.join(root, "error.wav"), error())


if __name__ == "__main__":
    main()
