// Every notification name of the game, each written once. Screens, the HUD, the battle objects,
// the player model and the receive handlers post and observe through the engine's notification
// centre with these constants only, so a name cannot drift between its poster and its observers.
// Five notifications carry an object (skill id, ultimate index, food index, mission id, shop item
// id): a pointer to a 32-bit int that the observer reads during the call. Observers register in
// their object's constructor and remove themselves for the same name in its destructor.
#pragma once

#include <array>

// Battle flow and connection.
inline constexpr char NOTIFY_STOPUPDATE[] = "NOTIFY_STOPUPDATE";
inline constexpr char NOTIFY_STARTUPDATE[] = "NOTIFY_STARTUPDATE";
inline constexpr char NOTIFY_NETWORK_OK[] = "NOTIFY_NETWORK_OK";
inline constexpr char NOTIFY_NETWORK_FAIL[] = "NOTIFY_NETWORK_FAIL";
inline constexpr char NOT_PAUSE_GAME[] = "Not_Pause_Game";
inline constexpr char NOT_RESUME_GAME[] = "Not_Resume_Game";
inline constexpr char NOTIFY_CONTINUEGAME[] = "NOTIFY_CONTINUEGAME";
inline constexpr char NOTIFY_SKILLLOGIC[] = "NOTIFY_SKILLLOGIC";                // int: skill id
inline constexpr char NOTIFY_AOYILOGIC[] = "NOTIFY_AOYILOGIC";                  // int: ultimate index
inline constexpr char NOTIFY_HUIFULOGIC[] = "NOTIFY_HUIFULOGIC";                // int: food index
inline constexpr char NOTIFY_HEROFUHUO[] = "NOTIFY_HEROFUHUO";
inline constexpr char NOTIFY_HERODEADRETURN[] = "NOTIFY_HERODEADRETURN";
inline constexpr char NOTIFY_HEROPROPERTYREFRESH[] = "NOTIFY_HEROPROPERTYREFRESH";
inline constexpr char NOTIFY_HEROUPLEVEL_EFFECT[] = "NOTIFY_HEROUPLEVEL_EFFECT";
inline constexpr char NOTIFY_SHOWUPLEVELTIPSFORM[] = "NOTIFY_SHOWUPLEVELTIPSFORM";
inline constexpr char NOTIFY_QIANGDILAIXI[] = "NOTIFY_QIANGDILAIXI";
inline constexpr char NOTIFY_EDILAIXI[] = "NOTIFY_EDILAIXI";
inline constexpr char NOTIFY_SHOWMISSIONFINISHFORM[] = "NOTIFY_SHOWMISSIONFINISHFORM";  // int: mission id
inline constexpr char NOTIFY_SHOWZHEZHAOLAYOUT[] = "NOTIFY_SHOWZHEZHAOLAYOUT";
inline constexpr char NOTIFY_HIDEZHEZHAOLAYOUT[] = "NOTIFY_HIDEZHEZHAOLAYOUT";
inline constexpr char NOTIFY_REFRESHTOTALNUQIVALUE[] = "NOTIFY_REFRESHTOTALNUQIVALUE";
inline constexpr char NOTIFY_CHANGEHEADICON[] = "NOTIFY_CHANGEHEADICON";
inline constexpr char NOTIFY_CHANGETANHAO[] = "NOTIFY_CHANGETANHAO";

// Town hub and rest stop.
inline constexpr char NOTIFY_REFRESHTISHENGTIPS[] = "NOTIFY_REFRESHTISHENGTIPS";
inline constexpr char NOTIFY_TURNTORIGHTPAGE[] = "NOTIFY_TURNTORIGHTPAGE";
inline constexpr char NOTIFY_TURNTOLEFTPAGE[] = "NOTIFY_TURNTOLEFTPAGE";
inline constexpr char NOTIFY_PLAYWALKACTION[] = "NOTIFY_PLAYWALKACTION";
inline constexpr char NOTIFY_PLAYJUMPACTION[] = "NOTIFY_PLAYJUMPACTION";
inline constexpr char NOTIFY_SETCLICKNODEHIDE[] = "NOTIFY_SETCLICKNODEHIDE";
inline constexpr char NOTIFY_CHECKHEROBLOODSTATUS[] = "NOTIFY_CHECKHEROBLOODSTATUS";
inline constexpr char NOTIFY_UPDATEBOXSTATUS[] = "NOTIFY_UPDATEBOXSTATUS";

// Items, shops and currencies.
inline constexpr char NOTIFY_REFRESH_BAGFORM[] = "NOTIFY_REFRESH_BAGFORM";
inline constexpr char NOTIFY_REFRESH_CHONGZHUFORM[] = "NOTIFY_REFRESH_CHONGZHUFORM";
inline constexpr char NOTIFY_REFRESH_XINGZHOUFORM[] = "NOTIFY_REFRESH_XINGZHOUFORM";
inline constexpr char NOTIFY_REFRESH_XINGZHOUHECHENGFORM[] = "NOTIFY_REFRESH_XINGZHOUHECHENGFORM";
inline constexpr char NOTIFY_SHOWSUCCESSBG[] = "NOTIFY_SHOWSUCCESSBG";
inline constexpr char NOTIFY_REFRESHGOLDCOUNT[] = "NOTIFY_REFRESHGOLDCOUNT";
inline constexpr char NOTIFY_RMBBUY_OK[] = "NOTIFY_RMBBUY_OK";  // int: shop item id

// The whole catalogue, for checks over every name.
inline constexpr std::array<const char*, 38> kAllNotificationNames = {
    NOTIFY_STOPUPDATE, NOTIFY_STARTUPDATE, NOTIFY_NETWORK_OK, NOTIFY_NETWORK_FAIL,
    NOT_PAUSE_GAME, NOT_RESUME_GAME, NOTIFY_CONTINUEGAME, NOTIFY_SKILLLOGIC, NOTIFY_AOYILOGIC,
    NOTIFY_HUIFULOGIC, NOTIFY_HEROFUHUO, NOTIFY_HERODEADRETURN, NOTIFY_HEROPROPERTYREFRESH,
    NOTIFY_HEROUPLEVEL_EFFECT, NOTIFY_SHOWUPLEVELTIPSFORM, NOTIFY_QIANGDILAIXI, NOTIFY_EDILAIXI,
    NOTIFY_SHOWMISSIONFINISHFORM, NOTIFY_SHOWZHEZHAOLAYOUT, NOTIFY_HIDEZHEZHAOLAYOUT,
    NOTIFY_REFRESHTOTALNUQIVALUE, NOTIFY_CHANGEHEADICON, NOTIFY_CHANGETANHAO,
    NOTIFY_REFRESHTISHENGTIPS, NOTIFY_TURNTORIGHTPAGE, NOTIFY_TURNTOLEFTPAGE,
    NOTIFY_PLAYWALKACTION, NOTIFY_PLAYJUMPACTION, NOTIFY_SETCLICKNODEHIDE,
    NOTIFY_CHECKHEROBLOODSTATUS, NOTIFY_UPDATEBOXSTATUS, NOTIFY_REFRESH_BAGFORM,
    NOTIFY_REFRESH_CHONGZHUFORM, NOTIFY_REFRESH_XINGZHOUFORM, NOTIFY_REFRESH_XINGZHOUHECHENGFORM,
    NOTIFY_SHOWSUCCESSBG, NOTIFY_REFRESHGOLDCOUNT, NOTIFY_RMBBUY_OK,
};
