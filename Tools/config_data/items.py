"""Items, equipment of every slot, quality and set, prefixes, sets, recasting, pawning, star items."""
from common import keyed, array, braces, commas, lines

QUALITY_NAMES = {1: "Common", 2: "Fine", 3: "Rare", 4: "Epic", 5: "Legendary"}
SLOTS = {0: ("Mask", "mianju"), 1: ("Armour", "kaijia"), 2: ("Weapon", "weapon"), 3: ("Costume", "shizhuang"),
         4: ("Necklace", "xianglian"), 5: ("Ring", "jiezhi")}
SLOT_MAIN_PROPERTY = {0: (2, 6), 1: (0, 60), 2: (1, 8), 3: (0, 40), 4: (4, 0.5), 5: (5, 3)}
TIERS = {1: 1, 2: 10}   # tier -> "LevelID"

# Items: id -> (name, type, quality, level, description)
ITEMS = {
    1: ("Copper ore", 1, 1, 1, "Common ore used by the blacksmith."),
    2: ("Iron ore", 1, 2, 1, "Ore for better equipment."),
    3: ("Silk thread", 1, 1, 1, "Used to mend armour."),
    4: ("Spirit jade", 1, 3, 10, "A stone that holds spirit power."),
    5: ("Forge crystal", 1, 2, 1, "Needed to strengthen equipment."),
    6: ("Rice", 1, 1, 1, "A cooking ingredient."),
    7: ("Fresh fish", 1, 1, 1, "A cooking ingredient."),
    8: ("Mountain herb", 1, 2, 1, "A cooking ingredient that heals."),
    9: ("Recast stone", 1, 2, 1, "Used when recasting equipment."),
    10: ("Binding talisman", 1, 3, 1, "Locks an affix during a re-roll."),
    11: ("Star iron", 1, 3, 10, "Strengthens star items."),
    12: ("Silver ingot", 1, 2, 1, "Paid by the pawnshop."),
    13: ("Artifact soul", 1, 3, 1, "Raises the level of an artifact."),
    14: ("Breakthrough seal", 1, 4, 10, "Lets an artifact break through to a new rank."),
    15: ("Skill scroll", 1, 3, 1, "Needed to raise a skill."),
    16: ("Peach", 1, 1, 1, "A sweet peach; your pet loves these."),
    17: ("Treasure token", 1, 4, 1, "Paid in the treasure shop."),
    18: ("Sweep ticket", 1, 2, 1, "Sweeps a cleared XZ level."),
    19: ("Sealed bundle", 2, 2, 1, "Identify it to find a piece of equipment."),
    20: ("Sealed chest", 2, 3, 10, "Identify it to find a rare piece of equipment."),
    21: ("Cooking manual", 1, 3, 1, "Teaches a dish a new grade."),
}


def equip_id(slot, tier, quality):
    return 1000 + slot * 100 + (tier - 1) * 10 + quality


def set_of(tier, quality):
    if quality == 4:
        return 1 if tier == 1 else 3
    if quality == 5:
        return 2 if tier == 1 else 4
    return -1


# Prefixes: id -> (name, type, effect type, min, max). Types follow the prefix mapping of the hero.
PREFIXES = {
    1: ("Icy", 1, 1, 2, 6), 2: ("Blazing", 2, 1, 2, 6), 3: ("Thundering", 3, 1, 2, 6),
    4: ("Venomous", 4, 1, 2, 6), 5: ("Frostward", 5, 1, 2, 5), 6: ("Flameward", 6, 1, 2, 5),
    7: ("Stormward", 7, 1, 2, 5), 8: ("Antidote", 8, 1, 2, 5), 9: ("Sharp", 9, 0, 2, 8),
    10: ("Sturdy", 10, 0, 2, 8), 11: ("Hale", 11, 0, 3, 10), 12: ("Deadly", 12, 1, 5, 15),
    13: ("Leeching", 13, 1, 1, 3), 14: ("Warded", 14, 1, 1, 4), 15: ("Keen", 15, 1, 1, 4),
    16: ("Swift", 16, 1, 2, 6), 17: ("Nimble", 17, 1, 1, 3), 18: ("Lucky", 18, 1, 5, 15),
}
PREFIX_TYPE_DESC = {1: "Ice attack", 2: "Fire attack", 3: "Thunder attack", 4: "Poison attack",
                    5: "Ice defence", 6: "Fire defence", 7: "Thunder defence", 8: "Poison defence",
                    9: "Attack", 10: "Defence", 11: "Blood", 12: "Critical damage", 13: "Life steal",
                    14: "Elemental defence", 15: "Critical chance", 16: "Attack speed", 17: "Dodge",
                    18: "Gold bonus"}

