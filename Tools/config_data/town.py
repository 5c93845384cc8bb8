"""Town NPCs, upgrade hints, rest stops and their encounters, mini-games, the pet, shops, servers."""
from common import keyed, array, braces, commas, lines

# The town's NPCs by tag (the key of what a tap opens): name, standing and appearance animations
# (-1: the standing one), the upgrade hint shown over it (-1 none).
TOWN_NPCS = {
    0: ("Village chief", 1007, -1, 0), 1: ("Mission board", 1006, -1, 7), 2: ("Cook", 1001, 1013, 3),
    3: ("Restaurant owner", 1000, 1012, 4), 4: ("Blacksmith", 1002, 1014, -1), 5: ("Pawnbroker", 1003, 1015, -1),
    6: ("Merchant", 1009, -1, 5), 7: ("Altar keeper", 1005, -1, 2), 8: ("Trial master", 1004, -1, 8),
    9: ("Star gate keeper", 1008, -1, -1), 10: ("Challenge master", 1006, -1, 6), 11: ("Pet", 1010, 1011, 1),
}
# The seven groups of the town's carousel, each up to three NPC tags.
TOWN_GROUPS = [[0, 1], [2, 3], [4, 5], [6, 8], [7], [10, 9], [11]]
TOWN_PLACES = ["[60,120]", "[220,120]", "[380,120]"]

# Rest-stop encounters (`ERestItemType` ids): id -> (name, animation, dialog, icon or "NA", name picture).
# 1-3 reward items lying on the road, 5-8 the random events (fruit, flower, bees, lute girl), 9-10
# the hidden events, 13 the scout, 14 the return-and-heal boatman, 16-22 the NPCs of the pool and the
# lantern riddles (20).
REST_ITEMS = {
    1: ("Coin pouch", 1008, 1, "res/rest/rest_item_1.png", "NA"),
    2: ("Herb bundle", 1008, 1, "res/rest/rest_item_2.png", "NA"),
    3: ("Old sword", 1008, 1, "res/rest/rest_item_3.png", "NA"),
    5: ("Fruit tree", 1008, 2, "NA", "NA"),
    6: ("Strange flower", 1008, 3, "NA", "NA"),
    7: ("Bees", 1008, 4, "NA", "NA"),
    8: ("Lute girl", 1006, 5, "NA", "res/rest/name_8.png"),
    9: ("Wanderer", 1009, 6, "NA", "res/rest/name_9.png"),
    10: ("Hermit", 1007, 7, "NA", "res/rest/name_10.png"),
    13: ("Scout", 1003, 8, "NA", "res/rest/name_13.png"),
    14: ("Boatman", 1000, 8, "NA", "res/rest/name_14.png"),
    16: ("Blacksmith", 1002, 8, "NA", "res/rest/name_16.png"),
    17: ("Black-market dealer", 1003, 8, "NA", "res/rest/name_17.png"),
    18: ("Merchant", 1003, 8, "NA", "res/rest/name_18.png"),
    19: ("Altar keeper", 1005, 8, "NA", "res/rest/name_19.png"),
    20: ("Lantern riddles", 1006, 8, "NA", "res/rest/name_20.png"),
    21: ("Mysterious man", 1004, 8, "NA", "res/rest/name_21.png"),
    22: ("Soul-stone seller", 1007, 8, "NA", "res/rest/name_22.png"),
}
DIALOGS = {
    1: ("Something glints by the road.", ["Take it", "Leave"]),
    2: ("Ripe fruit hangs from the tree.", ["Eat", "Leave"]),
    3: ("A strange flower blooms here.", ["Smell it", "Leave"]),
    4: ("Bees swarm around a hive full of honey.", ["Take the honey", "Leave"]),
    5: ("A girl plays the lute by the road.", ["Listen", "Leave"]),
    6: ("A traveller offers his wares.", ["Buy", "Leave"]),
    7: ("A hermit meditates under a tree.", ["Greet", "Leave"]),
    8: ("Welcome, traveller.", ["Talk", "Leave"]),
}
# Rest levels: 0 the tutorial's first stop, 1-6 the stops after the chapters' parts.
REST_LEVELS = range(0, 7)
RIDDLES = [
    ("What has keys but opens no lock?", "A piano", "A map", "A cloud", "A river"),
    ("What runs but never walks?", "Water", "A cat", "A stone", "A tree"),
    ("The more you take, the more you leave behind. What are they?", "Footsteps", "Coins", "Leaves", "Books"),
    ("What has one eye but cannot see?", "A needle", "A fish", "A bird", "A fox"),
    ("What goes up but never comes down?", "Your age", "A kite", "Smoke", "A ball"),
    ("What can you catch but not throw?", "A cold", "A fish", "A ball", "A coin"),
    ("What has a neck but no head?", "A bottle", "A snake", "A horse", "A lamp"),
]


