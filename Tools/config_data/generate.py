#!/usr/bin/env python3
"""Writes the sample design tables of Data/Config from the table modules next to this file.

Run: python3 Tools/config_data/generate.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import common  # noqa: E402
import battle  # noqa: E402
import chapters  # noqa: E402
import hero  # noqa: E402
import items  # noqa: E402
import texts  # noqa: E402
import town  # noqa: E402

MODULES = [texts, hero, items, battle, chapters, town]

# Every table the game reads, with its shape; tables not built by a module are written empty.
SHAPES = {
    "TabText": "named", "TblMessage": "named", "TblTips": "array", "TblWinHelp": "keyed",
    "TblUPLevelTips": "keyed", "TblNPCUnlock": "keyed", "TblNPCUnlockInfo": "keyed", "TabSound": "named",
    "TblAnimation": "keyed", "TblPreloadAni": "named", "WebHeroProperty": "single", "TblHeroLevel": "keyed",
    "TblAttrPoints": "keyed", "TblProperty": "keyed", "TblCunzhang": "keyed", "TblHeroIcon": "array",
    "TblSpecialCharTable": "array", "TblRolePool": "array", "TblEquip": "keyed", "TblItem": "keyed",
    "TblEquipValue": "keyed", "TblTaozhuang": "keyed", "TblTaozhuangValue": "keyed",
    "TblChongzhuTable": "array", "TblItemDiandang": "array", "TblItemDuihuan": "array",
    "TblXingzhouItem": "keyed", "TblXingzhouDiandang": "keyed", "TblSkill": "array", "TblShenqi": "array",
    "TblShenqiShangzhen": "array", "TblShenqiUpLevel": "keyed", "TblCook": "array", "TblMonsters": "keyed",
    "TblMonsters_JY": "keyed", "TblMonsters_ZY": "keyed", "TblMonsters_XZ": "keyed",
    "TblMonsters_WDSL": "keyed", "TblMonsterSkin": "keyed", "TblBossSkill": "keyed",
    "TblBattleStatus": "keyed", "TblChapter": "keyed", "TblGamePart": "keyed", "TblGameLevelTable": "array",
    "TblChapterJY": "keyed", "TblGameJYCopy": "keyed", "TblGameZYCopy": "keyed", "TblGameXZCopy": "keyed",
    "TblGameWDSLCopy": "keyed", "TblZYCopyType": "keyed", "TblGameXZAndWDScene": "keyed",
    "TblYXCopyType": "keyed", "TblGameStorySystem": "keyed", "TblGameStorySystemIcon": "keyed",
    "TblGameGuide": "keyed", "TblGameGuideItem": "keyed", "TblMissionItem": "array",
    "TblChengjiuTable": "array", "TblLaohunshi": "keyed", "TblNPC": "keyed", "TblTishengTip": "keyed",
    "TblRestItem": "keyed", "TblGameRest": "keyed", "TblRestDialog": "keyed", "TblCaidengmi": "array",
    "TblMiniGame": "keyed", "TblLiaoLiKeRen": "keyed", "TblLiaolidianhuode": "keyed",
    "TblPetSystemOutTable": "keyed", "TblPetChatRandomDataTable": "keyed", "TblPetChatSystemTable": "keyed",
    "TblPetInteractionSystemTable": "keyed", "TblPetShiBaAniTable": "keyed", "TblShop": "keyed",
    "TblJiaoyisuo": "array", "TblZBGShop": "array", "TblServerTable": "keyed", "TblFugui": "keyed",
}


def main():
    for module in MODULES:
        module.build()
    for name, shape in SHAPES.items():
        if name not in common.TABLES:
            common.TABLES[name] = [] if shape == "array" else {}
    unknown = set(common.TABLES) - set(SHAPES)
    if unknown:
        sys.exit("tables without a shape: %s" % sorted(unknown))
    common.write_all()
    print("wrote %d tables to %s" % (len(common.TABLES), os.path.normpath(common.OUT_DIR)))


if __name__ == "__main__":
    main()
