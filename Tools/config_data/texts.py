"""Texts, messages, tips, help, level-up tips and NPC unlocks."""
from common import keyed, named, array, braces, lines

# Interface texts of the text table. Formats carry exactly the arguments their screens pass.
# "item0".."item8" name the hero properties 0-8 in property texts (name, "+", value).
TEXTS = {
    "item0": "Blood ",
    "item1": "Attack ",
    "item2": "Defence ",
    "item3": "Dodge ",
    "item4": "Critical chance ",
    "item5": "Critical damage ",
    "item6": "Ice attack ",
    "item7": "Fire attack ",
    "item8": "Thunder attack ",
    "item9": "Confirm",
    "item10": "Improve",
    "item11": "Advance",
    "item12": "Upgrade skill",
    "item13": "Skill at top level",
    "item15": "Gold bonus",
    "item17": "Dice drinking",
    "item18": "Goldfish scooping",
    "item19": "In progress",
    "item20": "Claim",
    "item21": "Claimed",
    "item22": "This soul stone is at its maximum",
    "item23": "Worn",
    "item24": "Vitality",
    "item25": "Elemental attack",
    "item26": "Elemental defence",
    "item27": "(%d more battles)",
    "item28": "No soul-shop bonus is active",
    "item29": "Active soul-shop bonuses",
    "item30": "Needs hero level %d",
    "item31": "Advance",
    "item37": "Slingshot",
    "item38": "Tap to continue",
    "item39": "Not reached",
    "item40": "Done",
    "item41": " level",
    "item42": "Top rank reached",
    "item43": "Rage cost",
    "item44": "Battles left: ",
    "item45": " (%d levels)",
    "item46": "Price: ",
    "item47": "Name: ",
    "item48": "Level: ",
    "item53": "Rank %d reward",
    "item54": " level",
    "item55": "Reset the challenges of this level",
    "item56": "Plays left today: %d/%d",
    "item57": "No trial level cleared yet",
    "item58": "Extra rage: ",
    "item59": "Carried",
    "item60": "Not carried",
    "item61": " EXP",
    "item62": "Rage %d, damage +%s",
    "item63": "Rename (free)",
    "item64": "Rename (100 gouyu)",
    "item65": "Head icon",
    "item66": "This name is already taken: ",
    "item67": "That is already your name",
    "item68": "The name could not be changed",
    "item69": "There is no notice at the moment",
    "item70": "Unread",
    "item71": "Read",
    "item72": "Attachments waiting",
    "item73": " hero level required",
    "item74": "Expires ",
    "item75": "",
    "item76": "Title: ",
    "item77": "From: ",
    "item78": "Sent: ",
    "item79": "Expires: ",
    "item80": "Attachments: ",
    "item81": "no level required",
    "item82": "Delete",
    "item83": "This gift code could not be used",
    "item84": "This gift code does not exist",
    "item85": "This gift code has expired",
    "item86": "This gift code was already used",
    "item87": "The answer: ",
    "item88": "Gold bonus",
    "item89": "Auto-battle unlocks after the first chapter",
    "item90": "The name contains a character that is not allowed",
    "item91": "Best time: ",
}

# Message-box texts. Boxes shown with empty text arguments have no conversions of their own.
MESSAGES = {
    "Dialog1": "Your hero is badly hurt. Go on anyway?",
    "Dialog3": "You caught %d matching groups and win %d rewards!",
    "Dialog9": "Not enough gold. Visit the shop?",
    "Dialog10": "Not enough gouyu. Visit the shop?",
    "Dialog11": "Not enough tokens.",
    "Dialog12": "Give up this level and return to town?",
    "Dialog13": "A star item with this effect is already worn.",
    "Dialog14": "All star-item slots are taken.",
    "Dialog15": "At least one affix must stay unlocked.",
    "Dialog16": "Only equipment of the same level and quality can be recast together.",
    "Dialog17": "The recast slots are full.",
    "Dialog18": "You hit %d targets!",
    "Dialog19": "Score %d! Your reward for %d points:",
    "Dialog20": "Plays left today: %d",
    "Dialog22": "Could not reach the server. Try again?",
    "Dialog23": "The connection was lost. Reconnect?",
    "Dialog24": "Your account was signed in elsewhere. The game will close.",
    "Dialog25": "The server sent an answer that could not be read.",
    "Dialog26": "Continue %s - %s at level %s?",
    "Dialog27": "Leave the rest stop and return to town? The chapter run ends.",
    "Dialog28": "Clear a trial level first.",
    "Dialog29": "No trial battles left today.",
    "Dialog30": "Not enough tokens for this item.",
    "Dialog31": "Start the sweep?",
    "Dialog32": "Only star items of the same quality can be combined.",
    "Dialog33": "The compose slots are full.",
    "Dialog34": "This star item cannot be composed.",
    "Dialog35": "This star item is at its top level.",
    "Dialog36": "Give up this dungeon and return to town?",
    "Dialog37": "Open your stored chests first.",
    "Dialog38": "The bag is full.",
    "Dialog39": "The bag is full. Make some room first.",
    "Dialog40": "The costume bag is full.",
    "Dialog41": "The bag is full. Make some room before you start.",
    "Dialog42": "The star-item bag is full.",
    "Dialog43": "The star-item bag is full. Make some room first.",
    "Dialog44": "The star-item bag is full; the star item stays worn.",
    "Dialog46": "The server is under maintenance. Please come back later.",
    "Dialog47": "This account has been frozen.",
    "Dialog48": "Your rank has no reward yet.",
    "Dialog49": "Log out of the game?",
    "Dialog50": "Sign in first.",
    "Dialog51": "The server refused the request.",
    "Dialog52": "The bag is full. These rewards could not be kept: %s",
}

