"""Chapters, parts, levels, the JY/ZY/XZ dungeons and the martial trial, stories, guides, missions,
achievements and the soul-shop bonuses."""
from battle import KINDS, skin_ani_id
from common import keyed, array, braces, commas, lines

CHAPTER_NAMES = ["Bamboo Village", "Misty Pass", "Red Lantern Town", "Frozen Shrine", "Demon Castle"]
# Chapter 1: three parts; the others two. part -> (level numbers, rest stop after the part or -1). The
# first part of a chapter names its stop on its last level too, so the battle goes to it at once;
# a later part's stop follows the result screen and its chest.
PARTS = {
    1: [([1, 2, 3], 1), ([4, 5, 6], 2), ([7, 8], -1)],
    2: [([1, 2, 3], 3), ([4, 5, 6], -1)],
    3: [([1, 2, 3], 4), ([4, 5, 6], -1)],
    4: [([1, 2, 3], 5), ([4, 5, 6], -1)],
    5: [([1, 2, 3], 6), ([4, 5, 6], -1)],
}
# Waves of chapter 1 by level: (candidate monster kinds per wave, counts per wave)
CHAPTER1_WAVES = {
    1: ([[1], [1, 3]], [2, 3]),
    2: ([[1, 2], [1, 2, 3]], [3, 4]),
    3: ([[1, 3], [2, 3], [4]], [3, 4, 1]),          # elite ronin
    4: ([[2], [1, 2], [1, 2, 3]], [3, 4, 4]),
    5: ([[1, 2, 3], [5]], [5, 1]),                  # elite shaman
    6: ([[1, 3], [2, 3], [4, 5]], [4, 4, 2]),
    7: ([[1, 2], [1, 2, 3], [4, 5]], [4, 5, 2]),
    8: ([[1, 2, 3], [4, 5], [6, 7]], [4, 2, 1]),    # boss ogre or fox spirit
}
# Chapter 0, the tutorial chapter a new account plays before chapter 1: one part of three levels
# of chapter 1's monsters and maps, no stories; clearing it opens chapter 1. Its rows follow the
# other chapters' in the level table, so their ids stay as they were.
TUTORIAL_NAME = "Village Outskirts"
TUTORIAL_PART = ([1, 2, 3], 0)
# The tutorial's first rest stop (rest level 0) follows its level 1; the title screen's resumed
# rest guide goes on to level 2.
TUTORIAL_REST_AFTER = 1
TUTORIAL_WAVES = {
    1: ([[1], [1]], [1, 2]),
    2: ([[1], [1, 3]], [2, 3]),
    3: ([[1, 3], [1, 2, 3]], [2, 3]),
}
STORY_LEVELS = {(1, 1): [1, 2, 3], (1, 3): [4], (1, 8): [5, 6]}
UNLOCK_LEVELS = {(1, 2): [1, 4], (1, 3): [2], (1, 4): [3], (1, 5): [5], (1, 6): [6, 7], (1, 8): [9],
                 (2, 1): [8]}
EQUIP_DROPS = [1001, 1101, 1201, 1401, 1501, 1002, 1102, 1202]


def monster_id(chapter, kind):
    return chapter * 100 + kind


def ground_lines(chapter):
    """Per map line the ground pair and the foreground pair: the first map has no foreground."""
    ground = "res/map/ground_%d_a.png|res/map/ground_%d_b.png" % (chapter, chapter)
    return lines([ground + "|NA|NA",
                  ground + "|res/map/front_%d_a.png|res/map/front_%d_b.png" % (chapter, chapter)])


def map_columns(theme, ground_chapter):
    return {"MapFile": lines(["map_%s_1.csb" % theme, "map_%s_2.csb" % theme]),
            "SceneEffect": lines(["NA", "res/particle/%s.plist" % theme]),
            "PreImg": ground_lines(ground_chapter),
            "SoundId": "music_battle_1"}


def waves_for(chapter, level):
    if chapter == 1:
        kinds, counts = CHAPTER1_WAVES[level]
    else:
        boss = 7 if chapter % 2 == 0 else 6
        kinds = [[1, 2, 3], [2, 3, 4 if level % 2 else 5]] + ([[boss]] if level == 6 else [])
        counts = [4, 4] + ([1] if level == 6 else [])
    return kinds, counts


def wave_columns(kinds, counts, to_id):
    kinds_used = {k for wave in kinds for k in wave}
    return {"WaveSum": len(kinds),
            "MonsterID": "|".join(commas(to_id(k) for k in wave) for wave in kinds),
            "MonsterSum": "|".join(str(c) for c in counts),
            "MonsterBornDIS": commas([520, 900]),
            "MonsterAniID": commas(sorted({skin_ani_id(KINDS[k][0], 0) for k in kinds_used}))}


