// The settings screen without the web service: the switches and their persistence, the version,
// the code field's filter, cursor and submit rule, the gift request's members, the refusal texts,
// the grant of a valid code's rewards (bags, report, reward panel and its icon grid), the bag
// checks before sending, the what-fits grant, the reward icons' details and closing.
#include <cmath>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "Common/QelFormat.h"
#include "GUI/Start/GiftRewards.h"
#include "Logic/Bag.h"
#include "Logic/Battle.h"
#include "SettingFormFixture.h"

namespace {

// Records what the HTTP proxy would show, so that a test sees whether a request went out.
class RecordingNetHooks : public net::NetUiHooks {
public:
    // Only the waiting call is counted and no window opens, so a count still at 0 after a tap on
    // submit means the proxy never got as far as announcing a request.
    void showWaiting() override { ++waits; }
    int waits = 0;
};

// The literal must be well-formed JSON: rapidjson keeps a parse error inside the document, and
// nothing here looks at it. The document goes out by move, since rapidjson documents cannot be
// copied.
rapidjson::Document answerOf(const char* json) {
    rapidjson::Document document;
    document.Parse(json);
    return document;
}

// Feeds an answer straight into the screen's callback, past the submit button, the code's length
// rule and the bag check made on sending. A test can therefore grant or refuse without typing a
// code, and even without opening the gift panel.
void answer(SettingForm* form, const char* json) {
    rapidjson::Document document = answerOf(json);
    form->receiveGifsCallback(true, document, nullptr);
}

// --- gifts text and icon grid ---------------------------------------------------------------

TEST(GiftRewardsTest, GiftsTextReadsEachEntryByItsType) {
    // An empty rewards list means that the text yields nothing at all. Expected triples carry the
    // id even for currencies, where it is 0.
    struct Case {
        const char* text;
        std::vector<std::vector<int>> rewards;  // {type, id, count}
    };
    // Types 0, 1 and 4 read as type*id*count. Types 2, 3 and 5 have no id, so their second number
    // is the amount and a third one is ignored or may be absent: "5*7*9" gives type 5, id 0, count
    // 7. A bad entry is dropped alone and its neighbours survive, as in "1*x*2,1*2*3".
    const Case cases[] = {
        {"2*500*0,1*1001*3", {{2, 0, 500}, {1, 1001, 3}}},
        {"3*20", {{3, 0, 20}}},
        {"5*7*9", {{5, 0, 7}}},
        {"0*1001*1,4*101*2", {{0, 1001, 1}, {4, 101, 2}}},
        {"1*5", {}},                     // an item needs its count
        {"9*1*1", {}},                   // no such type
        {"1*x*2,1*2*3", {{1, 2, 3}}},    // not a number: that entry only
        {"1*2*3 ", {}},                  // trailing blank
        {"1*2*3,,2*5*0", {{1, 2, 3}, {2, 0, 5}}},
        {"", {}},
        {"1*99999999999*1", {}},         // out of the int range
    };
    for (const Case& c : cases) {
        const std::vector<logic::Reward> read = gift::readGiftRewards(c.text);
        // The sizes must match before the loop, because it indexes the expected list with the
        // positions of the list that was read.
        ASSERT_EQ(read.size(), c.rewards.size()) << c.text;
        for (std::size_t i = 0; i < read.size(); ++i) {
            EXPECT_EQ((std::vector<int>{read[i].type, read[i].id, read[i].count}), c.rewards[i]) << c.text;
        }
    }
}

// The area's height is the larger of the view's height and rows x (icon height + 10) - 1, with the
// rows rounded up from three icons each. The position then counts down from that height, so the
// first row stays at the top however many rows follow.
TEST(GiftRewardsTest, IconsSitThreeToARowFromTheTop) {
    const engine::Size icon(120, 100);
    const engine::Vec2 start(80, 0);
    // One row: 1 x 100 + 10 - 1 = 109, below a view of 360: the view's height.
    EXPECT_FLOAT_EQ(gift::iconAreaTop(2, 100, 360), 360);
    // Seven icons make three rows: 3 x 100 + 30 - 1 = 329; four rows 439 exceed the view.
    EXPECT_FLOAT_EQ(gift::iconAreaTop(7, 100, 300), 329);
    EXPECT_FLOAT_EQ(gift::iconAreaTop(10, 100, 300), 439);
    const float top = 329;
    // Columns are the icon width plus 10 apart: 80, 80 + 130 = 210, 80 + 260 = 340. The first row
    // lies half a row pitch below the top, 329 - 55 = 274, and each further row 110 lower: 164,
    // then 54 for the seventh icon.
    const float expected[7][2] = {{80, 274}, {210, 274}, {340, 274}, {80, 164}, {210, 164}, {340, 164}, {80, 54}};
    for (int i = 0; i < 7; ++i) {
        const engine::Vec2 p = gift::iconPosition(i, start, icon, top);
        EXPECT_FLOAT_EQ(p.x, expected[i][0]) << i;
        EXPECT_FLOAT_EQ(p.y, expected[i][1]) << i;
    }
}

// --- screen -----------------------------------------------------------------------------------

TEST_F(SettingFormTest, OpensOnceAndShowsTheVersion) {
    SettingForm* const form = openScreen();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(open(WINDOW_SETTING), form);
    // A second show while the screen is up returns null and leaves the open screen in place, so
    // callers cannot take null to mean that no settings screen exists.
    EXPECT_EQ(UIFactory::instance()->showSettingForm(), nullptr);
    EXPECT_EQ(text(form->getRootNode(), "Text_version"), kVersion);
    EXPECT_FALSE(giftPanel(form)->isVisible());
    EXPECT_FALSE(successPanel(form)->isVisible());
    EXPECT_FALSE(errorTip(form)->isVisible());
    EXPECT_FALSE(submit(form)->isEnabled());
}

TEST_F(SettingFormTest, SwitchesToggleTheSoundManagerAndPersist) {
    struct Case {
        const char* image;
        const char* other;
        const char* key;
        bool musicAfter;
        bool effectAfter;
    };
    // The rows run in order on one screen, each starting from the state the previous one left,
    // with both switches on at first. After the second row both are off; the third brings the
    // music back while the effects must stay off, which shows that the two switches are
    // independent.
    const Case cases[] = {
        {"Image_music_on", "Image_music_off", "Music", false, true},
        {"Image_sound_on", "Image_sound_off", "Effect", false, false},
        {"Image_music_off", "Image_music_on", "Music", true, false},
        {"Image_sound_off", "Image_sound_on", "Effect", true, true},
    };
    SettingForm* const form = openScreen();
    for (const Case& c : cases) {
        engine::ui::Widget* const tapped = widget(form, c.image);
        ASSERT_TRUE(tapped->isVisible()) << c.image;
        ASSERT_TRUE(tapNode(tapped)) << c.image;
        EXPECT_FALSE(tapped->isVisible()) << c.image;
        EXPECT_TRUE(widget(form, c.other)->isVisible()) << c.image;
        EXPECT_EQ(SoundManage::instance()->isMusicOn(), c.musicAfter) << c.image;
        EXPECT_EQ(SoundManage::instance()->isEffectOn(), c.effectAfter) << c.image;
        const bool stored = std::string(c.key) == "Music" ? c.musicAfter : c.effectAfter;
        // The default passed is the opposite of the expected value, so a key that was never
        // written fails the check instead of matching by chance.
        EXPECT_EQ(engine::UserDefault::getInstance()->getBoolForKey(c.key, !stored), stored) << c.image;
    }
}

TEST_F(SettingFormTest, AFreshScreenShowsTheStoredSwitches) {
    // The manager must be dropped after the change and before the screen opens; otherwise the
    // screen could show the value still held in memory and the test would say nothing about the
    // store.
    SoundManage::instance()->setMusicOn(false);
    SoundManage::destroyInstance();  // a new run reads the store
    SettingForm* const form = openScreen();
    EXPECT_TRUE(widget(form, "Image_music_off")->isVisible());
    EXPECT_FALSE(widget(form, "Image_music_on")->isVisible());
    EXPECT_TRUE(widget(form, "Image_sound_on")->isVisible());
    EXPECT_FALSE(widget(form, "Image_sound_off")->isVisible());
}

TEST_F(SettingFormTest, CodeFieldKeepsLettersAndDigitsAndWantsTheFullLength) {
    SettingForm* const form = openScreen();
    openGiftPanel(form);
    EXPECT_TRUE(giftPanel(form)->isVisible());
    engine::ui::TextField* const field = codeField(form);
    ASSERT_EQ(field->getMaxLength(), 10);
    engine::Node* const cursor = widget(form, "Image_guangbiao");

    // The hyphen and the blank are filtered out, so seven typed characters leave five. The four
    // digits typed later bring the field to nine, one short of what submit wants.
    type(form, "AB-C d9");
    EXPECT_EQ(field->getString(), "ABCd9");
    EXPECT_TRUE(cursor->isVisible());
    // The cursor is placed from the field's current content width, 4 units past it, so it has to
    // be moved again whenever the text changes.
    EXPECT_FLOAT_EQ(cursor->getPositionX(), field->getPositionX() + field->getContentSize().width + 4.f);
    type(form, "1234");
    EXPECT_EQ(field->getString(), "ABCd91234");  // 9 of 10
    EXPECT_FALSE(submit(form)->isEnabled());
    type(form, "Z");
    EXPECT_TRUE(submit(form)->isEnabled());
    // The submit rule is applied on deletion as well as on insertion: going from ten characters
    // back to nine switches the button off again.
    field->deleteBackward();
    EXPECT_FALSE(submit(form)->isEnabled());
    field->detachWithIME();
    EXPECT_FALSE(cursor->isVisible());
}

TEST_F(SettingFormTest, TheGiftRequestNamesTheUserTheProgressAndTheCode) {
    // The expected level 5 is 0 + 3 + 2; the -1 entry does not count, or the sum would be 4.
    player()->getBattle()->initGameChapterLevel({0, 3, 2, -1});
    const std::map<std::string, std::string> expected = {
        {"id", "gifts"}, {"channel", kChannel}, {"userId", kUserId},
        {"level", "5"},  {"grade", "7"},        {"code", "ABCDE12345"},
    };
    // The whole map is compared, so a surplus request member fails the test just as a missing or
    // wrong one does.
    EXPECT_EQ(SettingForm::giftRequestParameters(*player(), "ABCDE12345"), expected);
}

TEST_F(SettingFormTest, RefusalsShowTheirTextAndKeepSubmitOffUntilTheCodeIsEdited) {
    struct Case {
        const char* answer;
        const char* textId;
    };
    // An answer without a code, or with the code as a string, gets the same text as code 3. In
    // particular the string "0" must not pass for the number 0, which would grant the rewards.
    const Case cases[] = {
        {R"({"code":1})", "item84"}, {R"({"code":2})", "item86"}, {R"({"code":3})", "item83"},
        {R"({"code":4})", "item85"}, {R"({})", "item83"},         {R"({"code":"0"})", "item83"},
    };
    SettingForm* const form = openScreen();
    openGiftPanel(form);
    for (const Case& c : cases) {
        type(form, "ABCDE12345");
        ASSERT_TRUE(submit(form)->isEnabled());
        answer(form, c.answer);
        EXPECT_TRUE(errorTip(form)->isVisible()) << c.answer;
        EXPECT_EQ(errorTip(form)->getString(), getTabText(c.textId)) << c.answer;
        EXPECT_FALSE(submit(form)->isEnabled()) << c.answer;
        EXPECT_TRUE(sent.empty()) << c.answer;
        // Editing again clears the field and the refusal.
        codeField(form)->detachWithIME();
        // The tap starts a new edit, which empties the field. The next round depends on it: its
        // ten characters would not fit behind the old ones, and the refusal would still be
        // showing.
        ASSERT_TRUE(tapNode(codeField(form)));
        EXPECT_EQ(codeField(form)->getString(), "");
        EXPECT_FALSE(errorTip(form)->isVisible());
    }
}

TEST_F(SettingFormTest, AValidCodeGrantsReportsAndShowsItsRewards) {
    SettingForm* const form = openScreen();
    openGiftPanel(form);
    // The balance is noted because gold and items take different paths: the item goes into the
    // local bag at once, while the 500 gold appears only in the report and on the panel.
    const int goldBefore = player()->gold;
    answer(form, R"({"code":0,"gifts":"2*500*0,1*1*3"})");

    const obj_bag_item* const item = bag()->getCommonBagItemByTypeAndId(logic::kItemPlain, 1);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->count, 3);
    EXPECT_EQ(player()->gold, goldBefore);  // the server's answer sets the balance

