#!/usr/bin/env python3
"""Makes the game's sound data from nothing but code: synthesized tones, noise bursts and
short seamless loops, the five banks in our JSON bank format, and GameData/Sound/GUIDs.txt.

    tools/soundbanks/generate.py [--root DIR]   samples, banks and list under DIR/GameData/Sound
                                                (DIR defaults to the repository)
    tools/soundbanks/generate.py guids          only GUIDs.txt, from the banks as they are
    tools/soundbanks/generate.py fixtures       the Ogg Vorbis files of the decoder's tests
                                                (needs `oggenc`, Debian: vorbis-tools)

The game's data needs only the Python standard library: every sample is a WAV file. The
output is the same on every run: noise comes from seeded generators, identifiers are
hashes of the object paths. Effects peak at -6 dBFS and music at -14 dBFS (all parts of a
layered loop together), so effects stay clear over the music at the default volumes.
"""
import hashlib
import json
import math
import os
import random
import shutil
import struct
import subprocess
import sys
import tempfile
import wave

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
FIXTURES = os.path.join(ROOT, "tests", "platform", "audio", "data")


def sound_folder(root):
    return os.path.join(root, "GameData", "Sound")

BANK_FORMAT = "polvane-sound-bank"
BANK_VERSION = 1
BANK_FILES = ["Master Bank", "Master Bank.strings", "ambience", "music", "sfx"]

RATE = 16000


def guid(path):
    h = hashlib.md5(("polvane:" + path).encode("utf-8")).hexdigest()
    return "{%s-%s-%s-%s-%s}" % (h[0:8], h[8:12], h[12:16], h[16:20], h[20:32])


# ---- synthesis -------------------------------------------------------------------

def frames(seconds, rate=RATE):
    return int(round(seconds * rate))


def envelope(n, attack, release, rate=RATE):
    """Linear attack, exponential-looking body, linear release to exact zero."""
    a = max(1, frames(attack, rate))
    r = max(1, frames(release, rate))
    out = []
    for i in range(n):
        g = 1.0
        if i < a:
            g = i / a
        if i >= n - r:
            g *= max(0.0, (n - 1 - i) / r)
        out.append(g)
    return out


def tone(seconds, freqs, amp=0.5, attack=0.005, release=0.03, sweep_to=None, rate=RATE, decay=0.0):
    """A sum of sines (optionally swept linearly to other frequencies), enveloped; with
    no attack and no release it is a steady tone for loops (whole cycles join cleanly)."""
    n = frames(seconds, rate)
    env = envelope(n, attack, release, rate) if attack or release else [1.0] * n
    phases = [0.0] * len(freqs)
    out = []
    for i in range(n):
        t = i / n
        s = 0.0
        for k, f in enumerate(freqs):
            fk = f if sweep_to is None else f + (sweep_to[k] - f) * t
            phases[k] += 2.0 * math.pi * fk / rate
            s += math.sin(phases[k])
        g = env[i] * (math.exp(-decay * i / rate) if decay else 1.0)
        out.append(amp * g * s / len(freqs))
    return out


def noise(seconds, amp, seed, smooth=0.0, attack=0.002, release=0.05, rate=RATE):
    """White noise through a one-pole low-pass (smooth in [0, 1)), enveloped."""
    rng = random.Random(seed)
    n = frames(seconds, rate)
    env = envelope(n, attack, release, rate)
    y = 0.0
    out = []
    for i in range(n):
        y = smooth * y + (1.0 - smooth) * rng.uniform(-1.0, 1.0)
        out.append(amp * env[i] * y)
    return out


def mix(*parts):
    n = max(len(p) for p in parts)
    out = [0.0] * n
    for p in parts:
        for i, v in enumerate(p):
            out[i] += v
    return out


def concat(*parts):
    out = []
    for p in parts:
        out.extend(p)
    return out


def silence(seconds, rate=RATE):
    return [0.0] * frames(seconds, rate)


def pad_to(samples, seconds, rate=RATE):
    n = frames(seconds, rate)
    return (samples + [0.0] * n)[:n]


def dbfs(level):
    return 10.0 ** (level / 20.0)


EFFECT_PEAK = dbfs(-6.0)
MUSIC_PEAK = dbfs(-14.0)