def build_town():
    def hints(group):
        return [TOWN_NPCS[tag][3] for tag in TOWN_GROUPS[group % len(TOWN_GROUPS)] if TOWN_NPCS[tag][3] != -1]

    rows = []
    for group, tags in enumerate(TOWN_GROUPS):
        npcs = [TOWN_NPCS[tag] for tag in tags]
        rows.append((group, {
            "NPCID": commas(tags), "NPCAniID": commas(n[1] for n in npcs),
            "NPCShowAniID": commas(n[2] for n in npcs), "NPCAniScale": commas(1.0 for _ in npcs),
            "NPCName": "|".join(n[0] for n in npcs), "NPCImg": "res/select/town_group_%d.png" % group,
            "NPCPos": "|".join(TOWN_PLACES[:len(tags)]), "NPCSize": "|".join("{140,220}" for _ in tags),
            "NPCNameImg": lines("res/select/npc_name_%d.png" % tag for tag in tags),
            "NPCNamePos": lines("[0,236]" for _ in tags),
            "currTipsId": commas(n[3] for n in npcs),
            "leftTipsId": commas(hints(group - 1)), "rightTipsId": commas(hints(group + 1))}))
    keyed("TblNPC", rows)
    keyed("TblTishengTip", ((t, {"IconImg": "res/tisheng/tip_%d.png" % t, "currPosition": "[70,250]"})
                            for t in range(10)))


def build_rest():
    keyed("TblRestItem", ((i, {"Name": name, "NPCNameImg": name_img, "NPCNamePos": "[0,260]", "NPCScale": "1.0",
                               "AnthorPos": "0.5,0", "AniID": ani, "DialogID": str(dialog), "IconImg": icon})
                          for i, (name, ani, dialog, icon, name_img) in REST_ITEMS.items()))
    keyed("TblRestDialog", ((d, {"Content": text, "BgHeight": 260, "ButtonCount": len(buttons),
                                 "ButtonDesc": "|".join(buttons), "ButtonPos": "[200,60]|[440,60]"})
                            for d, (text, buttons) in DIALOGS.items()))
    rows = []
    for rest in REST_LEVELS:
        step = max(1, rest)
        rows.append((rest, {
            "NPCID": commas([13, 14, 20]), "NPCRandomID": braces([16, 17, 18, 19, 21, 22]), "NPCCount": 3,
            "RewardID": commas([1, 2, 3]),
            "RewardInfo": "{2,0,%d}|{1,5,2}|{1,6,1}" % (100 * step),
            "RandomEventID": commas([5, 6, 7, 8]),
            "RandomEventInfo": "1,%d,3|6,%d,2|2,-%d,2|0,%d,2" % (50 * step, 5 * step, 3 * step, 10 * step),
            # reward items, random events, (unread), hidden event
            "RandomRate": commas([100, 100, 0, 50]), "HideEventID": commas([9, 10]),
            "HideEventInfo": "{3,0,%d}|{2,0,%d}" % (5 * step, 100 * step),
            "ChihouItem": commas([6, 7, 8]), "ChihouInfo": "{1,6,1}|{1,7,1}|{1,8,1}",
            "DealerItemIdPool": commas([1, 2, 5, 9, 10]), "RewardCount": commas([1, 3]), "RandomEventCount": 2}))
    keyed("TblGameRest", rows)


