"""The hero: base stats, levels, attribute points, services priced by use, head icons, names."""
from common import keyed, array, single, braces, commas

HERO_ANI_IDS = list(range(1, 9))     # idle, run, attack, hit, knock-back, knocked down, die, stunned
STARTER_EQUIP = [1001, 1101, 1201]   # the equipment a new hero wears (mask, armour, weapon)


# The lobby's walkers: more rows than the most walkers a street holds (34), each a different mix of
# mask, weapon and body (mask 1001-1015, weapon 1201-1215, body 1301-1315), some without a mask or
# a weapon (-1), so the street shows every piece and the defaults.
ROLE_POOL_ROWS = 40
ROLE_MASKS = [1001, 1002, 1003, 1004, 1005, 1011, 1012, 1013, 1014, 1015]
ROLE_WEAPONS = [1201, 1202, 1203, 1204, 1205, 1211, 1212, 1213, 1214, 1215]
ROLE_BODIES = [(1301, "chushiwumianju"), (1302, "lanyi"), (1303, "heiyi"), (1304, "hongyi"), (1305, "jinyi"),
               (1311, "chushiwumianju"), (1312, "lanyi"), (1313, "heiyi"), (1314, "hongyi"), (1315, "jinyi")]


def role_pool():
    rows = []
    for i in range(ROLE_POOL_ROWS):
        mask = -1 if i % 7 == 6 else ROLE_MASKS[i % 10]
        weapon = -1 if i % 9 == 8 else ROLE_WEAPONS[(i * 3) % 10]
        body, skin = ROLE_BODIES[(i * 7 + i // 10) % 10]
        rows.append({"EquipId": braces([mask, weapon, body]), "ShizhuangId": body, "SkinName": skin})
    return rows


def need_experience(level):
    return 40 * level + 6 * level * level


def build():
    single("WebHeroProperty", {
        "Blood": 600,
        "Attack": braces([40, 0, 0, 0, 0]),
        "Defence": braces([12, 2, 2, 2, 2]),
        "CritRate": 5,
        "CritAttack": 150,
        "DodgeRate": 3,
        "MoveSpeed": 240,
        "AttackTime": 0.8,
        "AttackSpeed": 100,
        "BaseNuqiValue": 20,
        "BodyRect": braces([80, 170]),
        "AttackRect": braces([150, 120]),
        "AniList": braces(HERO_ANI_IDS),
        "EquipList": braces(STARTER_EQUIP),
    })
    rows = []
    total = 0
    for level in range(1, 101):
        add = 0 if level == 1 else (3 if level < 50 else 4)
        total += add
        rows.append((level, {"NeedExperience": need_experience(level), "AddAttrPoints": add,
                             "TotalAttrPoints": total}))
    keyed("TblHeroLevel", rows)
    keyed("TblAttrPoints", ((n, {"NeedPoints": 1 + n // 20}) for n in range(0, 401)))
    # Attribute 0 strength, 1 vitality, 2 agility, 3 spirit: property index and amount per point.
    keyed("TblProperty", [
        (0, {"AddProperty": braces([1, 3])}),
        (1, {"AddProperty": braces([0, 25])}),
        (2, {"AddProperty": braces([2, 2])}),
        (3, {"AddProperty": braces([4, 0.5])}),
    ])
    keyed("TblCunzhang", [
        (0, {"GouyuSum": braces([10, 20, 40, 80, 120, 200]), "DaibiCount": 5}),
        (1, {"GouyuSum": braces([0, 50, 100, 150]), "DaibiCount": 10}),
        (2, {"GouyuSum": braces([20, 50, 100]), "DaibiCount": 0}),
    ])
    array("TblHeroIcon", [
        {"id": 0, "head": "res/head/head_0.png", "name": "Wanderer", "propertyInfo": "No bonus",
         "property": "NA", "upframe": "res/head/frame_0.png", "locktype": 1, "price": 0,
         "info": "The face you started with."},
        {"id": 1, "head": "res/head/head_1.png", "name": "Swordsman", "propertyInfo": "Attack +10",
         "property": commas([1, 10]), "upframe": "res/head/frame_1.png", "locktype": 1, "price": 2000,
         "info": "Bought with gold."},
        {"id": 2, "head": "res/head/head_2.png", "name": "Monk", "propertyInfo": "Blood +200",
         "property": commas([0, 200]), "upframe": "res/head/frame_2.png", "locktype": 2, "price": 100,
         "info": "Bought with gouyu."},
        {"id": 3, "head": "res/head/head_3.png", "name": "Fox mask", "propertyInfo": "Crit +2%",
         "property": commas([4, 2]), "upframe": "res/head/frame_3.png", "locktype": 2, "price": 300,
         "info": "A rare mask from the festival."},
    ])
    array("TblSpecialCharTable", ({"Char": c} for c in ["admin", "GM", "<", ">", "&", "%", "\\", "\""]))
    array("TblRolePool", role_pool())
