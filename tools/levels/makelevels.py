#!/usr/bin/env python3
"""Writes the bundled game's level list and every level folder from the layouts below.

Each entity file holds what its level changes on its archetype: the transform and the
components named in the layout, each component taken whole from the archetype and patched.
The files are then put in the program's own written form by polvane_entformat, so an editor
save of an unchanged level changes no byte.

Usage: tools/levels/makelevels.py [path to polvane_entformat]
"""
import copy
import json
import os
import subprocess
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
DATA = os.path.join(ROOT, "GameData")
ENTS = os.path.join(DATA, "Ents")

ARCHETYPES = {}
for file in os.listdir(ENTS):
    if file.endswith(".json"):
        with open(os.path.join(ENTS, file)) as f:
            doc = json.load(f)
        ARCHETYPES[doc["archetype"]] = doc


COMPARED = ("ct_renderer",)


def merge(base, patch):
    for key, value in patch.items():
        if isinstance(value, dict) and isinstance(base.get(key), dict):
            merge(base[key], value)
        else:
            base[key] = copy.deepcopy(value)
    return base


class Level:
    def __init__(self, name):
        self.name = name
        self.entities = {}

    def add(self, name, archetype, x=0.0, y=0.0, sx=None, sy=None, z=None, **components):
        if name in self.entities:
            raise SystemExit(f"{self.name}: two entities named {name}")
        template = ARCHETYPES[archetype]
        doc = {"name": name, "archetype": archetype}
        transform = copy.deepcopy(template["ct_transform"])
        transform["pos"]["x"], transform["pos"]["y"] = x, y
        if z is not None:
            transform["pos"]["z"] = z
        if sx is not None:
            transform["scl"]["x"] = sx
        if sy is not None:
            transform["scl"]["y"] = sy
        doc["ct_transform"] = transform
        # What an editor save writes of an unchanged entity: each component that differs
        # from its archetype's. Only the renderer's comparison can find a level's copy
        # equal (the others have none, or, as the physics, see the placed collider).
        for key, value in template.items():
            if key.startswith("ct_") and key not in COMPARED and key not in doc and key not in components:
                doc[key] = copy.deepcopy(value)
        for key, patch in components.items():
            doc[key] = merge(copy.deepcopy(template.get(key, {})), patch)
        self.entities[name] = doc
        return doc


def texture(tex, **more):
    return {"TextureShaderData": dict({"textureID": tex}, **more)}


def text_renderer(text, size=0.08, color=None):
    # The glyphs' step closes in with the size, as the label archetype's does at 0.08.
    # A label's own draw order (in front of panels) also makes its renderer one that an
    # editor save keeps: the renderers' comparison does not look at the text.
    r = {"scale": {"x": size, "y": size}, "drawOrder": 1,
         "TextShaderData": {"text": text, "characterWidth": -0.4 * size, "lineHeight": 0.25 * size, "drawOrder": 1}}
    if color:
        r["TextShaderData"]["color"] = color
    return r


# ---------------------------------------------------------------- screens and menus

def label(level, name, text, x, y, size=0.08, color=None):
    # Text starts at the transform; centre it by its width (characters step by size + gap).
    width = len(text) * size * 0.6
    return level.add(name, "textLabel", x - width / 2 + size / 2, y, ct_renderer=text_renderer(text, size, color))


def button(level, name, functor, tex, row, rows, top=0.45, step=0.22, x=0.0):
    y = top - row * step if rows > 1 else top
    return level.add(name, "button", x, y, ct_button={"functorID": functor}, ct_renderer=texture(tex))


def backdrop(level, tex="bgLab", name="backdrop"):
    return level.add(name, "screenImage", 0.0, 0.0, sx=3.56, sy=2.0,
                     ct_renderer=texture(tex, drawOrder=8) | {"drawOrder": 8})


def panel(level, sy=0.6, y=0.0):
    return level.add("panel", "menuPanel", 0.0, y, sy=sy)


def menu(name, buttons, title=None, tex_backdrop=True, top=0.45, step=0.22, sy=None):
    level = Level(name)
    if tex_backdrop:
        backdrop(level)
    height = sy if sy else (len(buttons) - 1) * step + 0.35 + (0.25 if title else 0)
    panel(level, height, top - (len(buttons) - 1) * step / 2 + (0.12 if title else 0))
    if title:
        label(level, "title", title, 0.0, top + 0.2, 0.07)
    for i, (ename, functor, tex) in enumerate(buttons):
        button(level, ename, functor, tex, i, len(buttons), top, step)
    return level