def normalised(samples, peak):
    """The samples scaled so that their largest magnitude is `peak`."""
    top = max(abs(v) for v in samples)
    return [v * peak / top for v in samples] if top > 0 else samples


def buzz(seconds, freq, harmonics, amp):
    """A steady band-limited sawtooth (whole cycles for loops): a bright, buzzing tone."""
    n = frames(seconds)
    return [amp * sum(math.sin(2.0 * math.pi * k * freq * i / RATE) / k for k in range(1, harmonics + 1))
            for i in range(n)]


def note_freq(midi):
    return 440.0 * 2.0 ** ((midi - 69) / 12.0)


def sequence(notes, step, total, amp, rate=RATE, release=0.08):
    """Notes (midi numbers or None for a rest) on a fixed step, every note fading to zero
    inside its step, so the loop joins without a click."""
    out = [0.0] * frames(total, rate)
    for k, m in enumerate(notes):
        if m is None:
            continue
        f = note_freq(m)
        part = tone(step * 0.95, [f, 2 * f], amp, 0.01, release, rate=rate, decay=3.0)
        start = frames(k * step, rate)
        for i, v in enumerate(part):
            if start + i < len(out):
                out[start + i] += v
    return out


def looped_noise(seconds, amp, seed, smooth, swell_hz, rate=RATE):
    """Wind: filtered noise whose end is crossfaded into its start, so it loops cleanly."""
    n = frames(seconds, rate)
    fade = frames(0.25, rate)
    raw = noise(seconds + 0.25, 1.0, seed, smooth, attack=0.0, release=0.0, rate=rate)
    out = []
    for i in range(n):
        v = raw[i]
        if i < fade:
            w = i / fade
            v = raw[i] * w + raw[n + i] * (1.0 - w)
        swell = 0.75 + 0.25 * math.sin(2.0 * math.pi * swell_hz * i / n * seconds)
        out.append(amp * v * swell)
    return out


# ---- files -----------------------------------------------------------------------

