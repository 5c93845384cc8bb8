"""Sounds, skeletal animations, preload lists, skills, artifacts, dishes, monsters and their skins."""
from common import keyed, named, array, braces, commas, lines

MUSIC = ["music_logo", "music_main", "music_game_rest", "music_game_wushenjie", "music_minigame",
         "music_battle_1", "music_battle_2", "music_battle_boss"]
EFFECTS = ["sound_click", "sound_ui_show", "sound_ui_close", "sound_box1", "sound_box2", "sound_buy1",
           "sound_buy2", "sound_minigame_angry", "sound_minigame_correct", "sound_minigame_countdown",
           "sound_minigame_drag", "sound_minigame_drink", "sound_minigame_error", "sound_minigame_hand",
           "sound_minigame_hit", "sound_minigame_miss", "sound_minigame_put", "sound_minigame_shake",
           "equipment_sound_clear", "equipment_sound_decompose", "equipment_sound_strengthen",
           "role_sound_attack1", "role_sound_attack2", "role_sound_attack3", "role_sound_die", "role_sound_eat",
           "role_sound_fell", "role_sound_gethit", "role_sound_grade", "role_sound_oyi", "role_sound_repel",
           "role_sound_run", "role_sound_vertigo", "monster_sound_attack", "monster_sound_die",
           "monster_sound_skill"] + ["role_sound_skill%d" % i for i in range(11)]
LOOPED = {"role_sound_run"}

HERO_STEM = "res/spine/hero"
HERO_ANIMS = ["idle", "run", "attack", "gethit", "jitui", "daodi", "die", "xuanyun"]

# Monster skins: id -> (name, stem, ranged, elite-or-boss skills, body, attack rect)
SKINS = {
    1: ("Bandit", "res/spine/monster_bandit", 0, 0, (80, 160), (110, 100)),
    2: ("Archer", "res/spine/monster_archer", 1, 0, (70, 150), (420, 100)),
    3: ("Wolf", "res/spine/monster_wolf", 0, 0, (120, 90), (100, 80)),
    4: ("Ronin", "res/spine/monster_ronin", 0, 2, (90, 170), (130, 110)),
    5: ("Shaman", "res/spine/monster_shaman", 1, 2, (80, 160), (450, 120)),
    6: ("Ogre chief", "res/spine/monster_ogre", 0, 3, (160, 220), (170, 140)),
    7: ("Fox spirit", "res/spine/monster_fox", 1, 2, (100, 180), (480, 140)),
}
MONSTER_ANIMS = ["idle", "walk", "attack", "gethit", "jitui", "daodi", "die", "xuanyun",
                 "skill1", "skill2", "skill3"]
# Monster kinds: kind -> (skin, type, blood, attack, defence, speed, interval, vision, exp)
KINDS = {
    1: (1, 0, 260, 18, 4, 120, 1.6, 520, 12),
    2: (2, 0, 200, 22, 3, 100, 2.2, 700, 14),
    3: (3, 0, 220, 16, 3, 170, 1.2, 600, 10),
    4: (4, 1, 900, 34, 10, 130, 1.5, 600, 60),
    5: (5, 1, 760, 38, 8, 110, 2.0, 720, 60),
    6: (6, 2, 2600, 50, 16, 110, 1.8, 640, 200),
    7: (7, 2, 2200, 56, 14, 120, 2.0, 760, 200),
}
# Chapter 1's elites and bosses hit softer (and its bosses last shorter) than the scaled kinds, so
# a new hero playing the chapter by auto-battle with skills, a dish and a formation lives through it.
CHAPTER_ONE = {4: {"attack": 22}, 5: {"attack": 25},
               6: {"blood": 1100, "attack": 22, "defence": 8}, 7: {"blood": 1000, "attack": 24, "defence": 7}}