    const req_activation_save* const report = lastReport();
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(sent.size(), 1u);
    EXPECT_EQ(report->gold_gain, 500);
    EXPECT_EQ(report->gouyu_gain, 0);
    EXPECT_EQ(report->daibi_gain, 0);
    ASSERT_EQ(report->common_changes.size(), 1u);
    // A bag change is reported as the item's slot index with the item in its serialised form, so
    // the value has to be taken after the count has been raised.
    EXPECT_EQ(report->common_changes[0].key, item->index);
    EXPECT_EQ(report->common_changes[0].value, Bag::changeBagItemToString(*item));
    EXPECT_TRUE(report->star_changes.empty());
    EXPECT_TRUE(report->extra_changes.empty());

    EXPECT_FALSE(giftPanel(form)->isVisible());
    EXPECT_TRUE(successPanel(form)->isVisible());
    EXPECT_TRUE(widget(form, "Panel_geceng")->isVisible());
    EXPECT_TRUE(submit(form)->isEnabled());
    const auto shown = icons(form);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(form->getIconCount(), 2);
    EXPECT_FLOAT_EQ(shown[0]->getPositionY(), shown[1]->getPositionY());  // one row
    EXPECT_EQ(text(shown[0].get(), "Text_count"), "500");
    EXPECT_EQ(dynamic_cast<engine::ui::ImageView*>(engine::ui::seekNodeByName(shown[0].get(), "Image_icon"))
                  ->getTextureFile(),
              "res/uishop/shangcheng_jinbi_2.png");
    EXPECT_FALSE(engine::ui::seekNodeByName(shown[0].get(), "Image_star")->isVisible());
    EXPECT_EQ(text(shown[1].get(), "Text_count"), "3");
    // An icon's tag is type x 10000 + id, here 1 x 10000 + 1. The same rule gives 40101 for star
    // item 101 and plain 1001 for equipment, whose type is 0.
    EXPECT_EQ(engine::ui::seekNodeByName(shown[1].get(), "Image_icon")->getTag(), 10001);