TIPS = [
    "Elite monsters come with a warning banner: save a skill for them.",
    "Rest stops between levels hold encounters worth a look.",
    "Strengthen your weapon at the blacksmith to hit harder.",
    "Food heals you in battle; the cook can teach you better dishes.",
    "Matching equipment sets grant extra bonuses.",
    "Rage fills as you fight; the ultimate spends it all.",
]

# Level-up tips: level -> (icon, kind, name) entries.
LEVEL_UNLOCKS = {
    3: [("res/icon/unlock_skill.png", "Skill", "Frost Slash")],
    5: [("res/icon/unlock_cook.png", "Town", "Cooking"), ("res/icon/unlock_skill.png", "Skill", "Dash")],
    8: [("res/icon/unlock_equip.png", "Town", "Blacksmith")],
    10: [("res/icon/unlock_skill.png", "Skill", "Guard"), ("res/icon/unlock_pet.png", "Town", "Pet"),
         ("res/icon/unlock_dungeon.png", "Dungeon", "Elite dungeon")],
    15: [("res/icon/unlock_skill.png", "Skill", "Flame Burst")],
    20: [("res/icon/unlock_dungeon.png", "Dungeon", "Challenge dungeon")],
    30: [("res/icon/unlock_dungeon.png", "Dungeon", "Martial trial")],
}

# NPC unlock gates: index -> (chapter, level, lock tip).
NPC_UNLOCKS = {
    0: (1, 2, "The healer opens after level 1-2."),
    1: (1, 3, "The cook opens after level 1-3."),
    2: (1, 1, "Returning to town opens after level 1-1."),
    3: (1, 4, "Enhancement opens after level 1-4."),
    4: (2, 2, "Costumes open after level 2-2."),
    5: (1, 3, "Lantern riddles open after level 1-3."),
    6: (1, 5, "The mysterious man appears after level 1-5."),
    7: (1, 2, "The soul shop opens after level 1-2."),
    8: (2, 1, "The pet joins you after level 2-1."),
    9: (1, 6, "The exchange opens after level 1-6."),
    10: (1, 4, "Breakdown opens after level 1-4."),
    11: (2, 3, "The restaurant opens after level 2-3."),
    12: (2, 4, "The challenge dungeon opens after level 2-4."),
    13: (2, 2, "Affix re-roll opens after level 2-2."),
    14: (2, 3, "Recasting opens after level 2-3."),
    15: (1, 6, "The pawnshop opens after level 1-6."),
    16: (1, 5, "The dealer opens after level 1-5."),
    17: (2, 1, "Rankings open after level 2-1."),
    18: (1, 6, "The altar opens after level 1-6."),
    19: (1, 1, "Opens after level 1-1."),
    20: (1, 4, "The blacksmith opens after level 1-4."),
    21: (2, 5, "Star items open after level 2-5."),
    22: (1, 8, "The elite dungeon opens after chapter 1."),
    23: (2, 5, "Star-item enhancement opens after level 2-5."),
    24: (2, 6, "Star-item compose opens after level 2-6."),
}

# NPCs a first clear announces: id -> (icon, kind, name).
NPC_UNLOCK_INFO = {
    1: ("res/icon/npc_healer.png", "Town", "Healer"),
    2: ("res/icon/npc_cook.png", "Town", "Cook"),
    3: ("res/icon/npc_blacksmith.png", "Town", "Blacksmith"),
    4: ("res/icon/npc_soulshop.png", "Town", "Soul shop"),
    5: ("res/icon/npc_mystery.png", "Rest stop", "Mysterious man"),
    6: ("res/icon/npc_exchange.png", "Town", "Exchange"),
    7: ("res/icon/npc_altar.png", "Town", "Altar"),
    8: ("res/icon/npc_pet.png", "Town", "Pet"),
    9: ("res/icon/npc_dungeon.png", "Dungeon", "Elite dungeon"),
}

WINDOW_COUNT = 83


def build():
    named("TabText", ((k, {"TextCN": v}) for k, v in TEXTS.items()))
    named("TblMessage", ((k, {"Content_CN": v}) for k, v in MESSAGES.items()))
    array("TblTips", ({"TipsContent": t} for t in TIPS))
    keyed("TblWinHelp", ((w, {"BgHeight": 520, "SmallBgHeight": 420, "TextHeight": 380,
                              "Content": "How this screen works: tap an entry to see its details; "
                                         "the buttons below act on the selected entry."})
                         for w in range(WINDOW_COUNT)))
    rows = []
    for level in range(1, 101):
        entries = LEVEL_UNLOCKS.get(level, [])
        rows.append((level, {
            "UnlockCount": len(entries),
            "IconFile": lines(e[0] for e in entries) if entries else "NA",
            "TypeDesc": lines(e[1] for e in entries) if entries else "NA",
            "NameDesc": lines(e[2] for e in entries) if entries else "NA",
        }))
    keyed("TblUPLevelTips", rows)
    keyed("TblNPCUnlock", ((i, {"UnlockLevel": braces([c, l]), "LockTip": tip})
                           for i, (c, l, tip) in NPC_UNLOCKS.items()))
    keyed("TblNPCUnlockInfo", ((i, {"IconFile": icon, "TypeDesc": kind, "NameDesc": name})
                               for i, (icon, kind, name) in NPC_UNLOCK_INFO.items()))
