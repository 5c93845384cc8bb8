// The settings screen on a running test scene with a logged-in player model: the web login's
// user id and channel, a hero level and chapter progress, the platform SDK's version, a
// user-default file of this process's own, every message the model sends to the game server read
// back from its wire form, and the player model's bag-full message shown as the game shows it.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Android/JavaClasses.h"
#include "Android/Jni.h"
#include "Engine/UIHelper.h"
#include "Engine/UIImageView.h"
#include "Engine/UIScrollView.h"
#include "Engine/UIText.h"
#include "Engine/UITextField.h"
#include "Engine/UIWidget.h"
#include "GUI/GameText.h"
#include "GUI/MessageBox.h"
#include "GUI/Start/SettingForm.h"
#include "GuiFixture.h"
#include "Logic/Bag.h"
#include "Logic/Battle.h"
#include "Logic/EntityMgr.h"
#include "Logic/LogicPorts.h"
#include "Logic/Login.h"
#include "Logic/Player.h"
#include "Net/ByteArray.h"
#include "Net/HttpProxy.h"
#include "Net/MessageCatalogue.h"
#include "Net/Messages.h"
#include "SDK/SDKMgr.h"
#include "GameSingletons.h"

// SetUp chooses the store file, runs the base set-up, then adds the SDK script, the player and the
// ports that join the player model to the outside. Tests open the screen with openScreen(), work
// it through the helpers below and look in sent for what the model sent.
class SettingFormTest : public GuiTest {
protected:
    static constexpr const char* kVersion = "2.3.4";
    // This and kChannel repeat values written out in the login reply in SetUp, so they must be
    // changed together.
    static constexpr const char* kUserId = "10001";
    static constexpr const char* kChannel = "qel";
    static constexpr int kHeroLevel = 7;

    void SetUp() override {
        // The process id keeps test processes that run side by side from sharing one file.
        store_ = ::testing::TempDir() + "qel_setting_userdefault_" + std::to_string(::getpid()) + ".json";
        std::remove(store_.c_str());
        engine::UserDefault::getInstance()->reset();
        // Must happen before GuiTest::SetUp, whose useOwnStore() keeps a path that differs from
        // the default and otherwise switches to its own folder.
        engine::UserDefault::getInstance()->setFilePath(store_);
        GuiTest::SetUp();
        script_->version = kVersion;
        jni::installSdkApi(script_);
        jni::installTalkingData();

        Player* const p = EntityMgr::instance()->createPlayer();
        p->level = kHeroLevel;
        rapidjson::Document login;
        login.Parse(R"({"ackMsgFlag":0,"version":0,"userId":"10001","channelname":"qel","token":"t"})");
        // Hands the reply to the model's own callback, so the user id and channel get in the way
        // they would after a real web login.
        p->getLogin()->loginServerCallback(true, login, nullptr);

        logic::netPort().send = [this](INetPacket& message, bool) {
            ByteArray out;
            message.build(out);
            ByteArray in(out.base(), static_cast<int>(out.wr_ptr() - out.base()), ByteArray::ReadOnly{});
            // A new object is filled from the written bytes alone, so a field that build() leaves
            // out shows up as missing in the test.
            std::unique_ptr<INetPacket> copy = net::createMessage(message.key());
            // The qualified call runs the base class's decode and not the override. The virtual
            // call after it goes on from where the base part ended in the same ByteArray, so the
            // two cannot be swapped.
            copy->INetPacket::decode(in);
            copy->decode(in);
            sent.push_back(std::move(copy));
        };
        logic::screenPort().showMessageBox = [](const char* id) { showMessageBoxID(id); };
        logic::screenPort().showMessageBoxWith = [](const char* id, const std::string& arg) {
            showMessageBoxID(id, arg, AlertHandler(), MT_YES);
        };
    }

    void TearDown() override {
        SettingForm::setItemDetailsOpener(nullptr);
        GuiTest::TearDown();
        // The send port holds a lambda that captures this fixture, so it has to be dropped before
        // the fixture is destroyed.
        logic::resetPorts();
        jni::JavaSide::getInstance().reset();
        // The base TearDown leaves a store alone when a derived fixture chose its file, so the
        // reset is done here, before the file is deleted.
        engine::UserDefault::getInstance()->reset();
        std::remove(store_.c_str());
    }