def title_screen(name, tex):
    level = Level(name)
    level.add("screen", "screenImage", sx=3.56, sy=2.0, ct_renderer=texture(tex))
    return level


def credits_screen(name):
    level = Level(name)
    backdrop(level)
    level.add("fade", "credits")
    lines = ["POLVANE", "", "A GAME OF TWO POLES", "", "DESIGN, CODE, ART AND SOUND", "THE POLVANE TEAM",
             "", "THANK YOU FOR PLAYING"]
    for i, line in enumerate(lines):
        if line:
            label(level, f"line{i}", line, 0.0, 0.7 - i * 0.14, 0.07 if i else 0.12)
    level.add("back", "button", 0.0, -0.75, ct_button={"functorID": "backButton"},
              ct_renderer={"shaderList": [{"shadingType": 1}, {"shadingType": 5}],
                           "TextureShaderData": {"textureID": "button_back"},
                           "scale": {"x": 0.001, "y": 0.001},
                           "offset": {"x": 0.0, "y": 0.0, "z": 0.0, "w": 0.0},
                           "TextShaderData": copy.deepcopy(ARCHETYPES["textLabel"]["ct_renderer"]["TextShaderData"])
                           | {"text": " "}})
    return level


def build_screens():
    levels = []
    levels.append(title_screen("TeamName", "titleTeam"))
    levels.append(title_screen("GameTitle", "titleGameScreen"))
    levels.append(title_screen("SuggestionScrn", "titleSuggestion"))

    main = Level("MainMenuWS")
    backdrop(main)
    main.add("logo", "screenImage", 0.0, 0.55, sx=0.9, sy=0.5, ct_renderer=texture("titleGame", drawOrder=7) | {"drawOrder": 7})
    for i, (n, f, t) in enumerate([("play", "resumeFunctor", "button_play"), ("options", "optionsFunctor", "button_options"),
                                   ("credits", "creditsFunctor", "button_credits"), ("quit", "quitFunctor", "button_quit")]):
        button(main, n, f, t, i, 4, top=0.0, step=0.24)
    levels.append(main)

    options = Level("OptionsMenu")
    backdrop(options)
    panel(options, 1.75, 0.0)
    label(options, "title", "OPTIONS", 0.0, 0.8, 0.08)
    rows = [("musicUp", "musicIncreaseVol", "button_musicup"), ("musicDown", "musicDecreaseVol", "button_musicdown"),
            ("sfxUp", "sfxIncreaseVol", "button_sfxup"), ("sfxDown", "sfxDecreaseVol", "button_sfxdown"),
            ("fullscreen", "fullscreen", "button_fullscreen"), ("windowed", "windowedMode", "button_windowed"),
            ("back", "backButton", "button_back")]
    for i, (n, f, t) in enumerate(rows):
        button(options, n, f, t, i, len(rows), top=0.6, step=0.2, x=-0.2)
    options.add("CurrentMusVol", "textLabel", 0.42, 0.5, ct_renderer=text_renderer("MUSIC 10", 0.07))
    options.add("CurrentSFXVol", "textLabel", 0.42, 0.1, ct_renderer=text_renderer("SFX 10", 0.07))
    levels.append(options)

    confirm = menu("ConfirmDA", [("yes", "confirmDestructiveAction", "button_yes"), ("no", "negateDestructiveAction", "button_no")],
                   "QUIT THE GAME?", top=0.1)
    levels.append(confirm)
    levels.append(credits_screen("Credits"))
    levels.append(credits_screen("Credits_EndGame"))

    summary = Level("LevelTransition")
    backdrop(summary)
    panel(summary, 1.7, 0.0)
    label(summary, "title", "LEVEL COMPLETE", 0.0, 0.65, 0.09)
    summary.add("TimeText", "textLabel", -0.45, 0.35, ct_renderer=text_renderer("TIME 00 00", 0.08))
    for i in range(3):
        summary.add(f"collectible{i + 1}", "screenImage", -0.3 + 0.3 * i, 0.05, sx=0.1, sy=0.1,
                    ct_renderer=texture("hudCollectible", drawOrder=3) | {"drawOrder": 3})
    button(summary, "continue", "continueButton", "button_continue", 0, 2, top=-0.3, step=0.24)
    button(summary, "back", "backButton", "button_mainmenu", 1, 2, top=-0.3, step=0.24)
    levels.append(summary)

    over = menu("GameOver", [("retry", "confirmDestructiveAction", "button_retry"), ("back", "backButton", "button_mainmenu")],
                "TIME IS UP", top=0.1)
    levels.append(over)

    won = Level("GameWon")
    backdrop(won)
    won.add("logo", "screenImage", 0.0, 0.4, sx=0.9, sy=0.5, ct_renderer=texture("titleGame", drawOrder=7) | {"drawOrder": 7})
    label(won, "title", "YOU MADE IT OUT", 0.0, -0.25, 0.1)
    label(won, "hint", "PRESS ENTER", 0.0, -0.55, 0.06)
    levels.append(won)
    return levels


