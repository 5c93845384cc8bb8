// The mails by id in ascending order.
#pragma once

#include <map>

#include "Logic/PlayerModule.h"
#include "Net/NetRecords.h"

class Mail : public PlayerModule {
public:
    using PlayerModule::PlayerModule;
    // Stores the mail unless its id is already stored (the stored record stays).
    void addMail(int id, const obj_mail_data& mail) { mails.emplace(id, mail); }
    std::map<int, obj_mail_data> mails;
    bool listLoaded = false;
    bool openWhenLoaded = false;
};