    // Closing the panel hides it and its dim layer after the pop-out.
    step(30);
    ASSERT_TRUE(tapNode(widget(successPanel(form), "Button_ok")));
    step(30);
    EXPECT_FALSE(successPanel(form)->isVisible());
    EXPECT_FALSE(widget(form, "Panel_geceng")->isVisible());
}

TEST_F(SettingFormTest, RewardIconsByKindAndTheirDetails) {
    std::vector<std::pair<int, obj_bag_item>> opened;
    SettingForm::setItemDetailsOpener([&opened](int mode, const obj_bag_item& item) { opened.push_back({mode, item}); });
    SettingForm* const form = openScreen();
    // The entries cover each kind of reward, with the unknown item 777 in the middle. Leaving it
    // out must not leave a gap: the gouyu entry behind it becomes the fourth icon and opens the
    // second row.
    answer(form, R"({"code":0,"gifts":"0*1001*1,4*101*1,1*2*4,1*777*1,3*20*0,5*9*0,0*1002*1"})");
    const auto shown = icons(form);
    ASSERT_EQ(shown.size(), 6u);  // item 777 has no row: neither shown nor granted
    struct Case {
        int tag;
        bool levelShown;
    };
    const Case cases[] = {{1001, true}, {40101, true}, {10002, false}};
    for (std::size_t i = 0; i < 3; ++i) {
        engine::Node* const icon = engine::ui::seekNodeByName(shown[i].get(), "Image_icon");
        EXPECT_EQ(icon->getTag(), cases[i].tag);
        EXPECT_NE(icon->getChildByTag(Form::kQualityFrameTag), nullptr) << cases[i].tag;
        EXPECT_EQ(engine::ui::seekNodeByName(shown[i].get(), "Text_level")->isVisible(), cases[i].levelShown);
    }
    EXPECT_EQ(text(shown[0].get(), "Text_level"), "1");
    // Seven rewards less one unknown: two rows.
    EXPECT_FLOAT_EQ(shown[3]->getPositionX(), shown[0]->getPositionX());
    EXPECT_FLOAT_EQ(shown[0]->getPositionY() - shown[3]->getPositionY(),
                    widget(form, "Image_gift_temp")->getContentSize().height + 10.f);
    ASSERT_NE(lastReport(), nullptr);
    EXPECT_EQ(lastReport()->gouyu_gain, 20);
    EXPECT_EQ(lastReport()->daibi_gain, 9);
    // Equipment 1001, item 2 and equipment 1002 share the common bag and make three changes. The
    // star item is reported in its own list, and the currencies in neither.
    EXPECT_EQ(lastReport()->common_changes.size(), 3u);
    EXPECT_EQ(lastReport()->star_changes.size(), 1u);

    step(30);
    ASSERT_TRUE(tapNode(engine::ui::seekNodeByName(shown[1].get(), "Image_icon")));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].first, 11);
    EXPECT_EQ(opened[0].second.type, logic::kItemStar);
    EXPECT_EQ(opened[0].second.id, 101);
    EXPECT_EQ(opened[0].second.count, 1);
    EXPECT_TRUE(opened[0].second.prefix_ids.empty());
}