def build_overlays():
    levels = []
    load = Level("Load")
    backdrop(load)
    load.add("spinner", "loadingAnimation", 0.0, -0.1, sx=1.0, sy=0.4)
    levels.append(load)

    levels.append(menu("Pause", [("resume", "resumeFunctor", "button_resume"), ("options", "optionsFunctor", "button_options"),
                                 ("howtoplay", "HowToPlay", "button_howtoplay"), ("restart", "restartLevel", "button_restart"),
                                 ("mainmenu", "returnMainMenu", "button_mainmenu")], "PAUSED", tex_backdrop=False, top=0.45))
    levels.append(menu("ConfirmRestart", [("yes", "confirmDestructiveAction", "button_yes"),
                                          ("no", "negateDestructiveAction", "button_no")], "RESTART THE LEVEL?",
                       tex_backdrop=False, top=0.1))
    levels.append(menu("confirmReturnMM", [("yes", "confirmDestructiveAction", "button_yes"),
                                           ("no", "negateDestructiveAction", "button_no")], "BACK TO THE MAIN MENU?",
                       tex_backdrop=False, top=0.1))
    controls = Level("ControllerScree")
    backdrop(controls)
    controls.add("controls", "tutorialImage", 0.0, 0.12, sx=1.3, sy=0.73)
    button(controls, "back", "backButton", "button_back", 0, 1, top=-0.8)
    levels.append(controls)
    return levels


# ---------------------------------------------------------------- story levels
# World units: the ground's top is at y 0; the player (1 x 1.5) stands at y 0.75. A jump
# rises about 1.4 and carries about 5.7 along; the view is about 17.7 x 9.9.

def screen_hue(blend, r, g, b):
    return {"PostProcessingHueBlendShaderData": {"hueBlendID": blend, "color": {"x": r, "y": g, "z": b, "w": 1.0}}}