SKILL_EFFECTS = {   # per skin: one line per skill, variants by "|", entries by "&"
    4: ["26,1.5&0,160", "15,30,5&27,10"],
    5: ["2,150&25,1.5", "11,-20,6|31,30,6"],
    6: ["26,1.5&0,200&30", "26,3&29,30,3", "32,6|33,6"],
    7: ["3,180&5,-15,5", "28,4,150,50&24,40,6"],
}
# The codes a skill effect entry can start with: damage of a type, the hero's attack debuff, the
# hero's defence debuffs, attack up, defence up, stun, control immunity, heal, drain, reduction,
# knock-back, own attack speed and the immunities to one damage type. Each has a caption icon.
EFFECT_CODES = list(range(0, 6)) + list(range(10, 16)) + list(range(20, 37))
IMMUNITY_CODES = range(32, 37)
# The status words a battle shows: 0 the hero's slow on a monster, 4-8 heal, stun, knock-back, heal
# over time, dodge, 9-13 immune to a type, 13-17 element resisted, 18-22 hit of a type, 23 critical.
BATTLE_STATUSES = range(0, 24)
# The hit effect a monster's strike shows on the hero, by the monster state that struck.
HIT_EFFECT_STATES = (2, 8, 9, 10)
# The effects every battle shows: hits, death, heal and the immunity marker.
BATTLE_EFFECTS = ["res/spine/effect_attack1_shouji", "res/spine/effect_death_guai", "res/spine/effect_death",
                  "res/spine/effect_pengren", "res/spine/mianyi"]
MELEE_HIT_EFFECT = "res/spine/effect_attack1_shouji|animation"

SKILLS = [
    ("Flame Burst", "fire and steel that stuns", "res/spine/skill_yanpo", "yanpo", 1),
    ("Tiger Dash", "a dash that carries you through the enemies", "res/spine/skill_huben",
     "huben\nhuben_loop\nhuben_end", 1),
    ("Soul Chain", "a fire hit, then a hit that heals you", "res/spine/skill_shihunlian", "shihunlian", 3),
    ("Frost Slash", "ice and steel that slow", "res/spine/skill_shuangzhan", "shuangzhan", 3),
    ("Ice Body", "less physical damage and healing over time", "res/spine/skill_binghunti",
     "binghunti\nbinghunti_end", 5),
    ("Venom Eye", "poison and steel that poison over time", "res/spine/skill_duyan", "duyan", 8),
    ("Thunder Tomb", "thunder and steel", "res/spine/skill_leizang", "leizang", 10),
    ("Demon Body", "less elemental damage and super armour", "res/spine/skill_xieshenti",
     "xieshenti\nxieshenti_end", 12),
    ("Fire Chant", "three fire hits", "res/spine/skill_huochan_1\nres/spine/skill_huochan_2",
     "huochan_1\nhuochan_2", 15),
    ("Ghost Guard", "a guard that fights ahead of you", "res/spine/skill_guinu",
     "guinu\nguinu_tiao\nguinu_idle\nguinu_shouji\nguinu_siwang", 18),
    ("Thunder Roam", "a thunder strike", "res/spine/skill_leiyou", "leiyou", 20),
]

# Artifacts: (name, (property index, base, step per level), skeleton, carried-bonus format, unlock cost).
# The unlock cost is "NA" (free) or a currency (2 gold, 3 gouyu) and an amount.
ARTIFACTS = [
    ("Sun mirror", (1, 10, 3), "res/spine/shenqi_jing", "Attack +%d", "NA"),
    ("Moon blade", (6, 6, 2), "res/spine/shenqi_dao", "Ice attack +%d", "2,2000"),
    ("Wind bell", (16, 3, 1), "res/spine/shenqi_ling", "Attack speed +%d%%", "2,5000"),
    ("Earth seal", (0, 150, 40), "res/spine/shenqi_yin", "Blood +%d", "3,100"),
    ("Thunder drum", (8, 6, 2), "res/spine/shenqi_gu", "Thunder attack +%d", "2,12000"),
    ("Jade gourd", (2, 8, 2), "res/spine/shenqi_hulu", "Defence +%d", "3,200"),
    ("Flame fan", (7, 6, 2), "res/spine/shenqi_shan", "Fire attack +%d", "3,300"),
]
PROPERTY_FORMATS = {0: "Blood +%d", 1: "Attack +%d", 2: "Defence +%d", 6: "Ice attack +%d", 7: "Fire attack +%d",
                    8: "Thunder attack +%d"}