def reward_columns(level_of, quality_cap, gold):
    drops = [e for e in EQUIP_DROPS if e % 10 <= quality_cap]
    return {"GoldRect": commas([gold, gold * 2]), "EquipSum": 1,
            "EquipIDRect": commas(drops[:4]), "EquipIDRandom": commas([40, 30, 20, 10]),
            "MaterialIDRect": commas([1, 5]), "MaterialCount": "1,3|1,2",
            "XingzhouIDRect": commas([101, 111, 121]) if level_of >= 3 else "NA"}


def build_chapters():
    chapters, parts, levels = [], [], []
    level_row_id = 0
    for chapter in range(1, 6):
        part_ids = []
        count = sum(len(p[0]) for p in PARTS[chapter])
        for index, (numbers, rest) in enumerate(PARTS[chapter]):
            part_id = chapter * 10 + index + 1
            part_ids.append(part_id)
            gold = 80 * chapter
            parts.append((part_id, dict({
                "PartName": "%s %d" % (CHAPTER_NAMES[chapter - 1], index + 1),
                "LevelList": braces(numbers), "LevelCount": len(numbers), "PlayCount": 5,
                "UnLockTip": "Clear the previous part first.",
                "ResetCost": commas([2, 200 * chapter]) if index % 2 == 0 else commas([3, 20]),
                "RestLevelID": rest}, **reward_columns(3, 3, gold * 3))))
            for position, number in enumerate(numbers):
                level_row_id += 1
                last_of_part = position == len(numbers) - 1
                kinds, counts = waves_for(chapter, number)
                stories = STORY_LEVELS.get((chapter, number))
                unlocks = UNLOCK_LEVELS.get((chapter, number))
                row = {
                    "ID": level_row_id, "MapID": chapter, "LevelID": number, "PartID": part_id,
                    "LevelDesc": "%s, level %d" % (CHAPTER_NAMES[chapter - 1], number),
                    "StoryID": commas(stories) if stories else "NA",
                    "BaoxiangType": 1 if last_of_part else 0, "CookUseCount": 3,
                    "RestLevelID": rest if last_of_part and index == 0 else -1,
                    "SaveID": braces([chapter, number]),
                    "UnlockList": commas(unlocks) if unlocks else "NA",
                }
                row.update(reward_columns(number, 2 if number < 4 else 3, 30 + 10 * number * chapter))
                row.update(wave_columns(kinds, counts, lambda k, c=chapter: monster_id(c, k)))
                levels.append(row)
        laohun = [2, 2, 2, 1, 1, 1, 1, 1, 1, 1, 1]
        chapters.append((chapter, dict({
            "ChapterId": chapter, "ChapterName": CHAPTER_NAMES[chapter - 1], "ChapterCount": count,
            "IconFile": "res/chapter/chapter_%d.png" % chapter, "PartIDList": commas(part_ids),
            "MissionIcon": "res/chapter/mission_%d.png" % chapter,
            "LaohunPropertyBaseValue": braces(v * chapter for v in laohun),
            "LaohunshiRefreshCost": commas([5, 10 * chapter])}, **map_columns("chapter%d" % chapter, chapter))))
    chapters.append(build_tutorial_chapter(parts, levels, level_row_id))
    # The boss level of each chapter plays the boss music.
    keyed("TblChapter", chapters)
    keyed("TblGamePart", parts)
    array("TblGameLevelTable", levels)


def build_tutorial_chapter(parts, levels, last_row_id):
    """Appends chapter 0's part and levels; returns its chapter row."""
    numbers, rest = TUTORIAL_PART
    part_id = 1
    parts.append((part_id, dict({
        "PartName": TUTORIAL_NAME, "LevelList": braces(numbers), "LevelCount": len(numbers), "PlayCount": 5,
        "UnLockTip": "Clear the previous part first.", "ResetCost": commas([2, 100]),
        "RestLevelID": rest}, **reward_columns(3, 2, 120))))
    for position, number in enumerate(numbers):
        last_of_part = position == len(numbers) - 1
        kinds, counts = TUTORIAL_WAVES[number]
        row = {
            "ID": last_row_id + position + 1, "MapID": 0, "LevelID": number, "PartID": part_id,
            "LevelDesc": "%s, level %d" % (TUTORIAL_NAME, number), "StoryID": "NA",
            "BaoxiangType": 1 if last_of_part else 0, "CookUseCount": 3,
            "RestLevelID": rest if number == TUTORIAL_REST_AFTER else -1, "SaveID": braces([0, number]),
            "UnlockList": "NA",
        }
        row.update(reward_columns(number, 2, 20 + 10 * number))
        row.update(wave_columns(kinds, counts, lambda k: monster_id(1, k)))
        levels.append(row)
    return (0, dict({
        "ChapterId": 0, "ChapterName": TUTORIAL_NAME, "ChapterCount": len(numbers),
        "IconFile": "res/chapter/chapter_1.png", "PartIDList": commas([part_id]),
        "MissionIcon": "res/chapter/mission_1.png", "LaohunPropertyBaseValue": braces([1] * 11),
        "LaohunshiRefreshCost": commas([5, 10])}, **map_columns("chapter1", 1)))