class Story(Level):
    # hue: the camera's grade of the whole picture (the archetype's adds nothing).
    def __init__(self, name, spawn_x, minutes, trigger_target, music="event:/music/level_theme", hue=None):
        super().__init__(name)
        self.add("background", "background", spawn_x + 20.0, 3.0, sx=80.0, sy=24.0, z=0.0)
        self.add("player", "player", spawn_x, 0.8,
                 ct_behavior_bundle=ARCHETYPES["player"]["ct_behavior_bundle"])
        camera = {"ct_behavior_bundle": ARCHETYPES["camera"]["ct_behavior_bundle"]}
        if hue:
            camera["ct_renderer"] = hue
        self.add("camera", "camera", spawn_x, 2.0, z=-12.0, **camera)
        # The glow of what is bloomable: pickups, armour, the checkpoints' flames.
        self.add("bloom", "screenBloom")
        self.add("arm", "arm", spawn_x, 0.8, ct_behavior_bundle=ARCHETYPES["arm"]["ct_behavior_bundle"])
        self.add("posDisc", "posDisc", spawn_x, 0.8)
        self.add("negDisc", "negDisc", spawn_x, 0.8)
        self.add("timer", "timer", 0.7, 0.88, ct_behavior_bundle={"bt_timer": {"min": minutes, "sec": 0}})
        for i in range(3):
            self.add(f"collectible_HUD{i}", "collectible_HUD", -0.9 + 0.14 * i, 0.86, sx=0.1, sy=0.1)
        # The spawn's checkpoint stands just behind the player, so that its post and the
        # flame on its lamp show beside the player rather than as a wisp over its head.
        self.add("checkpoint0", "checkpoint", spawn_x - 0.45, 1.0)
        self.add("music", "BackgroundMusic", spawn_x, 0.0,
                 ct_sound={"soundsList": [{"isPlaying": True, "eventName": music, "soundVolume": 1.0}]})
        self.add("ambience", "LevelAmbience", spawn_x, 0.0)
        self.add("killZone", "KillZone", spawn_x + 40.0, -8.0)
        self.pickups = 0
        self.trigger_target = trigger_target

    def ground(self, name, left, right, top=0.0, archetype="platform"):
        return self.add(name, archetype, (left + right) / 2, top - 0.5, sx=right - left, sy=1.0)

    def block(self, name, left, right, bottom, top, archetype="platform"):
        return self.add(name, archetype, (left + right) / 2, (bottom + top) / 2, sx=right - left, sy=top - bottom)

    def spikes(self, name, left, right, top=0.0):
        return self.add(name, "Spikes", (left + right) / 2, top + 0.25, sx=right - left, sy=0.5)

    def pickup(self, x, y):
        i = self.pickups
        self.pickups += 1
        return self.add(f"collectible{i}", "collectible", x, y, ct_behavior_bundle={"bt_pickup": {"pickupID": i}})

    def checkpoint(self, name, x, top=0.0):
        return self.add(name, "checkpoint", x, top + 1.0)

    def exit(self, x, top=0.0):
        return self.add("levelTrigger", "levelTrigger", x, top + 1.5,
                        ct_collision_table={"name": "level trigger", "level": self.trigger_target})


def sparks(first, last):
    # The pickups' shimmer made crackling sparks that fall off a charged block.
    emitter = copy.deepcopy(ARCHETYPES["collectible"]["ct_particleEmitters"]["emittersList"][0])
    emitter.update({"emitterName": "sparks", "initialScale": 0.22, "initialVelocity": 1.2, "numberOfParticles": 12,
                    "totalParticleLifetime": 0.45, "particlesPerSecond": 10, "randomLifetime": 0.2,
                    "intialColor": {"x": first[0], "y": first[1], "z": first[2], "w": 1.0},
                    "finalColor": {"x": last[0], "y": last[1], "z": last[2], "w": 0.0},
                    "constantAcceleration": {"x": 0.0, "y": -3.0, "z": 0.0, "w": 0.0},
                    "randomPosition": {"x": 0.55, "y": 0.55, "z": 0.0, "w": 0.0}})
    return emitter


def level1():
    s = Story("New_Vexo_Level1", 0.0, 3, "LevelTransition")
    s.ground("ground0", -6.0, 10.0)
    s.pickup(6.0, 0.8)
    s.spikes("spikes0", 10.0, 11.5)
    s.ground("ground1", 10.0, 21.0)
    s.pickup(15.0, 1.6)
    s.checkpoint("checkpoint1", 17.0)
    # A gap that the platform bridges while it is near, and a jump clears when it is not.
    s.add("lift", "movingPlatform", 23.0, -0.5, sx=2.0,
          ct_behavior_bundle={"bt_movPlatform": {"platformSpeed": 1.0, "posXRange": 0.5, "negXRange": 0.5}})
    s.ground("ground2", 25.0, 40.0)
    s.spikes("spikes1", 30.0, 31.0)
    s.pickup(33.0, 0.8)
    s.block("wall", -7.0, -6.0, -1.0, 8.0)
    s.exit(38.0)
    return s