def build_minigames():
    array("TblCaidengmi", ({"Content": q, "Correctkey": a, "Key1": b, "Key2": c, "Key3": d}
                           for q, a, b, c, d in RIDDLES))
    keyed("TblMiniGame", ((rest, {"jiushenShop": "{1,6,2}|{1,7,2}|{1,8,1}", "jiushenDaibiCount": 2,
                                  "jiushenWanCount": 5, "LaojinyuReward": lines(
                                      ["{2,100,200}|{1,6,1}", "{1,7,1}|{1,8,1}", "{2,150,300}", "{1,5,1}",
                                       "{3,5,10}", "{1,10,1}"]),
                                  "LaojinyuCost": 3, "CaidengmiValue": braces([1, 2, 3, 5, 8, 12]),
                                  "miaomiaoCost": 2})
                           for rest in range(-1, 7) if rest != 0))
    keyed("TblLiaoLiKeRen", ((wave, {"starttime": 5 * wave, "endtime": 5 * wave + 12}) for wave in range(0, 6)))
    keyed("TblLiaolidianhuode", ((tier, {"showItem": "1,6,%d|2,0,%d" % (tier + 1, 100 * (tier + 1)),
                                         "getItem1": "NA" if tier == 0 else "1,6,%d" % tier,
                                         "getItem2": "2,0,%d" % (100 * (tier + 1))})
                                 for tier in range(5)))


# Pet outputs by kind (0 money tree, 1 rice garden, 2 river): one line per reward band, each line
# "|"-separated alternatives of a reward "type,id,count" (1 item id and count, 2 gold and 3 gouyu with the
# amount second). The money tree has three bands (20 %, 30 %, 50 %), the other places one.
PET_OUTPUTS = {
    0: [["3,10,0", "3,20,0"], ["2,800,0", "2,1000,0"], ["2,300,0", "2,400,0", "2,500,0"]],
    1: [["1,6,10", "1,8,5", "1,16,10"]],
    2: [["1,7,10", "1,7,15", "1,16,5"]],
}
PET_MOODS = 5          # mood rows 0 (content) to 4 (starving)
PET_EVENTS = ["sit", "wag", "jump", "roll", "beg", "bark", "sniff", "scratch", "yawn", "stretch", "dig",
              "watch", "sleep", "whine", "lie", "sulk", "stare", "turn"]
# Chats: (hero line, dog line, answers, dog replies with the happiness gain, gains).
PET_CHAT_TOPICS = ["the weather", "the river", "the fish", "the garden", "the money tree", "the peaches",
                   "the market", "the elder", "the blacksmith", "the cook", "the road", "the rain", "the moon",
                   "the stars", "the mountains", "a dream", "a game", "a song", "a bone", "a ball", "a nap",
                   "the shrine"]
# Interactions: (what happens, answers, rewards "type,id,count" per answer).
PET_INTERACTIONS = [
    ("The dog digs by the fence.", "Help it dig|Let it be", "2,500,0", "1,16,3"),
    ("The dog brings you a stick.", "Throw it|Keep it", "1,6,5", "2,300,0"),
    ("The dog sniffs at the river.", "Fish together|Walk on", "1,7,5", "2,200,0"),
    ("The dog looks at the money tree.", "Shake the tree|Rest under it", "2,800,0", "3,10,0"),
    ("The dog found a lost purse.", "Return it|Look inside", "3,20,0", "2,600,0"),
    ("The dog watches the peaches.", "Pick some|Leave them", "1,16,5", "1,8,3"),
]