    static Player* player() { return EntityMgr::instance()->getPlayer(); }
    static Bag* bag() { return player()->getBag(); }

    // Opens the screen and lets its pop-in end.
    SettingForm* openScreen() {
        SettingForm* const form = UIFactory::instance()->showSettingForm();
        // 30 frames of 1/60 s make half a second.
        step(30);
        return form;
    }

    static engine::ui::Widget* widget(engine::Node* root, const char* name) {
        return engine::ui::seekWidgetByName(root, name);
    }
    static engine::ui::Widget* widget(SettingForm* form, const char* name) { return widget(form->getRootNode(), name); }
    static engine::ui::Widget* giftPanel(SettingForm* form) { return widget(form, "Image_gift_bg"); }
    static engine::ui::Widget* successPanel(SettingForm* form) { return widget(form, "Image_success_bg"); }
    // The search starts at the gift panel, so a Button_ok elsewhere on the screen cannot be picked
    // up by mistake.
    static engine::ui::Widget* submit(SettingForm* form) { return widget(giftPanel(form), "Button_ok"); }
    static engine::ui::TextField* codeField(SettingForm* form) {
        return dynamic_cast<engine::ui::TextField*>(widget(form, "TextField_command"));
    }
    static engine::ui::Text* errorTip(SettingForm* form) {
        return dynamic_cast<engine::ui::Text*>(widget(form, "Text_errorTip"));
    }
    // Each entry holds a reference, so the icons in the list stay valid even if the screen removes
    // them from the view.
    static std::vector<engine::RefPtr<engine::Node>> icons(SettingForm* form) {
        auto* const view = dynamic_cast<engine::ui::ScrollView*>(widget(form, "ScrollView_1"));
        return {view->getInnerContainer()->getChildren().begin(), view->getInnerContainer()->getChildren().end()};
    }
    static std::string text(engine::Node* root, const char* name) {
        const auto* const label = dynamic_cast<const engine::ui::Text*>(engine::ui::seekNodeByName(root, name));
        return label != nullptr ? label->getString() : std::string("<none>");
    }

    // Opens the gift panel and types into the code field as the keyboard does.
    void openGiftPanel(SettingForm* form) {
        // A failed ASSERT in a helper leaves just the helper; the calling test runs on.
        ASSERT_TRUE(tapNode(widget(form, "Button_gift")));
        step(30);
    }
    void type(SettingForm* form, const std::string& input) {
        // Taps only when the field is not attached yet, so a second call goes on typing into the
        // same field.
        if (engine::ui::TextField::getAttached() != codeField(form)) {
            ASSERT_TRUE(tapNode(codeField(form)));
        }
        ASSERT_EQ(engine::ui::TextField::getAttached(), codeField(form));
        engine::ui::TextField::getAttached()->insertText(input);
    }

    // The text of the newest open one-button box, or "<none>".
    static std::string boxText() {
        Form* const box = open(WINDOW_DIALOG);
        return box != nullptr ? text(box, "Text_content") : std::string("<none>");
    }

    // Fills the common bag (or the star-item bag) to `count` items.
    void fillBag(int bagType, int count) {
        for (int i = 0; i < count; ++i) {
            logic::BagItemPtr item = bag()->createBagItem(bagType == logic::kBagStar ? logic::kItemStar : logic::kItemEquip,
                                                          bagType == logic::kBagStar ? 101 : 1001, 1, 0, 0);
            // Indexes run from 0 to count - 1 on each call, so this expects an empty bag; a second
            // call for the same bag would repeat them.
            item->index = i;
            bag()->addBagItem(bagType, std::move(item));
        }
    }

    // Looks at the newest message alone, and gives null when nothing was sent or when that message
    // is of another type.
    const req_activation_save* lastReport() const {
        return sent.empty() ? nullptr : dynamic_cast<const req_activation_save*>(sent.back().get());
    }

    std::vector<std::unique_ptr<INetPacket>> sent;
    std::shared_ptr<jni::SdkApiScript> script_ = std::make_shared<jni::SdkApiScript>();
    std::string store_;
};