ARTIFACT_RANKS = 5   # wake levels 1-5; 5 is the top
ARTIFACT_STARS = 10  # stars within a wake level

# Formations: (artifact pair, name, properties (index, base, step), rage bonus, rage needed, portrait, effect).
FORMATIONS = [
    ((0, 1), "Sun and Moon", [(1, 20, 5), (6, 10, 3)], 10, 100, "riyue", 0, "Burns every enemy on screen"),
    ((2, 3), "Wind and Earth", [(0, 300, 80), (2, 10, 3)], 100, 120, "fengdi", 1, "Shields you and shakes the ground"),
    ((4, 5), "Thunder and Jade", [(8, 15, 4), (2, 12, 3)], 90, 110, "leiyu", 0, "Calls thunder on every enemy"),
    ((6, 1), "Flame and Moon", [(7, 15, 4), (6, 15, 4)], 90, 110, "yanyue", 0, "Sweeps the field with fire and frost"),
]

# Dishes: (name, hero level that unlocks it, healing per grade (kind, percent of blood, flat amount)).
DISHES = [
    ("Rice ball", 1, [(0, 20, 50), (0, 25, 80), (3, 30, 100), (3, 35, 150)]),
    ("Grilled fish", 5, [(0, 30, 60), (0, 35, 90), (3, 40, 120), (3, 45, 160)]),
    ("Herb soup", 10, [(3, 30, 0), (3, 40, 0), (4, 45, 0), (4, 50, 50)]),
]
DISH_GRADES = 4   # grades 1-4; 4 is final
DISH_STARS = 10   # stars within a grade


def skin_ani_id(skin, state):
    return skin * 100 + state


# The NPC screens' greeting and farewell voices: two of each per NPC.
NPC_VOICES = ["npc_yangdaoxiaogui", "npc_chuniang", "npc_heishishangren", "npc_cunzhang", "npc_tiejiang",
              "npc_youshang", "npc_baiduren", "npc_shenmiren", "npc_laohunshi"]


def build_sound():
    rows = [(name, {"type": 0, "fileName": name, "isLoop": 1, "Volume": 1}) for name in MUSIC]
    rows += [(name, {"type": 1, "fileName": name, "isLoop": 1 if name in LOOPED else 0, "Volume": 1})
             for name in EFFECTS]
    rows += [("%s_%s" % (npc, line), {"type": 1, "fileName": "%s_%s" % (npc, line), "isLoop": 0, "Volume": 1})
             for npc in NPC_VOICES for line in ("hi1", "hi2", "bye1", "bye2")]
    named("TabSound", rows)


def build_animation():
    rows = []
    for i, name in enumerate(HERO_ANIMS):
        rows.append((i + 1, {"AniFile": HERO_STEM, "AniName": name, "isLoop": 1 if i in (0, 1, 7) else 0,
                             "AniArrCount": 1, "SoundId": "NA"}))
    for skin, (_, stem, ranged, skills, _, _) in SKINS.items():
        for state, name in enumerate(MONSTER_ANIMS):
            if state >= 8 and state - 8 >= skills:
                continue
            sound = "NA"
            if state == 2:
                sound = "monster_sound_attack"
            elif state == 6:
                sound = "monster_sound_die"
            elif state >= 8:
                sound = "monster_sound_skill"
            rows.append((skin_ani_id(skin, state), {
                "AniFile": stem, "AniName": name, "isLoop": 1 if state in (0, 1, 7) else 0,
                "AniArrCount": 3 if state == 8 and skin in (4, 6) else 1, "SoundId": sound}))
    for ani_id, (stem, name, loop) in NPC_ANIMATIONS.items():
        rows.append((ani_id, {"AniFile": stem, "AniName": name, "isLoop": loop, "AniArrCount": 1,
                              "SoundId": "NA"}))
    keyed("TblAnimation", rows)


