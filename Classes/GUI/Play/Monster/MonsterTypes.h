// The names of a monster's states, kinds and the status words shown over a battle body. They are
// plain ints on purpose: tables, skeleton tracks and the hero's hit code use the same numbers.
#pragma once

// What a monster is doing; the number is also its skeleton track.
enum EMonsterState {
    kMonsterStateNone = -1,  // only recorded
    kMonsterIdle = 0,
    kMonsterWalk = 1,
    kMonsterAttack = 2,
    kMonsterHit = 3,
    kMonsterKnockBack = 4,
    kMonsterKnockDown = 5,
    kMonsterDie = 6,
    kMonsterStunned = 7,
    kMonsterSkill1 = 8,
    kMonsterSkill2 = 9,
    kMonsterSkill3 = 10,
    kMonsterLaunched = 11,
    kMonsterFlee = 12,
    kMonsterStateRecord = 13,  // only recorded
};

// "MonsterType" of a monster row.
enum EMonsterType {
    kMonsterNormal = 0,
    kMonsterElite = 1,
    kMonsterBoss = 2,
};

// Rows of TblBattleStatus: the image word shown over the hero or a monster.
enum EBattleStatus {
    kStatusAttackSpeedChanged = 0,
    kStatusHeal = 4,
    kStatusStunned = 5,
    kStatusKnockedBack = 6,
    kStatusHealOverTime = 7,
    kStatusDodge = 8,
    kStatusImmuneFirst = 9,     // + damage type
    kStatusResistedFirst = 13,  // + damage type 1-4
    kStatusHitFirst = 18,       // + damage type
    kStatusCritical = 23,
};