# Sets: id -> (name, thresholds, bonus lines (kind, value)).
SETS = {
    1: ("Wanderer's set", [2, 4], [(0, 150), (1, 20)]),
    2: ("Moonlit set", [2, 4, 6], [(2, 15), (17, 3), (13, 1)]),
    3: ("Mountain set", [2, 4], [(0, 400), (21, 20)]),
    4: ("Dragon set", [2, 4, 6], [(1, 40), (20, 5), (18, 20)]),
}
SET_BONUS_DESC = {0: "Blood", 1: "Attack", 2: "Defence", 13: "Free revive", 17: "Critical chance",
                  18: "Critical damage", 20: "Damage bonus", 21: "Elemental defence"}

STAR_EFFECT_NAMES = ["Blood", "Attack", "Defence", "Ice attack", "Fire attack", "Thunder attack",
                     "Poison attack", "Ice defence", "Fire defence", "Thunder defence", "Poison defence",
                     "Elemental defence"]
STAR_EFFECT_STEP = [30, 4, 3, 3, 3, 3, 3, 2, 2, 2, 2, 1]


def star_id(effect, quality):
    return 100 + effect * 10 + quality


def build_items():
    rows = []
    for item_id, (name, kind, quality, level, desc) in ITEMS.items():
        pool = []
        if item_id == 19:
            pool = [equip_id(s, 1, q) for s in range(6) for q in (2, 3)]
        if item_id == 20:
            pool = [equip_id(s, 2, q) for s in range(6) for q in (3, 4)]
        rows.append((item_id, {
            "IconImg": "res/icon/item_%d.png" % item_id, "MaterialName": name, "ItemContent": desc,
            "Quality": quality, "Type": kind, "TypeDesc": "Material" if kind == 1 else "Sealed equipment",
            "LevelID": level, "EquipPool": braces(pool),
            "BuyGold": 100 * quality, "BuyGouyu": 5 * quality, "BuyDaibi": 2 * quality,
            "maxlevelinfo": "NA",
        }))
    keyed("TblItem", rows)