# Animations of NPCs, rest-stop encounters, pets and effects (ids from 1000).
NPC_ANIMATIONS = {
    1000: ("res/spine/npc_healer", "idle", 1), 1001: ("res/spine/npc_cook", "idle", 1),
    1002: ("res/spine/npc_blacksmith", "idle", 1), 1003: ("res/spine/npc_merchant", "idle", 1),
    1004: ("res/spine/npc_mystery", "idle", 1), 1005: ("res/spine/npc_altar", "idle", 1),
    1006: ("res/spine/npc_lantern", "idle", 1), 1007: ("res/spine/npc_elder", "idle", 1),
    1008: ("res/spine/npc_chest", "idle", 1), 1009: ("res/spine/npc_wanderer", "idle", 1),
    1010: ("res/spine/pet_shiba", "idle", 1), 1011: ("res/spine/pet_shiba", "happy", 0),
    1012: ("res/spine/npc_healer", "show", 0), 1013: ("res/spine/npc_cook", "show", 0),
    1014: ("res/spine/npc_blacksmith", "show", 0), 1015: ("res/spine/npc_merchant", "show", 0),
}


def build_preload():
    monster_stems = [s[1] for s in SKINS.values()]
    named("TblPreloadAni", [
        ("select", {"SpineAniFile": lines(["res/spine/npc_healer", "res/spine/npc_cook",
                                           "res/spine/npc_blacksmith", "res/spine/npc_merchant", HERO_STEM])}),
        ("play", {"SpineAniFile": lines([HERO_STEM, "res/spine/qiangdilaixi", "res/spine/edilaixi"] + BATTLE_EFFECTS +
                                        [s[2] for s in SKILLS if "\n" not in s[2]])}),
        ("rest", {"SpineAniFile": lines([HERO_STEM, "res/spine/npc_mystery", "res/spine/npc_lantern",
                                         "res/spine/npc_chest"])}),
        ("wushenjie", {"SpineAniFile": lines([HERO_STEM, "res/spine/chuxinzhe"])}),
    ])
    return monster_stems


# Rates of the strikes (150, 30 and 20 %, growing by 10, 2 and 1 a level) and of the skills that
# differ: the dash (rate and push) and the two buffs, which take a share off the damage taken.
STRIKE_RATES = ([150, 30, 20], [10, 2, 1])
SKILL_RATES = {
    1: ([120, 2], [8, 0]),
    4: ([20, 30], [1, 2]),
    7: ([25], [1]),
}