def pet_event_weights(mood):
    """Weights of the 18 events of a mood row, 100 in all: 2 each plus 64 on the mood's six events."""
    group = min(2, mood * 2 // 3)
    weights = [2] * len(PET_EVENTS)
    for k, extra in enumerate([11, 11, 11, 11, 10, 10]):
        weights[group * 6 + k] += extra
    return weights


def build_pet():
    keyed("TblPetSystemOutTable", ((kind, {"output": lines("|".join(line) for line in bands)})
                                   for kind, bands in PET_OUTPUTS.items()))
    # Each event: event index, weight, mood, interaction row.
    keyed("TblPetChatRandomDataTable", (
        (mood, {"random": "|".join(commas([e, w, mood, (e + mood) % len(PET_INTERACTIONS)])
                                   for e, w in enumerate(pet_event_weights(mood)))})
        for mood in range(PET_MOODS)))
    chats = []
    for n, topic in enumerate(PET_CHAT_TOPICS):
        gain = 5 + 5 * (n % 3)
        chats.append((n, {"content": "#".join(["role:Shall we talk about %s?" % topic,
                                               "shiba:Woof! I like %s." % topic,
                                               "role:What do you like best about it?"]),
                          "button": "Tell me more|Pat its head",
                          "result": "shiba:The dog wags its tail. Happiness +%d|shiba:The dog leans on you. Happiness +%d",
                          "get": "|".join(str(g) for g in (gain, gain + 5))}))
    keyed("TblPetChatSystemTable", chats)
    keyed("TblPetInteractionSystemTable", (
        (n, {"content": "#".join(["shiba:" + what, "role:What are you up to?", "shiba:Woof woof!"]),
             "button": buttons, "result": "shiba:The dog is pleased (%d).|role:Good dog (%d).",
             "get": "|".join([first, second])})
        for n, (what, buttons, first, second) in enumerate(PET_INTERACTIONS)))
    keyed("TblPetShiBaAniTable", ((n, {"jsonname": "res/spine/shiba/shiba.json",
                                       "atlasname": "res/spine/shiba/shiba.atlas", "aniname": name})
                                  for n, name in enumerate(PET_EVENTS)))


def build_shops():
    shop = []
    for sid, (kind, name, items, price) in enumerate([
            (0, "60 gouyu", 60, 6), (0, "300 gouyu", 320, 30), (0, "680 gouyu", 750, 68),
            (1, "2000 gold", 2000, 20), (1, "10000 gold", 11000, 100), (2, "10 tokens", 10, 30),
            (2, "50 tokens", 55, 140)], start=1):
        shop.append((sid, {"ID": sid, "Type": kind, "Name": name, "ItemTip": "Get %s." % name,
                           "ItemIcon": "res/uishop/shop_%d.png" % sid, "goldIcon": "res/uishop/price_%d.png" % kind,
                           "ItemSum": items, "NeedSum": price, "AndroidStr": "qel.shop.%d" % sid}))
    keyed("TblShop", shop)
    array("TblJiaoyisuo", [
        {"ShowSum": 4, "Type": 1, "ItemPool": commas([1, 2, 3, 5, 9]), "GoldPrice": commas([80, 150, 80, 200, 200]),
         "GouyuPrice": commas([2, 4, 2, 5, 5]), "ItemSumRandom": 5},
        {"ShowSum": 2, "Type": 0, "ItemPool": commas([1002, 1102, 1202, 1402]),
         "GoldPrice": commas([800, 900, 1000, 900]), "GouyuPrice": commas([20, 20, 25, 20]), "ItemSumRandom": 1},
        {"ShowSum": 2, "Type": 4, "ItemPool": commas([102, 112, 122]), "GoldPrice": commas([600, 600, 600]),
         "GouyuPrice": commas([15, 15, 15]), "ItemSumRandom": 1},
    ])
    array("TblZBGShop", [
        {"Type": 0, "ItemID": 1014, "ItemSum": 1, "NeedSum": 5}, {"Type": 0, "ItemID": 1215, "ItemSum": 1, "NeedSum": 8},
        {"Type": 1, "ItemID": 14, "ItemSum": 1, "NeedSum": 3}, {"Type": 1, "ItemID": 10, "ItemSum": 5, "NeedSum": 2},
        {"Type": 4, "ItemID": 115, "ItemSum": 1, "NeedSum": 6},
    ])
    keyed("TblServerTable", [(0, {"SERVER_LOGIN": "http://127.0.0.1:18080/", "SERVER_PAY": "http://127.0.0.1:18080/pay/"})])


def build():
    build_town()
    build_rest()
    build_minigames()
    build_pet()
    build_shops()
