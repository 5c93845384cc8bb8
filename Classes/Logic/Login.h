// The account of the platform login and the notices of the login web service.
#pragma once

#include <string>

#include "Logic/PlayerModule.h"

class Login : public PlayerModule {
public:
    using PlayerModule::PlayerModule;
    std::string userId;
    std::string noticeGame;
    std::string noticeUpdate;
    std::string noticeActivity;
};