// Ids of 10000 and more: the details show the reward's own kind and id (a tag split at 10000
// would read equipment 12001 as item 2001, item 10002 as kind 2).
TEST_F(SettingFormTest, RewardDetailsKeepTheKindAndIdOfLargeIds) {
    struct Case {
        const char* table;
        const char* copied;
        int type;
        int id;
    };
    // The star row gives the third misreading: type 4 with id 10101 makes the tag 50101, which
    // split at 10000 would be kind 5 with id 101.
    const Case cases[] = {
        {"TblEquip", "1001.0", logic::kItemEquip, 12001},
        {"TblItem", "2.0", logic::kItemPlain, 10002},
        {"TblXingzhouItem", "101.0", logic::kItemStar, 10101},
    };
    // Each table of the data set with one row copied under the large id, at the resource root.
    testsupport::TempDir tables;
    const std::string data = QEL_SOURCE_DIR "/Data";
    std::string gifts;
    for (const Case& c : cases) {
        rapidjson::Document table;
        table.Parse(engine::FileUtils::getInstance()->getStringFromFile(data + "/Config/" + c.table + ".json").c_str());
        ASSERT_TRUE(table.IsObject() && table.HasMember(c.copied)) << c.table;
        // The row is a deep copy made with the table's own allocator, as rapidjson wants for a
        // value that joins that document. AddMember then moves it in, so the original row stays
        // intact and the copy is empty afterwards.
        rapidjson::Value row(table[c.copied], table.GetAllocator());
        // The tables key their rows by the id with ".0" behind it, so 12001 has to be stored as
        // "12001.0" to be found.
        const std::string key = std::to_string(c.id) + ".0";
        table.AddMember(rapidjson::Value(key.c_str(), table.GetAllocator()), row, table.GetAllocator());
        rapidjson::StringBuffer text;
        rapidjson::Writer<rapidjson::StringBuffer> writer(text);
        table.Accept(writer);
        tables.write(std::string("Config/") + c.table + ".json", text.GetString());
        // Builds "0*12001*1,1*10002*1,4*10101*1", in the order of the cases, so that icon i
        // belongs to case i further down.
        gifts += (gifts.empty() ? "" : ",") + std::to_string(c.type) + "*" + std::to_string(c.id) + "*1";
    }
    engine::FileUtils* const files = engine::FileUtils::getInstance();
    files->setResourceRoot(tables.path());
    files->setSearchPaths({data, data + "/res", data + "/Config", data + "/Sound"});
    // Tables already loaded would hide the changed files. The instance is dropped after the paths
    // are set and before the answer is handled, so that the next lookup reads the copies with the
    // large ids.
    ConfigDataCenter::destroyInstance();

    std::vector<obj_bag_item> opened;
    SettingForm::setItemDetailsOpener([&opened](int, const obj_bag_item& item) { opened.push_back(item); });
    SettingForm* const form = openScreen();
    answer(form, (R"({"code":0,"gifts":")" + gifts + R"("})").c_str());
    const auto shown = icons(form);
    ASSERT_EQ(shown.size(), 3u);
    step(30);
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(cases[i].table);
        ASSERT_TRUE(tapNode(engine::ui::seekNodeByName(shown[i].get(), "Image_icon")));
        ASSERT_EQ(opened.size(), i + 1);
        EXPECT_EQ(opened[i].type, cases[i].type);
        EXPECT_EQ(opened[i].id, cases[i].id);
    }
}