# The main-story levels as (chapter, level) in the order they are played.
STORY_ORDER = [(chapter, number) for chapter in sorted(PARTS) for numbers, _ in PARTS[chapter] for number in numbers]


def story_point(first, step, index):
    """The main-story level `index * step` levels after `first`, capped at the last level."""
    position = min(STORY_ORDER.index(first) + index * step, len(STORY_ORDER) - 1)
    return STORY_ORDER[position]


def copy_row(name, kinds, counts, scale, unlock):
    row = {"Name": name, "SceneDesc": "%s: clear every wave." % name, "LevelDesc": name,
           "UnLockTip": "Clear the previous level first.", "UnLockCondition": commas(unlock),
           "Type": "1", "PlayCount": 3, "CookUseCount": 2}
    row.update(reward_columns(3, 4, int(150 * scale)))
    row["XingzhouIDRect"] = "101,1|131,1"
    row.update(wave_columns(kinds, counts, lambda k: k))
    return row


# Challenge types 0-5: name and the gouyu price of a paid play.
ZY_TYPES = [("Novice trial", 10), ("Gold trial", 20), ("Material trial", 40), ("Star trial", 60),
            ("Soul trial", 80), ("Master trial", 100)]
# Main-story progress points (chapter, level) in the order the challenge levels unlock.
ZY_UNLOCKS = [(2, 4), (2, 5), (2, 6)] + [(c, lv) for c in (3, 4, 5) for lv in range(1, 7)]
# The XZ tower opens with its NPC (gate 21, level 2-5); each floor two main-story levels later.
XZ_FIRST_UNLOCK, XZ_UNLOCK_STEP = (2, 5), 2
# The martial trial opens with its NPC (level 1-1); each trial level three main-story levels later.
WDSL_FIRST_UNLOCK, WDSL_UNLOCK_STEP = (1, 1), 3


def zy_level_id(zy_type, number):
    return zy_type * 10 + number