def build_equipment():
    rows = []
    prefix_ids = list(PREFIXES)
    for slot, (slot_name, skin) in SLOTS.items():
        index, per_level = SLOT_MAIN_PROPERTY[slot]
        for tier, level in TIERS.items():
            for quality in range(1, 6):
                eid = equip_id(slot, tier, quality)
                base = per_level * (1 + quality * 0.5) * (1 if tier == 1 else 3)
                main = lines(commas([index, round(base * (1 + 0.15 * lv), 1)]) for lv in range(11))
                candidates = prefix_ids[(slot * 3) % len(prefix_ids):] + prefix_ids[:(slot * 3) % len(prefix_ids)]
                second = "|".join(commas([10 * quality * tier, p]) for p in candidates[:6])
                if slot == 0:
                    skin_name = "res/Avatar/mianju_%d.png|res/Avatar/B_mianju_%d.png" % (quality, quality)
                elif slot == 2:
                    skin_name = "res/Avatar/weapon_%d.png" % quality
                elif slot == 3:
                    skin_name = ["chushiwumianju", "lanyi", "heiyi", "hongyi", "jinyi"][quality - 1]
                else:
                    skin_name = "NA"
                rows.append((eid, {
                    "EquipName": "%s %s" % (QUALITY_NAMES[quality], slot_name.lower()),
                    "IconImg": "res/icon/equip_%d_%d.png" % (slot, quality),
                    "ItemContent": "A %s %s for level %d heroes." % (QUALITY_NAMES[quality].lower(),
                                                                      slot_name.lower(), level),
                    "Quality": quality, "QualityDesc": QUALITY_NAMES[quality], "LevelID": level,
                    "EquipType": slot, "EquipTypeDesc": slot_name, "MainProperty": main,
                    "NeedGold": braces(int(50 * tier * quality * (lv + 1)) for lv in range(10)),
                    "NeedItemAndNum": braces(1 + lv // 3 for lv in range(10)),
                    "PrefixSum": quality - 1, "SecondProperty": second,
                    "TaozhuangID": set_of(tier, quality), "AoyiID": -1, "SkinName": skin_name,
                }))
    keyed("TblEquip", rows)
    keyed("TblEquipValue", ((pid, {"Name": name, "Type": t, "TypeDesc": PREFIX_TYPE_DESC[t] + " +%s (up to %s)", "EffectType": et,
                                   "EffectValue": braces([lo, hi])})
                            for pid, (name, t, et, lo, hi) in PREFIXES.items()))
    keyed("TblTaozhuang", ((sid, {"Name": name, "EquipSum": braces(th),
                                  "EffectValue": lines(commas(b) for b in bonus)})
                           for sid, (name, th, bonus) in SETS.items()))
    keyed("TblTaozhuangValue", ((k, {"EffectType": k, "EffectValue": "%d", "TypeDesc": desc})
                                for k, desc in SET_BONUS_DESC.items()))
    chongzhu = []
    for tier, level in TIERS.items():
        for quality in range(1, 6):
            for slot in range(6):
                chongzhu.append({"LevelID": level, "Quality": quality, "EquipType": slot,
                                 "EquipPool": braces(equip_id(s, tier, quality) for s in range(6) if s != 3)})
    array("TblChongzhuTable", chongzhu)
    trade = [{"ItemID": i, "exchangeId": 12, "exchangeRatio": braces([1, ITEMS[i][2]])} for i in (1, 2, 3, 4, 9)]
    array("TblItemDiandang", trade)
    array("TblItemDuihuan", [{"ItemID": 12, "exchangeId": i, "exchangeRatio": braces([ITEMS[i][2], 1])}
                             for i in (5, 9, 10)])


def build_star_items():
    rows = []
    for effect, name in enumerate(STAR_EFFECT_NAMES):
        for quality in range(1, 6):
            sid = star_id(effect, quality)
            step = STAR_EFFECT_STEP[effect] * quality
            rows.append((sid, {
                "IconImg": "res/icon/xingzhou_%d.png" % effect,
                "MaterialName": "%s star of %s" % (QUALITY_NAMES[quality], name.lower()),
                "TypeDesc": QUALITY_NAMES[quality],
                "ItemContent": name + " +%d",
                "Quality": quality, "LevelID": 1 if quality < 4 else 10,
                "xingzhouEffect": lines(commas([effect, step * (lv + 1)]) for lv in range(11)),
                "NeedGold": commas(100 * quality * (lv + 1) for lv in range(10)),
                "NeedItemAndNum": commas(1 + lv // 2 for lv in range(10)),
                "tupoId": star_id(effect, quality + 1) if quality < 5 else -1,
                "ronglianPoolId": braces(star_id(e, quality) for e in range(12)),
                "chongzhuPoolId": braces(star_id(e, quality) for e in range(12) if e != effect)
                if quality >= 3 else "NA",
            }))
    keyed("TblXingzhouItem", rows)
    keyed("TblXingzhouDiandang", ((level, {"SoldPrice": 2 * level, "exchangePrice": 5 * level,
                                           "exchangePool": braces(star_id(e, 1 if level < 10 else 3)
                                                                  for e in range(12))})
                                  for level in (1, 10)))


def build():
    build_items()
    build_equipment()
    build_star_items()