TEST_F(SettingFormTest, FullBagsStopTheCodeBeforeItIsSent) {
    struct Case {
        int bagType;
        const char* textId;
    };
    // Either bag being full is enough to stop the code, each with its own text. What a code
    // contains is known only from the answer, so the check cannot spare one that would bring
    // nothing but gold.
    const Case cases[] = {{logic::kBagCommon, "Dialog39"}, {logic::kBagStar, "Dialog43"}};
    for (const Case& c : cases) {
        // Each round gets its own recorder, so its count starts at 0, and both bags are emptied
        // first so that only the bag under test can cause the message.
        auto hooks = std::make_shared<RecordingNetHooks>();
        net::setNetUiHooks(hooks);
        bag()->removeCommonBag();
        bag()->removeXingzhouBag();
        fillBag(c.bagType, logic::kBagSlots);
        SettingForm* const form = openScreen();
        openGiftPanel(form);
        type(form, "GOLDONLY12");
        ASSERT_TRUE(submit(form)->isEnabled());
        ASSERT_TRUE(tapNode(submit(form)));
        EXPECT_EQ(hooks->waits, 0) << c.textId;
        EXPECT_EQ(boxText(), getMessageStringID(c.textId));
        EXPECT_TRUE(submit(form)->isEnabled());
        // The form and the message box are both removed, with a frame after each, so that the next
        // round opens a new screen and reads its own box instead of this one's.
        form->removeFromParentAndCleanup(true);
        step(1);
        open(WINDOW_DIALOG)->removeFromParentAndCleanup(true);
        step(1);
    }
}