def write_wav(path, samples, bits=16, rate=RATE):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(bits // 8)
        w.setframerate(rate)
        if bits == 8:
            data = bytes(max(0, min(255, int(round(128 + 127 * max(-1.0, min(1.0, v)))))) for v in samples)
        else:
            data = b"".join(struct.pack("<h", int(round(32767 * max(-1.0, min(1.0, v))))) for v in samples)
        w.writeframes(data)


def write_ogg(path, channels, rate=RATE, quality=1, serial=1):
    """Encodes channel lists (one list per channel) with oggenc; only the decoder's test
    fixtures are Ogg Vorbis."""
    if shutil.which("oggenc") is None:
        sys.exit("generate.py: oggenc is missing (Debian package vorbis-tools)")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        source = os.path.join(tmp, "source.wav")
        with wave.open(source, "wb") as w:
            w.setnchannels(len(channels))
            w.setsampwidth(2)
            w.setframerate(rate)
            frames_ = []
            for i in range(len(channels[0])):
                for c in channels:
                    frames_.append(struct.pack("<h", int(round(32767 * max(-1.0, min(1.0, c[i]))))))
            w.writeframes(b"".join(frames_))
        subprocess.run(["oggenc", "-Q", "-q", str(quality), "--serial", str(serial), "--discard-comments",
                        "-o", path, source], check=True)


# ---- content ---------------------------------------------------------------------

def sfx_samples():
    """Every effect has its own pitch or shape, so that tests can tell them apart. The
    value is (samples, bits of its WAV file, peak level). Loops that sound together in one
    event share the effect level between them."""
    s = {}
    # Menus: short blips, 8-bit (they are tiny and bright).
    s["ui_menu_hover"] = (tone(0.06, [1320], 0.4, 0.002, 0.02), 8)
    s["ui_menu_select"] = (concat(tone(0.06, [1175], 0.45, 0.002, 0.015), tone(0.08, [1568], 0.45, 0.002, 0.03)), 8)
    s["ui_menu_back"] = (concat(tone(0.06, [1047], 0.45, 0.002, 0.015), tone(0.08, [784], 0.45, 0.002, 0.03)), 8)
    s["ui_pause"] = (concat(tone(0.09, [698], 0.45, 0.003, 0.02), tone(0.12, [466], 0.45, 0.003, 0.05)), 8)
    s["ui_unpause"] = (concat(tone(0.09, [523], 0.45, 0.003, 0.02), tone(0.12, [831], 0.45, 0.003, 0.05)), 8)
    s["ui_warning"] = (concat(tone(0.12, [988], 0.5, 0.003, 0.02), silence(0.08), tone(0.12, [988], 0.5, 0.003, 0.02)), 8)
    # The countdown loops one tick a second while it is wanted.
    s["ui_countdown_tick"] = (pad_to(tone(0.05, [1760, 2640], 0.5, 0.001, 0.03), 1.0), 16)

    # Player.
    s["player_jump"] = (tone(0.2, [300], 0.5, 0.003, 0.06, sweep_to=[620]), 16)
    s["player_jump_landing"] = (mix(tone(0.15, [90], 0.6, 0.002, 0.08, decay=12.0),
                                    noise(0.06, 0.25, 11, 0.6, release=0.04)), 16)
    s["player_step_stone"] = (mix(tone(0.08, [180], 0.45, 0.001, 0.05, decay=30.0),
                                  noise(0.05, 0.3, 21, 0.3, release=0.04)), 16)
    s["player_step_water"] = (mix(tone(0.14, [620], 0.3, 0.005, 0.08, sweep_to=[420]),
                                  noise(0.14, 0.25, 22, 0.85, release=0.1)), 16)
    # The polarity hum: a soft base always, then a low round hum for blue (negative) or a
    # bright buzz for red (positive), and a shimmer while a field acts on the player.
    s["player_magnet_hum"] = (tone(1.0, [110, 220], 0.35, 0.0, 0.0), 16)
    s["player_magnet_blue"] = (tone(1.0, [98, 147, 196], 0.3, 0.0, 0.0), 16)
    s["player_magnet_red"] = (buzz(1.0, 247, 9, 0.3), 16)
    s["player_field_attract"] = (tone(1.0, [392, 588], 0.2, 0.0, 0.0), 16)
    s["player_field_repel"] = (buzz(1.0, 494, 4, 0.2), 16)
    s["player_respawn"] = (concat(tone(0.12, [523], 0.45), tone(0.12, [659], 0.45), tone(0.25, [784], 0.45, release=0.12)), 16)
    s["player_death_fall"] = (tone(0.6, [800], 0.5, 0.005, 0.15, sweep_to=[110]), 16)
    s["player_death_spikes"] = (mix(tone(0.3, [150, 450], 0.45, 0.001, 0.1, decay=6.0),
                                    noise(0.25, 0.3, 31, 0.1, release=0.15)), 16)
    s["player_positive_armor"] = (tone(0.25, [700], 0.45, 0.005, 0.08, sweep_to=[1100]), 16)
    s["player_negative_armor"] = (tone(0.25, [1100], 0.45, 0.005, 0.08, sweep_to=[700]), 16)
    s["player_armor_collect"] = (tone(0.35, [1568, 2093], 0.45, 0.003, 0.15, decay=5.0), 16)
    s["misc_positive_armor"] = (tone(0.2, [350], 0.4, 0.005, 0.07, sweep_to=[550]), 16)
    s["misc_negative_armor"] = (tone(0.2, [550], 0.4, 0.005, 0.07, sweep_to=[350]), 16)

    # Environment.
    s["env_checkpoint"] = (tone(0.6, [784, 1568], 0.5, 0.002, 0.2, decay=4.0), 16)
    for k, m in enumerate([84, 86, 88, 89]):  # C6 D6 E6 F6, one per pickup number
        s["env_collection_%d" % k] = (tone(0.3, [note_freq(m), 2 * note_freq(m)], 0.45, 0.002, 0.12, decay=6.0), 16)
    s["env_collectable_aura"] = ([v * (0.8 + 0.2 * math.sin(2 * math.pi * 4 * i / RATE))
                                  for i, v in enumerate(tone(1.0, [880, 1320], 0.25, 0.0, 0.0))], 16)
    layered = {"player_magnet_hum": 0.4, "player_magnet_blue": 0.35, "player_magnet_red": 0.35,
               "player_field_attract": 0.25, "player_field_repel": 0.25}
    return {name: (samples, bits, EFFECT_PEAK * layered.get(name, 1.0)) for name, (samples, bits) in s.items()}


# The story levels' themes: (event name, sample prefix, step in seconds, base, part 1, 2, 3),
# sixteen steps each (midi note numbers, None for a rest). Each starts with its base and
# gains a part at each of the first three checkpoints.
LEVEL_THEMES = [
    ("level_theme", "music_level", 0.25,  # D dorian, walking
     [38, None, 38, None, 41, None, 43, None] * 2,
     [62, None, 65, None, 69, None, 65, None] * 2,
     [None, 74, None, 72, None, 69, None, 72] * 2,
     [81, 79, 77, 76, 77, 79, 81, 84, 81, 79, 77, 76, 74, 76, 77, 79]),
    ("level_theme2", "music_level2", 0.2,  # E minor, tense and syncopated
     [40, 40, None, 40, 43, None, 45, None, 40, 40, None, 40, 47, None, 45, None],
     [64, None, 67, None, 71, None, 67, None, 64, None, 67, None, 72, None, 71, None],
     [None, 76, None, None, 79, None, None, 76, None, 74, None, None, 71, None, None, 74],
     [83, None, 81, 79, None, 78, 79, None, 83, None, 86, 84, None, 83, 81, None]),
    ("level_theme3", "music_level3", 0.22,  # G major, bright arpeggios
     [43, None, None, 43, 47, None, 50, None, 43, None, None, 43, 48, None, 47, None],
     [67, 71, 74, 71] * 4,
     [None, None, 79, None, None, None, 78, None, None, None, 76, None, None, None, 74, None],
     [86, None, 83, None, 81, None, 79, None, 81, None, 83, None, 86, None, 88, None]),
    ("level_finale", "music_finale", 0.2,  # A minor to E major, driving
     [45, None, 45, None, 48, None, 48, None, 43, None, 43, None, 40, None, 44, None],
     [69, 72, 76, 72, 67, 72, 76, 72, 67, 71, 74, 71, 68, 71, 76, 71],
     [81, None, None, None, 84, None, None, None, 79, None, None, None, 80, None, None, None],
     [88, 86, 84, 83, 84, 86, 88, None, 86, 84, 83, 81, 83, 84, 88, None]),
]
PART_NAMES = ["base", "part1", "part2", "part3"]
# The themes hold no partial above 2.7 kHz, so half the effects' rate keeps them whole.
THEME_RATE = 8000


def loop_samples():
    """Music and ambience: seamless loops (every note and swell ends inside the loop), as
    (samples, peak level, rate). A level theme's base and three parts keep fixed shares of
    one another and reach the music level only all together."""
    loops = {}
    step = 0.25
    # Main menu: a calm A minor arpeggio over a held bass note per bar.
    arpeggio = [57, 60, 64, 69, 64, 60, 57, 60, 53, 57, 60, 65, 60, 57, 55, 59]
    bass = [45, None, None, None, None, None, None, None, 41, None, None, None, None, None, 43, None]
    loops["music_main_menu"] = (mix(sequence(arpeggio, step, 4.0, 0.35), sequence(bass, step, 4.0, 0.3, release=0.2)),
                                MUSIC_PEAK, RATE)
    # Ambience: soft air for the menu, wind for the level.
    loops["ambience_main_menu"] = (looped_noise(2.0, 0.18, 51, 0.97, 1.0), dbfs(-20.0), RATE)
    loops["ambience_level_wind"] = (looped_noise(2.0, 0.3, 52, 0.9, 2.0), dbfs(-18.0), RATE)
    shares = [1.0, 0.5, 0.45, 0.4]
    for _, prefix, theme_step, *parts in LEVEL_THEMES:
        total = theme_step * 16
        played = [sequence(notes, theme_step, total, 0.3, rate=THEME_RATE) for notes in parts]
        together = mix(*[normalised(p, share) for p, share in zip(played, shares)])
        scale = MUSIC_PEAK / max(abs(v) for v in together)
        for name, p, share in zip(PART_NAMES, played, shares):
            loops["%s_%s" % (prefix, name)] = (p, share * scale, THEME_RATE)
    return loops


def layer(sound, **extra):
    entry = {"sound": "../samples/" + sound}
    entry.update(extra)
    return entry


def event(path, bus, layers, parameters=None, gain=None, fade_out=None, volume=None):
    e = {"path": path, "bus": bus}
    if volume is not None:
        e["volume"] = volume
    if fade_out is not None:
        e["fadeOut"] = fade_out
    if parameters:
        e["parameters"] = [{"name": n, "min": lo, "max": hi, "default": d} for n, lo, hi, d in parameters]
    if gain:
        e["gain"] = gain
    e["layers"] = layers
    return e


def sfx_events():
    w = lambda name: name + ".wav"
    o = lambda name: name + ".wav"
    one = lambda path, name: event(path, "bus:/sfx", [layer(w(name))])
    polarity = [layer(o("player_magnet_hum"), loop=True, volume=0.6),
                layer(o("player_magnet_blue"), loop=True, when={"blue_red": [-1.0, -0.5]}),
                layer(o("player_magnet_red"), loop=True, when={"blue_red": [0.5, 1.0]}),
                layer(o("player_field_attract"), loop=True, when={"env_blue_red": [-1.0, -0.5]}),
                layer(o("player_field_repel"), loop=True, when={"env_blue_red": [0.5, 1.0]})]
    collection = [layer(w("env_collection_%d" % k), when={"collectables": [max(0.0, k - 0.5), min(3.0, k + 0.5)]})
                  for k in range(4)]
    return [
        one("event:/sfx/UI&HUD/menu_hover", "ui_menu_hover"),
        one("event:/sfx/UI&HUD/menu_select", "ui_menu_select"),
        one("event:/sfx/UI&HUD/menu_back", "ui_menu_back"),
        one("event:/sfx/UI&HUD/pause", "ui_pause"),
        one("event:/sfx/UI&HUD/unpause", "ui_unpause"),
        one("event:/sfx/UI&HUD/warning", "ui_warning"),
        event("event:/sfx/UI&HUD/countdown", "bus:/sfx", [layer(o("ui_countdown_tick"), loop=True)], fade_out=0.05),
        event("event:/sfx/environment/checkpoint", "bus:/sfx", [layer(w("env_checkpoint"))]),
        event("event:/sfx/environment/collectable_aura", "bus:/sfx",
              [layer(o("env_collectable_aura"), loop=True)],
              parameters=[("distance", 0.0, 10.0, 0.0)], gain={"distance": [[0.0, 1.0], [10.0, 0.0]]}, fade_out=0.3),
        event("event:/sfx/environment/collection", "bus:/sfx", collection,
              parameters=[("collectables", 0.0, 3.0, 0.0)]),
        one("event:/sfx/misc/negative_armor", "misc_negative_armor"),
        one("event:/sfx/misc/positive_armor", "misc_positive_armor"),
        one("event:/sfx/player/armor_collect", "player_armor_collect"),
        event("event:/sfx/player/footstep", "bus:/sfx",
              [layer(w("player_step_stone"), when={"material": [0.0, 0.5]}),
               layer(w("player_step_water"), when={"material": [0.5, 1.0]})],
              parameters=[("material", 0.0, 1.0, 0.0)]),
        one("event:/sfx/player/jump", "player_jump"),
        one("event:/sfx/player/jump_landing", "player_jump_landing"),
        event("event:/sfx/player/magnet", "bus:/sfx", polarity,
              parameters=[("blue_red", -1.0, 1.0, 0.0), ("env_blue_red", -1.0, 1.0, 0.0)], fade_out=0.15),
        one("event:/sfx/player/negative_armor", "player_negative_armor"),
        one("event:/sfx/player/player_death_fall", "player_death_fall"),
        one("event:/sfx/player/player_death_spikes", "player_death_spikes"),
        one("event:/sfx/player/positive_armor", "player_positive_armor"),
        one("event:/sfx/player/respawn", "player_respawn"),
    ]


def music_events():
    o = lambda name: name + ".wav"
    return [
        event("event:/music/main_menu", "bus:/music", [layer(o("music_main_menu"), loop=True)], fade_out=1.5),
    ] + [event("event:/music/" + name, "bus:/music",
               [layer(o(prefix + "_base"), loop=True),
                layer(o(prefix + "_part1"), loop=True, when={"Checkpoint": [1.0, 3.0]}),
                layer(o(prefix + "_part2"), loop=True, when={"Checkpoint": [2.0, 3.0]}),
                layer(o(prefix + "_part3"), loop=True, when={"Checkpoint": [3.0, 3.0]})],
               parameters=[("Checkpoint", 0.0, 3.0, 0.0), ("paused", 0.0, 1.0, 0.0)],
               gain={"paused": [[0.0, 1.0], [1.0, 0.35]]}, fade_out=1.0)
         for name, prefix, *_ in LEVEL_THEMES]


def ambience_events():
    o = lambda name: name + ".wav"
    return [
        event("event:/ambience/level_wind", "bus:/ambience", [layer(o("ambience_level_wind"), loop=True)],
              parameters=[("paused", 0.0, 1.0, 0.0)], gain={"paused": [[0.0, 1.0], [1.0, 0.5]]}, fade_out=1.0),
        event("event:/ambience/main_menu", "bus:/ambience", [layer(o("ambience_main_menu"), loop=True)], fade_out=1.0),
    ]


BUSES = [{"path": "bus:/sfx", "parent": "bus:/"},
         {"path": "bus:/music", "parent": "bus:/"},
         {"path": "bus:/ambience", "parent": "bus:/"}]


def bank(**members):
    b = {"format": BANK_FORMAT, "version": BANK_VERSION}
    b.update(members)
    return b


def write_json(path, value):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        json.dump(value, f, indent=4, ensure_ascii=False)
        f.write("\n")


def objects_of(banks):
    """(path) of every bank, bus and event, in list order: banks, buses, events."""
    paths = ["bank:/" + name for name in BANK_FILES]
    paths.append("bus:/")
    for name in BANK_FILES:
        paths += [b["path"] for b in banks[name].get("buses", [])]
    for name in BANK_FILES:
        paths += [e["path"] for e in banks[name].get("events", [])]
    return paths


def write_guids(banks, sound):
    lines = ["%s %s\n" % (guid(p), p) for p in objects_of(banks)]
    with open(os.path.join(sound, "GUIDs.txt"), "w", encoding="utf-8", newline="\n") as f:
        f.writelines(lines)


def read_banks(sound):
    banks = {}
    for name in BANK_FILES:
        with open(os.path.join(sound, "banks", name + ".bank"), encoding="utf-8") as f:
            banks[name] = json.load(f)
    return banks


def generate(root):
    sound = sound_folder(root)
    samples_folder = os.path.join(sound, "samples")
    if os.path.isdir(samples_folder):
        shutil.rmtree(samples_folder)
    for name, (samples, bits, peak) in sfx_samples().items():
        write_wav(os.path.join(samples_folder, name + ".wav"), normalised(samples, peak), bits)
    for name, (samples, peak, rate) in loop_samples().items():
        write_wav(os.path.join(samples_folder, name + ".wav"), normalised(samples, peak), 16, rate)

    banks = {
        "Master Bank": bank(buses=BUSES),
        "ambience": bank(events=ambience_events()),
        "music": bank(events=music_events()),
        "sfx": bank(events=sfx_events()),
    }
    banks["Master Bank.strings"] = bank()
    banks["Master Bank.strings"]["strings"] = [{"guid": guid(p), "path": p} for p in objects_of(banks)]
    for name in BANK_FILES:
        write_json(os.path.join(sound, "banks", name + ".bank"), banks[name])
    write_guids(banks, sound)


def generate_fixtures():
    """The decoder's test files: a 440 Hz sine of peak 0.5 lasting 0.5 s."""
    for rate, channels, file in [(22050, 1, "tone440_mono_22050.ogg"), (44100, 2, "tone440_stereo_44100.ogg")]:
        n = frames(0.5, rate)
        sine = [0.5 * math.sin(2 * math.pi * 440 * i / rate) for i in range(n)]
        write_ogg(os.path.join(FIXTURES, file), [sine] * channels, rate=rate, quality=4, serial=100 + channels)


def main(argv):
    args = argv[1:]
    if args == ["guids"]:
        sound = sound_folder(ROOT)
        write_guids(read_banks(sound), sound)
    elif args == ["fixtures"]:
        generate_fixtures()
    elif args == []:
        generate(ROOT)
    elif len(args) == 2 and args[0] == "--root":
        generate(os.path.abspath(args[1]))
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv)