def build_copies():
    jy_chapters, jy_levels = [], []
    for jy in (1, 2):
        ids = [jy * 100 + n for n in (1, 2, 3)]
        jy_chapters.append((jy, dict({"ChapterName": "Elite %s" % CHAPTER_NAMES[jy - 1], "ChapterCount": 3,
                                      "IconFile": "res/jy/jy_chapter_%d.png" % jy, "PartIDList": braces(ids),
                                      "UnLockTip": "Clear chapter %d first." % jy},
                                     **map_columns("jy%d" % jy, jy))))
        # An elite chapter opens when its main-story chapter is cleared (its last level); its levels
        # then open one after the other as they are cleared.
        last_level = (jy, sum(len(numbers) for numbers, _ in PARTS[jy]))
        for n, cid in enumerate(ids, start=1):
            kinds = [[1, 2, 3], [4] if n < 3 else [6]]
            jy_levels.append((cid, copy_row("Elite %d-%d" % (jy, n), kinds, [4, 1], jy + n / 2, last_level)))
    keyed("TblChapterJY", jy_chapters)
    keyed("TblGameJYCopy", jy_levels)

    # The challenge (ZY) dungeon: six types, 0-5, each with three levels whose ids are
    # type * 10 + 1..3, so the first level of type 0 is level 1, the row the upgrade hint tests.
    # Each level unlocks at a main-story progress point a player can reach: level n of type t at
    # ZY_UNLOCKS[t + 3 * (n - 1)], the first one where the dungeon's NPC opens (chapter 2 level 4).
    zy_types, zy_levels = [], []
    for t, (name, price) in enumerate(ZY_TYPES):
        ids = [zy_level_id(t, n) for n in (1, 2, 3)]
        zy_types.append((t, dict({"TypeName": name, "PlayCount": 2, "ChargeCount": 1,
                                  "IconFile": "res/zy/zy_%d.png" % t, "LevelIdxList": commas(ids),
                                  "GouYuNum": price}, **map_columns("zy%d" % t, t % 5 + 1))))
        for n, cid in enumerate(ids, start=1):
            chapter, level = ZY_UNLOCKS[t + 3 * (n - 1)]
            row = copy_row("%s %d" % (name, n), [[1, 3], [2, 5]], [5, 2], 1 + n, (chapter, level))
            row["UnLockTip"] = "Clear level %d-%d first." % (chapter, level)
            row["Type"] = "res/zy/zy_level_%d.png" % cid
            zy_levels.append((cid, row))
    keyed("TblZYCopyType", zy_types)
    keyed("TblGameZYCopy", zy_levels)

    xz_levels = []
    for n in range(1, 6):
        row = copy_row("Tower floor %d" % n, [[1, 2], [4, 5], [7]], [4, 2, 1], 2 + n,
                       story_point(XZ_FIRST_UNLOCK, XZ_UNLOCK_STEP, n - 1))
        row.update({"Icon": "res/xz/xz_%d.png" % n, "ATKlist": commas([60 * n, 0, 10 * n, 0, 0]),
                    "DEFlist": commas([20 * n, 5, 5, 5, 5]), "SweepNum": "3", "SweepItem": commas([1, 18, 1])})
        xz_levels.append((n, row))
    keyed("TblGameXZCopy", xz_levels)

    wd_levels = []
    for n in range(1, 11):
        row = copy_row("Trial %d" % n, [[1, 2, 3], [4 if n % 2 else 5]], [3 + n // 3, 1], 1 + n / 2,
                       story_point(WDSL_FIRST_UNLOCK, WDSL_UNLOCK_STEP, n - 1))
        row.update({"SLName": "Challenger %d" % n, "SLLevel": str(5 * n), "SLDesc": "A fighter of rank %d." % n,
                    "SLAniID": "res/wdsl/challenger_%d.png" % ((n - 1) % 4 + 1)})
        wd_levels.append((n, row))
    keyed("TblGameWDSLCopy", wd_levels)
    keyed("TblGameXZAndWDScene", [(3, map_columns("xz", 3)), (4, map_columns("wdsl", 4))])


def build_story_and_guide():
    # Portraits are keyed by id; dialogue lines name them by the same row name ("1.0:...").
    portraits = {1: ("res/story/hero.png", 0), 2: ("res/story/elder.png", 1),
                 3: ("res/story/bandit.png", 1), 4: ("res/story/ogre.png", 1)}
    keyed("TblGameStorySystemIcon", ((pid, {"PicFile": pic, "Position": pos})
                                     for pid, (pic, pos) in portraits.items()))
    stories = {
        1: (1, 1, "res/story/comic_1_1.png|res/story/comic_1_2.png", "The village burns.|You take up the blade."),
        2: (2, 1, "NA", "2.0:Bandits came from the pass.\n1.0:I will stop them."),
        3: (2, 1, "NA", "2.0:Take this mask; it was your father's."),
        4: (2, 2, "NA", "3.0:You will not pass, child!"),
        5: (2, 2, "NA", "4.0:Who dares enter my camp?"),
        6: (2, 3, "NA", "1.0:The pass is free.\n2.0:The road to Misty Pass is open."),
    }
    rows = []
    for sid, (kind, position, pics, content) in stories.items():
        rows.append((sid, {"Type": kind, "Position": position, "AllRecordStoryID": str(sid),
                           "PicCount": len(pics.split("|")) if pics != "NA" else 0, "PicFile": pics,
                           "PicPostion": "NA", "Content": content, "Button": "NA", "ButtonStoryID": "NA",
                           "NextStoryID": "NA"}))
    keyed("TblGameStorySystem", rows)
    keyed("TblGameGuide", [(1, {"GuideItem": braces([1, 2])}), (2, {"GuideItem": braces([3])}),
                           (3, {"GuideItem": braces([4])})])
    # Tap steps name their target as {window id, tag} (100: the HUD); swipe steps give their path
    # as [x,y]|[x,y]; dialogue lines name their portrait ("2.0:...").
    items = {
        1: (1, 2, [2, 0], [1, 1], ["NA", "{100,1}"], ["[320,420]", "[320,900]"],
            ["2.0:Tap a skill card to use it.", "2.0:Now tap it."], ["NA", "NA"]),
        2: (1, -1, [3], [2], ["{100,110}"], ["[320,760]"], ["2.0:Tap the pause button if you need a break."],
            ["{2,200,0}"]),
        3: (2, -1, [3, 0], [1, 1], ["{22,1}", "{22,2}"], ["[320,560]", "[320,800]"],
            ["2.0:The blacksmith strengthens equipment.", "1.0:Tap Strengthen."], ["{1,5,3}", "NA"]),
        4: (3, -1, [2], [0], ["NA"], ["[320,568]"], ["2.0:Cook a dish to heal in battle."], ["{1,6,2}|{1,7,2}"]),
    }
    keyed("TblGameGuideItem", ((gid, {"GameGuideId": guide, "NextID": nxt, "LayerAlpha": 150,
                                      "SwitchCount": len(types), "TypeList": braces(types), "HoleType": braces(holes),
                                      "Position": lines(pos), "DialogPos": lines(dialog), "Content": lines(content),
                                      "PrepareItem": lines(prep)})
                               for gid, (guide, nxt, types, holes, pos, dialog, content, prep) in items.items()))


# Achievements count three tiers (levels 1-3 read thresholds 0-2); each row has one threshold per tier.
ACHIEVEMENT_TIERS = 3
# Thresholds by achievement id where the deed calls for larger numbers; the others 10|100|1000.
ACHIEVEMENT_THRESHOLDS = {4: (10000, 100000, 1000000), 5: (100, 1000, 10000), 6: (100, 1000, 10000),
                          7: (1000, 10000, 100000), 13: (100, 500, 2000), 14: (50, 200, 800),
                          15: (1000, 5000, 20000), 24: (10, 30, 60), 25: (180, 250, 400)}


def thresholds_of(aid):
    return ACHIEVEMENT_THRESHOLDS.get(aid, (10, 100, 1000))


def build_missions():
    missions = []
    for chapter in range(1, 6):
        missions.append({"ChapterId": chapter, "Name": "Clear %s" % CHAPTER_NAMES[chapter - 1],
                         "MissionDesc": "Clear level 3 of %s." % CHAPTER_NAMES[chapter - 1],
                         "MissionIcon": "res/mission/mission_0.png", "MissionType": 0, "MissionValue": 3,
                         "GiftValue": "{2,0,%d}|{1,5,2}" % (300 * chapter)})
        missions.append({"ChapterId": chapter, "Name": "Bandit hunt", "MissionDesc": "Defeat 10 bandits.",
                         "MissionIcon": "res/mission/mission_1.png", "MissionType": 1,
                         "MissionValue": commas([1, 10]), "GiftValue": "{2,0,%d}" % (200 * chapter)})
    missions.append({"ChapterId": 1, "Name": "Elite slayer", "MissionDesc": "Defeat the ronin.",
                     "MissionIcon": "res/mission/mission_1.png", "MissionType": 1,
                     "MissionValue": commas([4, 1]), "GiftValue": "{3,0,20}"})
    array("TblMissionItem", missions)
    names = {13: "Attack", 14: "Defence", 15: "Blood", 16: "Ice attack", 17: "Ice defence",
             18: "Fire attack", 19: "Fire defence", 20: "Thunder attack", 21: "Thunder defence",
             22: "Poison attack", 23: "Poison defence", 24: "Critical chance", 25: "Critical damage"}
    rows = []
    for aid in range(0, 30):
        label = names.get(aid, "Deed %d" % aid)
        rows.append({"id": aid, "name": label, "icon": "res/chengjiu/chengjiu_%d.png" % (aid % 6),
                     "info": "Reach %%d in %s" % label.lower() if aid in names else "Do it %d times",
                     "infocount": "|".join(str(v) for v in thresholds_of(aid)),
                     "achieve": lines(["{2,0,500}", "{3,0,20}", "{1,17,1}"][:ACHIEVEMENT_TIERS]),
                     "maxlevel": str(ACHIEVEMENT_TIERS), "maxlevelinfo": "All levels claimed"})
    array("TblChengjiuTable", rows)
    bonus = ["Attack", "Defence", "Blood", "Ice attack", "Ice defence", "Fire attack", "Fire defence",
             "Thunder attack", "Thunder defence", "Poison attack", "Poison defence"]
    keyed("TblLaohunshi", ((t, {"Name": name, "MaxValue": 30, "ValueRange": 5, "CostValue": commas([5, 2])})
                           for t, name in enumerate(bonus)))


def build():
    build_chapters()
    build_copies()
    build_story_and_guide()
    build_missions()