// The web service has used the code up: what fits is granted and shown, the currencies always,
// and the player is told what was not kept (the retry would only hear "used").
TEST_F(SettingFormTest, ANearlyFullBagGrantsWhatFitsAndNamesTheRest) {
    // One free slot is left. The rewards are taken in their order: item 3 fills the slot and
    // equipment 1001 finds none, while gold and gouyu need no slot and are kept although the gouyu
    // comes after the failed entry.
    fillBag(logic::kBagCommon, logic::kBagSlots - 1);
    SettingForm* const form = openScreen();
    openGiftPanel(form);
    answer(form, R"({"code":0,"gifts":"2*500*0,1*3*1,0*1001*1,3*20*0"})");  // two slots needed, one free
    EXPECT_TRUE(bag()->isCommonBagFull());
    ASSERT_NE(bag()->getCommonBagItemByTypeAndId(logic::kItemPlain, 3), nullptr);
    ASSERT_NE(lastReport(), nullptr);
    EXPECT_EQ(lastReport()->gold_gain, 500);
    EXPECT_EQ(lastReport()->gouyu_gain, 20);
    EXPECT_EQ(lastReport()->common_changes.size(), 1u);
    EXPECT_EQ(boxText(), qel::formatText(getMessageStringID("Dialog52"), {"Common mask x1"}));
    EXPECT_TRUE(successPanel(form)->isVisible());
    EXPECT_EQ(icons(form).size(), 3u) << "the gold, the item and the gouyu; not the equipment";
}

TEST_F(SettingFormTest, AnAcceptedCodeWithUnreadableGiftsGrantsNothing) {
    SettingForm* const form = openScreen();
    openGiftPanel(form);
    // A text with no readable entry counts as a refusal even though the code is 0: the player sees
    // the same message as for code 3, and no empty report is sent.
    answer(form, R"({"code":0,"gifts":"garbage"})");
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(errorTip(form)->getString(), getTabText("item83"));
    EXPECT_FALSE(successPanel(form)->isVisible());
}

TEST_F(SettingFormTest, TheReturnButtonClosesTheScreenAfterItsPopOut) {
    SettingForm* const form = openScreen();
    ASSERT_TRUE(tapNode(widget(form, "Button_return")));
    // Right after the tap the screen is still registered as open, because it is removed only when
    // the animation has run; code that reopens it must wait for that.
    EXPECT_EQ(open(WINDOW_SETTING), form);
    step(30);
    EXPECT_EQ(open(WINDOW_SETTING), nullptr);
}

}  // namespace