def level2():
    # The blue armour, then two crossings a jump cannot make: a gap of 9 (a jump carries
    # about 5.7) crossed drawn up by an attractor, strong enough to hold a player against
    # gravity from about 1.5 away; and a ledge 4 high (a jump rises about 1.4) climbed to
    # a block charged red, which draws only a blue player: a red one it pushes away.
    s = Story("New_Vexo_Level2", 0.0, 3, "LevelTransition", hue=screen_hue("Multiply", 0.86, 0.93, 1.0))
    s.block("wall", -7.0, -6.0, -1.0, 8.0)
    s.ground("ground0", -6.0, 12.0)
    s.pickup(3.0, 0.8)
    s.add("armour", "BlueArmour", 7.0, 0.8)
    s.add("attractor0", "attractor", 16.5, 3.5, ct_physics={"ct_rigidBody": {"magneticPole": "-", "magneticStrength": 120.0}})
    s.pickup(16.5, 1.8)
    s.ground("ground1", 21.0, 26.0)
    s.checkpoint("checkpoint1", 23.0)
    s.ground("water", 26.0, 30.0, archetype="WaterPlatform")
    s.add("repeller0", "repeller", 27.0, 4.5, ct_physics={"ct_rigidBody": {"magneticPole": "-"}})
    s.block("ledge", 30.0, 44.0, -1.0, 4.0)
    s.add("redBlock", "chargeableBox", 32.5, 6.3,
          ct_physics={"ct_rigidBody": {"magneticPole": "+", "magneticStrength": 600.0, "magnetRange": 2.5}},
          ct_particleEmitters={"emittersList": [sparks((1.0, 0.55, 0.45), (1.0, 0.133, 0.133))]})
    s.pickup(37.0, 4.8)
    s.exit(41.0, 4.0)
    return s


def level3():
    # No armour here: a red player and the two discs. A gap of 7 is crossed held up by the
    # blue disc stuck under the ceiling over its near end (a disc alone holds a player only
    # from close by, hence the low ceiling); a ledge 4 high is climbed to a box, which must
    # be charged blue to draw a red player (a box holds a hundred times a disc's pull): the
    # red disc thrown at it, 'I' swaps it with the one on the ceiling.
    s = Story("New_Vexo_Level3", 0.0, 3, "LevelTransition", hue=screen_hue("Multiply", 0.96, 0.88, 1.0))
    s.block("wall", -7.0, -6.0, -1.0, 8.0)
    s.ground("ground0", -6.0, 12.0)
    s.pickup(4.0, 0.8)
    s.add("ceiling0", "stickableWall", 14.0, 4.0, sx=6.0, sy=0.6)
    s.ground("ground1", 19.0, 30.0)
    s.checkpoint("checkpoint1", 21.0)
    s.pickup(23.0, 0.8)
    s.spikes("spikes0", 25.5, 26.5)
    s.block("ledge", 30.0, 44.0, -1.0, 4.0)
    s.add("box0", "chargeableBox", 28.5, 5.3)
    s.pickup(37.0, 4.8)
    s.exit(41.0, 4.0)
    return s


def finale():
    s = Story("Vexo_EndGameLvl", 0.0, 2, "GameWon", hue=screen_hue("Multiply", 1.0, 0.86, 0.8))
    s.block("wall", -7.0, -6.0, -1.0, 8.0)
    s.ground("ground0", -6.0, 30.0)
    s.pickup(4.0, 0.8)
    s.spikes("spikes0", 8.0, 9.0)
    s.pickup(12.0, 0.8)
    s.add("attractor0", "attractor", 16.0, 4.5, ct_physics={"ct_rigidBody": {"magneticPole": "+"}})
    s.spikes("spikes1", 18.0, 19.0)
    s.pickup(22.0, 0.8)
    s.exit(27.0)
    return s


STORY = [level1, level2, level3, finale]


def write(level):
    folder = os.path.join(DATA, "Levels", level.name)
    os.makedirs(folder, exist_ok=True)
    for file in os.listdir(folder):
        if file.endswith(".json"):
            os.remove(os.path.join(folder, file))
    paths = []
    for name, doc in level.entities.items():
        path = os.path.join(folder, name + ".json")
        with open(path, "w") as f:
            json.dump(doc, f, indent=4)
        paths.append(path)
    return paths


def main():
    entformat = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build", "release", "polvane_entformat")
    screens = build_screens()
    overlays = build_overlays()
    story = [make() for make in STORY]
    paths = []
    for level in screens + overlays + story:
        paths += write(level)
    names = ["SplashScreen"] + [l.name for l in screens] + [l.name for l in story]
    with open(os.path.join(DATA, "levels.json"), "w") as f:
        json.dump({"levels": names}, f, indent=4)
        f.write("\n")
    subprocess.run([entformat] + paths, check=True)


if __name__ == "__main__":
    main()