def build_skills():
    rows = []
    for sid, (name, desc, stem, anim, unlock) in enumerate(SKILLS):
        distance = braces([600, 260]) if sid == 1 else braces([320 + 20 * sid])
        rows.append({
            "ID": sid, "IconImg": "res/skill/skill_%d.png" % sid, "IconDis": "res/skill/skill_%d_dis.png" % sid,
            "Name": name, "Desc": lines("Level %d: %s." % (lv, desc) for lv in range(1, 11)),
            "UnlockLevel": braces(unlock + 3 * lv for lv in range(10)),
            "SkillUpLevelCost": commas(300 * lv for lv in range(1, 11)),
            "SkillCDTime": braces(max(4, 12 - lv // 2) for lv in range(10)),
            "NeedNuqi": braces(20 + 2 * lv for lv in range(10)),
            "NuqiEffect": 1.5, "EffectAniFile": stem, "EffectAniName": anim,
            "SoundId": "role_sound_skill%d" % sid, "HeroAniName": "skill%d" % sid,
            "AttackDistance": distance,
            "EffectRate": braces(SKILL_RATES.get(sid, STRIKE_RATES)[0]),
            "AddValuePer": braces(SKILL_RATES.get(sid, STRIKE_RATES)[1]),
            "ElementalRate": braces([0.5, 0.5]) if sid == 1 else 0.8,
        })
    array("TblSkill", rows)


def build_artifacts():
    rows = []
    for aid, (name, (prop, base, step), stem, shown, cost) in enumerate(ARTIFACTS):
        rows.append({
            "IconImg": "res/shenqi/shenqi_%d.png" % aid, "NameImg": "res/shenqi/shenqi_name_%d.png" % aid,
            "BGImg": "res/shenqi/shenqi_bg_%d.png" % aid,
            "LevelImg": lines("res/shenqi/shenqi_level_%d.png" % r for r in range(1, ARTIFACT_RANKS + 1)),
            "Name": name, "LevelDesc": lines("Rank %d" % r for r in range(1, ARTIFACT_RANKS + 1)),
            "AniFile": stem, "AniName": lines(["sleep"] + ["wake%d" % r for r in range(1, ARTIFACT_RANKS + 1)]),
            "unlockCost": cost,
            "xiedaiShuxing": shown, "xiedaiShuxingValue": commas([prop, base]),
            "xiedaiShuxingAddValue": commas([prop, step]), "tupoItemID": 14, "tishengItemID": 13,
        })
    array("TblShenqi", rows)
    formations = []
    levels = range(1, ARTIFACT_RANKS + 1)
    for pair, name, props, rage, need, portrait, kind, effect in FORMATIONS:
        formations.append({
            "ShenqiList": commas(pair), "Name": name, "LevelDesc": lines("Rank %d" % r for r in levels),
            "Desc": lines("%s (rank %d)." % (effect, r) for r in levels),
            "AddNuqiValue": rage, "NeedNuqiValue": need,
            "xiedaiShuxing": "|".join(PROPERTY_FORMATS[p] for p, _, _ in props),
            "xiedaiShuxingValue": "|".join(commas([p, b]) for p, b, _ in props),
            "xiedaiShuxingAddValue": "|".join(commas([p, a]) for p, _, a in props),
            "LihuiAniFile": "res/spine/lihui_" + portrait, "LihuiAniName": "lihui", "HeroAniName": "aoyi",
            "aoyiEffect": lines(commas([kind, (300 if kind == 0 else 200) + 50 * r]) for r in range(ARTIFACT_RANKS)),
            "EffectTime": braces(3 + r // 2 + kind for r in range(ARTIFACT_RANKS)),
            "AoyiEffectFile": "res/spine/aoyi_" + portrait, "AoyiEffectAni": "start|loop"})
    array("TblShenqiShangzhen", formations)
    # Key wake x 10 + stars: the cost of the next step; at ten stars the step is a break-through,
    # which takes "tupoItem" seals (a count), the other steps take "qihunCount" souls.
    keyed("TblShenqiUpLevel", ((lv, {"goldCount": 500 * lv, "qihunCount": 2 * lv,
                                     "tupoItem": lv // 10 if lv % 10 == 0 else -1})
                               for lv in range(1, ARTIFACT_RANKS * 10 + 1)))


def build_dishes():
    rows = []
    for did, (name, unlock, heals) in enumerate(DISHES):
        grades = range(DISH_GRADES)
        rows.append({
            "Name": name, "IconImg": lines("res/cook/cook_%d_%d.png" % (did, g + 1) for g in grades),
            "IconDis": "res/cook/cook_%d_dis.png" % did,
            "LevelDesc": lines("Grade %d" % (g + 1) for g in grades),
            "DuanweiDesc": lines("%d stars" for _ in grades),
            "UnlockLevel": braces(unlock + 5 * g for g in grades),
            "SkillCDTime": commas(30 - 3 * did - 2 * g for g in grades),
            "shiyongEffect": lines("Heals %d blood" for _ in grades),
            "shiyongEffectValue": lines(commas(h) for h in heals),
            "xiedaiShuxing": "Blood +%d",
            "xiedaiShuxingValue": lines("|".join(commas([0, 20 * (a + 1) * (s + 1) * (did + 1)])
                                                 for s in range(DISH_STARS))
                                        for a in grades),
            # Per grade, one group per star 1-9 (the step to the next star), materials joined by "|".
            "TishengNeedMaterial": lines(";".join(commas([6 + did % 3, 2 + s + a]) if s < 5 else
                                                  "|".join([commas([6 + did % 3, 2 + s + a]), commas([8, 1 + a])])
                                                  for s in range(DISH_STARS - 1))
                                         for a in grades),
            "JinjieNeedMaterial": lines("|".join([commas([21, 1 + a]), commas([8, 3 + a])]) for a in grades),
        })
    array("TblCook", rows)


def hit_effect(skin, ranged, skills, state):
    """The "stem|animation" a strike of `state` shows on the hero, "NA" for a state the skin lacks."""
    if state == 2:
        return "res/spine/bullet_%d|effect_attack" % skin if ranged else MELEE_HIT_EFFECT
    return MELEE_HIT_EFFECT if state - 8 < skills else "NA"


def build_monsters():
    skins = []
    for skin, (name, stem, ranged, skills, body, attack) in SKINS.items():
        ani = [skin_ani_id(skin, s) if s < 8 or s - 8 < skills else -1 for s in range(11)]
        effects = SKILL_EFFECTS.get(skin)
        skins.append((skin, {
            "Name": name, "IconImg": "res/monster/monster_%d.png" % skin, "BaseAniList": braces(ani),
            "AttackType": ranged, "BodyRect": braces(body), "AttackRect": braces(attack),
            "SkillAttackRound": commas([attack[0] + 60] * skills) if skills else "NA",
            "SkillEffect": lines(effects) if effects else "NA",
            "SkillNameImg": lines("|".join("res/zhandou/skillname_%d_%d_%d.png" % (skin, k, v)
                                           for v in range(len(effects[k].split("|"))))
                                  for k in range(skills)) if skills else "NA",
            "EffectFile": lines(hit_effect(skin, ranged, skills, state) for state in HIT_EFFECT_STATES),
            "BulletMoveSpeed": 420 if ranged else 0, "BulletWidth": 40 if ranged else 0,
        }))
    keyed("TblMonsterSkin", skins)

    def monster_row(kind, scale, tuned=None):
        skin, mtype, blood, attack, defence, speed, interval, vision, exp = KINDS[kind]
        if tuned:
            blood = tuned.get("blood", blood)
            attack = tuned.get("attack", attack)
            defence = tuned.get("defence", defence)
        element = [0, 0, 0, 0]
        if skin in (5, 7):
            element = [int(attack * scale * 0.3)] * 1 + [0, 0, 0]
        return {"ID": kind, "MonsterType": mtype, "Blood": int(blood * scale),
                "Attack": braces([int(attack * scale)] + element),
                "Defence": braces([int(defence * scale), 2, 2, 2, 2]), "CritRate": 5 + 5 * mtype,
                "CritAttack": 150, "DodgeRate": 2, "MoveSpeed": speed, "AttackTime": interval,
                "VisionRadius": vision, "EXP": int(exp * scale), "SkinIDList": braces([skin])}

    keyed("TblMonsters", ((chapter * 100 + kind,
                           dict(monster_row(kind, 1 + 0.6 * (chapter - 1), CHAPTER_ONE.get(kind) if chapter == 1 else None),
                                ID=chapter * 100 + kind))
                          for chapter in range(1, 6) for kind in KINDS))
    for table, scale in (("TblMonsters_JY", 2.0), ("TblMonsters_ZY", 2.5), ("TblMonsters_XZ", 3.0),
                         ("TblMonsters_WDSL", 2.2)):
        keyed(table, ((kind, monster_row(kind, scale)) for kind in KINDS))
    keyed("TblBossSkill", ((code, {"NameImg": "res/zhandou/bossskill_%d.png" % code,
                                   "hurtParticle": "res/spine/mianyi|mianyi_%d" % (code - 32)
                                   if code in IMMUNITY_CODES else "NA",
                                   "JiaobiaoAni": "res/spine/mianyi|mianyi_%d" % (code - 32)
                                   if code in IMMUNITY_CODES else "NA"})
                           for code in EFFECT_CODES))
    keyed("TblBattleStatus", ((s, {"NameImg": "res/zhandou/status_%d.png" % s}) for s in BATTLE_STATUSES))

def build():
    build_sound()
    build_animation()
    build_preload()
    build_skills()
    build_artifacts()
    build_dishes()
    build_monsters()
