// The screen framework: one screen per id, the registry when boxes of one id overlap, the NPC
// unlock gate, the z-order of screens, the modal backdrop, pausing a tree, the back key and the
// notification names.
#include <set>

#include "Engine/Actions.h"
#include "Engine/EventListener.h"
#include "Engine/Label.h"
#include "Engine/Sprite.h"
#include "GUI/Dialogs.h"
#include "GUI/MessageBox.h"
#include "GUI/ModalBackdrop.h"
#include "GUI/Notifications.h"
#include "GUI/SmallForms.h"
#include "GuiFixture.h"

namespace {

using FrameworkTest = GuiTest;

// A refused second show must leave the first screen registered and must not count twice. The help
// form follows the same rule under its own id.
TEST_F(FrameworkTest, OpeningTheSameWindowTwiceReturnsNull) {
    UIFactory* const factory = UIFactory::instance();
    PlainForm<WINDOW_BAG>* const bag = factory->show<PlainForm<WINDOW_BAG>>();
    ASSERT_NE(bag, nullptr);
    EXPECT_EQ(open(WINDOW_BAG), bag);
    EXPECT_EQ(factory->show<PlainForm<WINDOW_BAG>>(), nullptr);
    EXPECT_NE(factory->showWinHelpForm(WINDOW_COOK), nullptr);
    EXPECT_EQ(factory->showWinHelpForm(WINDOW_COOK), nullptr);
    EXPECT_EQ(UIManager::instance()->openCount(WINDOW_BAG), 1u);

    // Closed, the id is free again.
    bag->removeFromParent();
    // The slot is looked at after a step, as elsewhere in these tests when a screen was removed.
    step(1);
    EXPECT_EQ(open(WINDOW_BAG), nullptr);
    EXPECT_NE(factory->show<PlainForm<WINDOW_BAG>>(), nullptr);
}

// Boxes share one id, so their slot holds several and a lookup gives the newest that is still
// open. The order here is: first and second open, first closes, third opens and closes, second
// closes; the lookup gives second until the end, then null.
TEST_F(FrameworkTest, ClosingABoxTakesOnlyItselfOutOfItsSlot) {
    Form* const first = showMessageBox("first");
    Form* const second = showMessageBox("second");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(open(WINDOW_DIALOG), second);

    first->removeFromParent();  // the older box closes first: the newer one stays registered
    step(1);
    EXPECT_EQ(open(WINDOW_DIALOG), second);

    Form* const third = showMessageBox("third");
    third->removeFromParent();  // the newest closes: the one below is found again
    step(1);
    EXPECT_EQ(open(WINDOW_DIALOG), second);
    second->removeFromParent();
    step(1);
    EXPECT_EQ(open(WINDOW_DIALOG), nullptr);
}

TEST_F(FrameworkTest, RegistryIgnoresIdsOutsideItsSlots) {
    UIManager* const registry = UIManager::instance();
    EXPECT_EQ(registry->findForm(-1), nullptr);
    EXPECT_EQ(registry->findForm(101), nullptr);
    // Calls with an id out of range must return without touching a slot, even with a null form.
    registry->createForm(-1, nullptr);
    registry->releaseForm(500, nullptr);
    EXPECT_EQ(registry->openCount(101), 0u);
}

TEST_F(FrameworkTest, TheRegistryObserverHearsEveryScreenOpenAndClose) {
    std::vector<std::pair<int, bool>> heard;
    // The observer writes to a local vector, so it has to be removed before this test returns.
    UIManager::instance()->setFormObserver([&heard](int id, const Form*, bool opened) { heard.push_back({id, opened}); });
    Form* const bag = UIFactory::instance()->show<PlainForm<WINDOW_BAG>>();
    Form* const first = showMessageBox("one");
    Form* const second = showMessageBox("two");
    ASSERT_TRUE(bag != nullptr && first != nullptr && second != nullptr);
    first->removeFromParent();
    step(1);
    bag->removeFromParent();
    step(1);
    // Two boxes open but one closes, hence five entries: the second box is still there when the
    // list is compared. Both boxes report the same id, so the flag and the order carry the
    // meaning.
    const std::vector<std::pair<int, bool>> expected = {{WINDOW_BAG, true},     {WINDOW_DIALOG, true},
                                                        {WINDOW_DIALOG, true},  {WINDOW_DIALOG, false},
                                                        {WINDOW_BAG, false}};
    EXPECT_EQ(heard, expected);
    // Without this the registry would keep a callback into the vector that is about to go.
    UIManager::instance()->setFormObserver(nullptr);
}

// "UnlockLevel" of row 1 (cooking, window 12) is chapter 1, level 3.
TEST_F(FrameworkTest, UnlockGateOpensFromTheLevelOfItsRow) {
    struct Case {
        int reached;
        bool opens;
    };
    // The row asks for level 3: 2 is the last value that stays locked, 3 itself opens, and 7 shows
    // that more than enough is fine too.
    for (const Case c : {Case{0, false}, Case{2, false}, Case{3, true}, Case{7, true}}) {
        SCOPED_TRACE(c.reached);
        // Starts at a value that is no chapter, so a 1 afterwards proves that the gate asked, and
        // asked for the chapter of its row.
        int askedChapter = -1;
        guiServices().chapterLevelReached = [&](int chapter) {
            askedChapter = chapter;
            return c.reached;
        };
        Form* const cook = UIFactory::instance()->show<PlainForm<WINDOW_COOK>>();
        EXPECT_EQ(askedChapter, 1);
        EXPECT_EQ(cook != nullptr, c.opens);
        // A locked gate does not fail silently: a box with one button takes the place of the
        // screen and names the level as chapter-level, "1-3".
        auto* const tip = dynamic_cast<DialogBase*>(open(WINDOW_DIALOG));
        if (c.opens) {
            EXPECT_EQ(tip, nullptr);
            // The screen has to go before the next round, or its id would be taken and show would
            // return null for the wrong reason.
            cook->removeFromParent();
        } else {
            ASSERT_NE(tip, nullptr);
            EXPECT_EQ(tip->getContent(), "The cook opens after level 1-3.");
            EXPECT_FALSE(tip->hasTwoButtons());
            // The box is removed for the same cause: left open, it would be found by the next
            // round, where a row that opens expects none.
            tip->removeFromParent();
        }
        step(1);
    }
}

TEST_F(FrameworkTest, GateTableNamesTheGatedWindows) {
    EXPECT_EQ(UIFactory::npcGateForWindow(WINDOW_TREATMENT), NPC_UNLOCK_TREATMENT);
    EXPECT_EQ(UIFactory::npcGateForWindow(WINDOW_RANK), NPC_UNLOCK_RANK);
    EXPECT_EQ(UIFactory::npcGateForWindow(WINDOW_XINGZHOU), NPC_UNLOCK_XINGZHOU);
    // Two windows can hang on one gate; this one shares that of WINDOW_XINGZHOU.
    EXPECT_EQ(UIFactory::npcGateForWindow(WINDOW_YX_COPY), NPC_UNLOCK_XINGZHOU);
    // -1 stands for a window without a gate, so it must not be used as a row number.
    EXPECT_EQ(UIFactory::npcGateForWindow(WINDOW_BAG), -1);
    EXPECT_EQ(UIFactory::npcGateForWindow(WINDOW_CHIHOU), -1);
}

TEST_F(FrameworkTest, ZOrderOfScreensInAScene) {
    // Reached level 99 keeps the unlock gate from turning a screen away, since this test is about
    // the order alone.
    guiServices().chapterLevelReached = [](int) { return 99; };
    UIFactory* const factory = UIFactory::instance();
    Form* const first = factory->show<PlainForm<WINDOW_BAG>>();
    ASSERT_NE(first, nullptr);
    // An ordinary screen gets the number of open screens, itself included: 1 for the first.
    EXPECT_EQ(first->getLocalZOrder(), 1);
    Form* const waiting = factory->showWaitingForm();
    ASSERT_NE(waiting, nullptr);
    // The waiting form is the second screen and lies 200 higher: 2 + 200 = 202.
    EXPECT_EQ(waiting->getLocalZOrder(), 202);
    Form* const pet = factory->show<PlainForm<WINDOW_PET>>();
    ASSERT_NE(pet, nullptr);
    // Third screen, raised by 100: 3 + 100 = 103. It therefore stays below the waiting form
    // although it opened later.
    EXPECT_EQ(pet->getLocalZOrder(), 103);
    Form* const exitQuestion = showMessageBox("leave?", AlertHandler(), MT_EXIT_YESNO);
    ASSERT_NE(exitQuestion, nullptr);
    // The exit question has a fixed place, whatever the number of open screens.
    EXPECT_EQ(exitQuestion->getLocalZOrder(), 255);
    Form* const system = showMessageBox("system", AlertHandler(), MT_SYS_YES);
    // The count is read after the box opened, so it includes the box, as with the screens above.
    EXPECT_EQ(system->getLocalZOrder(), SceneManager::instance()->getOpenFormCount() + 200);
    EXPECT_EQ(first->getParent(), scene());

    // A new scene starts counting again: the screens its initialisation opens come first.
    SceneManager::instance()->onStatusChanged(SCENE_HOME);
    // No step runs between the switch and this call. The screen must count from 1 already and be
    // registered, so that the second show is refused.
    EXPECT_EQ(factory->show<PlainForm<WINDOW_SHOP>>()->getLocalZOrder(), 1);
    EXPECT_EQ(factory->show<PlainForm<WINDOW_SHOP>>(), nullptr);
}

TEST_F(FrameworkTest, SwitchingToTheCurrentSceneChangesNothing) {
    engine::Scene* const before = scene();
    UIFactory::instance()->show<PlainForm<WINDOW_BAG>>();
    SceneManager::instance()->onStatusChanged(SCENE_SELECT);
    step(1);
    // The same scene object and a count still at 1 show that the switch was ignored: a real one
    // would have started the count again.
    EXPECT_EQ(scene(), before);
    EXPECT_EQ(SceneManager::instance()->getOpenFormCount(), 1);
}

TEST_F(FrameworkTest, BackdropSwallowsTouchesUnlessHidden) {
    int below = 0;
    auto* const listener = engine::EventListenerTouchOneByOne::create();
    // Counts the touches that get past the screen. For the count to stay at 0 the backdrop has to
    // be served before this listener.
    listener->onTouchBegan = [&](engine::Touch*, engine::Event*) {
        ++below;
        return true;
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);

    Form* const bag = UIFactory::instance()->show<PlainForm<WINDOW_BAG>>();
    EXPECT_EQ(bag->getBackdrop()->getOpacity(), Form::kBackdropOpacity);
    // Below zero, so the backdrop is drawn behind the children of its screen that have an order of
    // 0 or more.
    EXPECT_EQ(bag->getBackdrop()->getLocalZOrder(), -1);
    engine::Director::getInstance()->getEventDispatcher()->tap(engine::Vec2(300, 300));
    EXPECT_EQ(below, 0);
    bag->getBackdrop()->setVisible(false);
    // The same point as before; the hidden backdrop is the one difference, so the touch reaching
    // the listener is due to it.
    engine::Director::getInstance()->getEventDispatcher()->tap(engine::Vec2(300, 300));
    EXPECT_EQ(below, 1);
}

TEST_F(FrameworkTest, RulesButtonOnTheListedScreensOnly) {
    for (const int id : {WINDOW_CHIHOU, WINDOW_ZY_COPY, WINDOW_COOK}) {
        EXPECT_TRUE(Form::hasRulesButton(id)) << id;
    }
    // A tips window does not inherit the button from its parent screen: WINDOW_ZY_COPY has one,
    // WINDOW_ZY_COPY_TIPS has not.
    for (const int id : {WINDOW_TOUHU, WINDOW_ZY_COPY_TIPS, WINDOW_BAG}) {
        EXPECT_FALSE(Form::hasRulesButton(id)) << id;
    }
    Form* const scout = UIFactory::instance()->show<PlainForm<WINDOW_CHIHOU>>();
    // The static list and the built screen are checked apart, since the list could be right while
    // no button is made.
    ASSERT_NE(scout->getRulesButton(), nullptr);
    EXPECT_EQ(scout->getRulesButton()->getLocalZOrder(), Form::kRulesButtonZ);
    Form* const touhu = UIFactory::instance()->show<PlainForm<WINDOW_TOUHU>>();
    EXPECT_EQ(touhu->getRulesButton(), nullptr);
    touhu->removeFromParent();  // its backdrop would cover the scout screen
    step(1);

    // A tap on it opens the rules of its screen, and the click sounds as the touch begins.
    engine::AudioEngine::getInstance()->clearEvents();
    EXPECT_TRUE(tapNode(scout->getRulesButton()));
    auto* const help = dynamic_cast<WinHelpForm*>(open(WINDOW_WIN_HELP));
    ASSERT_NE(help, nullptr);
    // The help form keeps the id of the screen it explains; its own id is WINDOW_WIN_HELP.
    EXPECT_EQ(help->getHelpOf(), WINDOW_CHIHOU);
}

TEST_F(FrameworkTest, NpcScreensGreetAndBidFarewell) {
    // These calls give the whole choice for a window, not the voice that will be played; the draw
    // among them is tested further down.
    EXPECT_EQ(Form::openVoices(WINDOW_COOK), (std::vector<std::string>{"npc_chuniang_hi1", "npc_chuniang_hi2"}));
    EXPECT_EQ(Form::closeVoices(WINDOW_LAOHUNSHI),
              (std::vector<std::string>{"npc_laohunshi_bye1", "npc_laohunshi_bye2"}));
    EXPECT_TRUE(Form::openVoices(WINDOW_BAG).empty());
}

TEST_F(FrameworkTest, PausingATreeReachesEveryRunningNode) {
    Form* const bag = UIFactory::instance()->show<PlainForm<WINDOW_BAG>>();
    engine::Node* const child = engine::Node::create();
    engine::Node* const grandchild = engine::Node::create();
    bag->addChild(child);
    child->addChild(grandchild);
    int ticks = 0;
    // Interval 0 makes the callback run on each update. It sits two levels below the screen, so a
    // pause that reached direct children only would let it go on.
    grandchild->schedule([&](float) { ++ticks; }, 0.f, "tick");
    step(2);
    // Taken after two steps, so the callback is known to be set up before the pause is judged by
    // it.
    const int before = ticks;
    PostRecorder posts({NOTIFY_STOPUPDATE, NOTIFY_STARTUPDATE});

    Form::operateAllSchedulerAndActions(bag, OPERATE_PAUSE);
    step(3);
    EXPECT_EQ(ticks, before);
    EXPECT_TRUE(posts.posts.empty());  // not the battle scene
    Form::operateAllSchedulerAndActions(bag, OPERATE_RESUME);
    step(3);
    // Asks for more ticks, not for exactly three, so the test does not depend on whether the first
    // step after resuming already counts.
    EXPECT_GT(ticks, before);
}

TEST_F(FrameworkTest, PausingInTheBattleSetsTheFlagAndTellsTheHud) {
    // The scene decides: outside SCENE_PLAY the same call pauses the nodes but posts nothing.
    enterScene(SCENE_PLAY);
    bool paused = false;
    guiServices().setBattlePaused = [&](bool value) { paused = value; };
    PostRecorder posts({NOTIFY_STOPUPDATE, NOTIFY_STARTUPDATE});
    // A bare node serves as the tree, since the call takes any node and not just a screen.
    engine::Node* const map = engine::Node::create();
    scene()->addChild(map);
    Form::operateAllSchedulerAndActions(map, OPERATE_PAUSE);
    EXPECT_TRUE(paused);
    Form::operateAllSchedulerAndActions(map, OPERATE_RESUME);
    EXPECT_FALSE(paused);
    // One post per call and in this order; a doubled notification would fail the comparison.
    EXPECT_EQ(posts.posts, (std::vector<std::string>{NOTIFY_STOPUPDATE.name, NOTIFY_STARTUPDATE.name}));
}

struct BackKeyCase {
    const char* what;
    // -1 means the platform login is still pending, and the key is then ignored. The rows use 0
    // and 1 for states in which it works.
    int loginState;
    int sceneId;
    // Whether the exit question is on screen before the key; the next field is the same after it.
    bool questionOpen;
    bool questionOpenAfter;
    // Compared whole, so an empty list demands that neither the pause nor the resume was posted.
    std::vector<std::string> posts;
};

TEST_F(FrameworkTest, BackKeyPolicy) {
    const BackKeyCase cases[] = {
        {"login pending", -1, SCENE_SELECT, false, false, {}},
        {"login pending, question open", -1, SCENE_SELECT, true, true, {}},
        {"logo scene", 0, SCENE_LOGO, false, false, {}},
        {"town: opens the question", 0, SCENE_SELECT, false, true, {}},
        {"town: closes the question", 0, SCENE_SELECT, true, false, {}},
        {"battle: opens and pauses", 1, SCENE_PLAY, false, true, {Not_Pause_Game.name}},
        {"battle: closes and resumes", 1, SCENE_PLAY, true, false, {Not_Resume_Game.name}},
    };
    for (const BackKeyCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The rows share one test body, so the state is torn down and set up by hand for each;
        // otherwise a question left open by one row would decide the next.
        resetAll();
        SetUp();
        enterScene(c.sceneId);
        guiServices().platformLoginState = [&] { return c.loginState; };
        if (c.questionOpen) {
            // The MT_EXIT_YESNO kind is what registers the box under WINDOW_EXIT_DIALOG, where the
            // check below and the back key look for it.
            ASSERT_NE(showMessageBoxID("Dialog49", AlertHandler(), MT_EXIT_YESNO), nullptr);
        }
        // Made after the question was opened, so it hears what the key causes and nothing from the
        // preparation.
        PostRecorder posts({Not_Pause_Game, Not_Resume_Game});
        engine::Director::getInstance()->getEventDispatcher()->releaseKey(engine::EventKeyboard::KeyCode::Back);
        // Opening shows at once, but a closed question is looked for after a step.
        step(1);
        EXPECT_EQ(open(WINDOW_EXIT_DIALOG) != nullptr, c.questionOpenAfter);
        EXPECT_EQ(posts.posts, c.posts);
    }
}

TEST_F(FrameworkTest, BackKeyTwiceOpensTheQuestionAnew) {
    auto* const dispatcher = engine::Director::getInstance()->getEventDispatcher();
    dispatcher->releaseKey(engine::EventKeyboard::KeyCode::Back);
    Form* const first = open(WINDOW_EXIT_DIALOG);
    ASSERT_NE(first, nullptr);
    // The key is a switch: the first release opens the question, this one closes it, the third
    // opens a new one.
    dispatcher->releaseKey(engine::EventKeyboard::KeyCode::Back);
    step(1);
    EXPECT_EQ(open(WINDOW_EXIT_DIALOG), nullptr);
    dispatcher->releaseKey(engine::EventKeyboard::KeyCode::Back);
    EXPECT_NE(open(WINDOW_EXIT_DIALOG), nullptr);
    dispatcher->pressKey(engine::EventKeyboard::KeyCode::Back);  // presses do nothing
    EXPECT_NE(open(WINDOW_EXIT_DIALOG), nullptr);
}

TEST_F(FrameworkTest, NotificationNamesAreDistinctAndPrefixed) {
    std::set<std::string> names;
    for (const char* name : kAllNotificationNames) {
        const std::string text(name);
        names.insert(text);
        const bool backKey = text == "Not_Pause_Game" || text == "Not_Resume_Game";
        EXPECT_TRUE(backKey || text.rfind("NOTIFY_", 0) == 0) << text;
    }
    // The set drops repeated names, so equal sizes mean that no two notifications share a name.
    EXPECT_EQ(names.size(), kAllNotificationNames.size());
}

TEST_F(FrameworkTest, PropertyTextsAndSets) {
    // The name comes from the text row "item" + type; types 4 and 5 end in a percent sign.
    EXPECT_EQ(Form::getPropertyString({5.f, 12.7f}), "Critical damage +12%");
    // The fraction is cut off, not rounded: 3.9 gives 3, as 12.7 gave 12 above.
    EXPECT_EQ(Form::getPropertyString({9.f, 3.9f}), "Confirm+3");
    // Slots 0 and 1 wear item 1001 and the others report -1 for empty. An empty slot must not be
    // taken for a piece of set -1, so the count asked for -1 is 2.
    guiServices().wornEquipId = [](int slot) { return slot < 2 ? 1001 : -1; };
    EXPECT_EQ(Form::getTaozhuangCount(-1), 2);
    EXPECT_EQ(Form::getTaozhuangCount(7), 0);
}

TEST_F(FrameworkTest, TagLookupGivesZeroWhenMissing) {
    Form* const bag = UIFactory::instance()->show<PlainForm<WINDOW_BAG>>();
    // No node carries tag 42. Callers get zeros and no error, so they cannot tell a missing node
    // from one at the origin.
    EXPECT_EQ(bag->getNodeWorldPosition(42).x, 0.f);
    EXPECT_EQ(bag->getNodeSize(42).width, 0.f);
}

}  // namespace

// --- Form helpers: voices, icon decorations, property texts, tag lookup -------------------------

namespace helpers {

// Gives the stops and effect starts in the order they happened. The pointers lead into the audio
// engine's own list, so they must be read before clearEvents and fetched anew after it.
std::vector<const engine::AudioEvent*> effectEvents() {
    std::vector<const engine::AudioEvent*> found;
    for (const engine::AudioEvent& event : engine::AudioEngine::getInstance()->events()) {
        // A started music track is left out, but a stopped one is kept: if a screen silenced the
        // music, the counts in the tests would no longer match.
        if (event.call == engine::AudioCall::PlayEffect || event.call == engine::AudioCall::StopEffect ||
            event.call == engine::AudioCall::StopMusic) {
            found.push_back(&event);
        }
    }
    return found;
}

// Looks at direct children only and keeps their order, on which the label test relies when it
// takes the first as the level and the second as the plus.
template <class T>
std::vector<T*> childrenOf(engine::Node* node) {
    std::vector<T*> found;
    for (engine::Node* child : node->getChildren()) {
        if (T* const typed = dynamic_cast<T*>(child)) {
            found.push_back(typed);
        }
    }
    return found;
}

}  // namespace helpers

TEST_F(FrameworkTest, NpcScreenStopsTheEffectsAndPlaysOneOfItsVoices) {
    guiServices().chapterLevelReached = [](int) { return 99; };
    SoundManage::instance()->playSound("music_main");
    // The id of this effect is kept to prove that it, and not something else, is what the screen
    // stops.
    const unsigned earlier = SoundManage::instance()->playSound("sound_click");
    engine::AudioEngine::getInstance()->clearEvents();

    Form* const cook = UIFactory::instance()->show<PlainForm<WINDOW_COOK>>();
    ASSERT_NE(cook, nullptr);
    std::vector<const engine::AudioEvent*> events = helpers::effectEvents();
    // Exactly two events, the stop before the start: the other way round the greeting would be cut
    // off by its own screen.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]->call, engine::AudioCall::StopEffect);  // the recorded effect; the music goes on
    EXPECT_EQ(events[0]->id, earlier);
    EXPECT_EQ(events[1]->call, engine::AudioCall::PlayEffect);
    // Either voice is right here, since the draw is not fixed in this test.
    EXPECT_TRUE(events[1]->path == "Sound/npc_chuniang_hi1.ogg" || events[1]->path == "Sound/npc_chuniang_hi2.ogg")
        << events[1]->path;
    EXPECT_TRUE(events[1]->found);
    EXPECT_TRUE(engine::AudioEngine::getInstance()->isBackgroundMusicPlaying());

    engine::AudioEngine::getInstance()->clearEvents();
    cook->removeFromParent();
    step(1);
    // Fetched again because the pointers from before the clearing are no longer valid.
    events = helpers::effectEvents();
    ASSERT_EQ(events.size(), 2u);  // the greeting stops, a farewell plays
    EXPECT_EQ(events[0]->call, engine::AudioCall::StopEffect);
    EXPECT_TRUE(events[1]->path == "Sound/npc_chuniang_bye1.ogg" || events[1]->path == "Sound/npc_chuniang_bye2.ogg")
        << events[1]->path;

    // A screen without voices leaves the sound alone.
    engine::AudioEngine::getInstance()->clearEvents();
    UIFactory::instance()->show<PlainForm<WINDOW_BAG>>();
    EXPECT_TRUE(helpers::effectEvents().empty());
}

TEST_F(FrameworkTest, NpcVoiceIsDrawnFromTheRandomStream) {
    // r = lrand48() / 2^31; index = int(2 r), capped at 1.
    struct Case {
        long draw;
        const char* voice;
    };
    // The border lies at 2^30. 1073741823 / 2^31 x 2 is just under 1 and gives index 0; 1073741824
    // gives exactly 1. The largest draw, 2147483647, stays just under 2 and so also gives 1.
    for (const Case c : {Case{0, "Sound/npc_tiejiang_hi1.ogg"}, Case{1073741823, "Sound/npc_tiejiang_hi1.ogg"},
                         Case{1073741824, "Sound/npc_tiejiang_hi2.ogg"}, Case{2147483647, "Sound/npc_tiejiang_hi2.ogg"}}) {
        SCOPED_TRACE(c.draw);
        // Queued before the sound is asked for, so that the next draw takes this value.
        engine::sys::queueLrand48({c.draw});
        engine::AudioEngine::getInstance()->clearEvents();
        Form::playOpenNPCSound(WINDOW_BLACKSMITH);
        const std::vector<const engine::AudioEvent*> events = helpers::effectEvents();
        ASSERT_FALSE(events.empty());
        // The last event is the voice; a stop of the voice from the previous round may come before
        // it.
        EXPECT_EQ(events.back()->path, c.voice);
    }
}

TEST_F(FrameworkTest, QualityFrameSitsBehindTheIconCentred) {
    struct Case {
        int quality;
        const char* file;
    };
    // Qualities 1 to 4 have a file each. 5 has the last one, and values outside the range, 0 and 9
    // here, fall back to that same file instead of failing.
    for (const Case c : {Case{1, "res/uibag/xingnang_wupinlan_bai.png"}, Case{2, "res/uibag/xingnang_wupinlan_lv.png"},
                         Case{3, "res/uibag/xingnang_wupinlan_lan.png"}, Case{4, "res/uibag/xingnang_wupinlan_zi.png"},
                         Case{5, "res/uibag/xingnang_wupinlan_cheng.png"}, Case{0, "res/uibag/xingnang_wupinlan_cheng.png"},
                         Case{9, "res/uibag/xingnang_wupinlan_cheng.png"}}) {
        SCOPED_TRACE(c.quality);
        engine::Node* const icon = engine::Node::create();
        icon->setContentSize(engine::Size(100, 80));
        Form::setSlotQualityImg(c.quality, icon);
        const std::vector<engine::Sprite*> frames = helpers::childrenOf<engine::Sprite>(icon);
        ASSERT_EQ(frames.size(), 1u);
        EXPECT_EQ(frames[0]->getTexturePath(), c.file);
        EXPECT_EQ(frames[0]->getTag(), Form::kQualityFrameTag);
        EXPECT_EQ(frames[0]->getLocalZOrder(), -1);
        // Half of 100 by 80. The height differs from the width so that mixed-up axes would show.
        EXPECT_EQ(frames[0]->getPosition(), engine::Vec2(50, 40));

        engine::Node* const star = engine::Node::create();
        star->setContentSize(engine::Size(100, 80));
        Form::setSlotQualityImg_Xingzhou(c.quality, star);
        const std::vector<engine::Sprite*> starFrames = helpers::childrenOf<engine::Sprite>(star);
        ASSERT_EQ(starFrames.size(), 1u);
        EXPECT_EQ(starFrames[0]->getTexturePath(), c.file);
        // As a result, code that looks for a frame by kQualityFrameTag does not find the one on a
        // star item.
        EXPECT_NE(starFrames[0]->getTag(), Form::kQualityFrameTag);  // the star-item frame is not tagged
    }
}

TEST_F(FrameworkTest, LevelBadgeInTheCornerOrAtTheTop) {
    struct Case {
        // True puts the badge into the upper left corner with a margin of 5, false puts it in the
        // middle of the top edge without one.
        bool corner;
        int plus;
    };
    for (const Case c : {Case{true, 0}, Case{true, 3}, Case{false, 0}, Case{false, 12}}) {
        SCOPED_TRACE(std::to_string(c.corner) + " +" + std::to_string(c.plus));
        engine::Node* const icon = engine::Node::create();
        icon->setContentSize(engine::Size(100, 100));
        Form::setEquipLevel(icon, 7, c.plus, c.corner);

        const std::vector<engine::Sprite*> badges = helpers::childrenOf<engine::Sprite>(icon);
        ASSERT_EQ(badges.size(), 1u);
        engine::Sprite* const badge = badges[0];
        EXPECT_EQ(badge->getTexturePath(), "res/uiitemproperty/tankuang_xingji.png");
        EXPECT_EQ(badge->getLocalZOrder(), 11);
        const engine::Size b = badge->getContentSize();
        // On the icon of 100 by 100 a badge of 20 by 20 would be at (15, 85) in the corner and at
        // (50, 90) at the top.
        const engine::Vec2 expected = c.corner ? engine::Vec2(b.width / 2 + 5, 100 - b.height / 2 - 5)
                                               : engine::Vec2(50, 100 - b.height / 2);
        EXPECT_EQ(badge->getPosition(), expected);

        const std::vector<engine::Label*> labels = helpers::childrenOf<engine::Label>(icon);
        // A plus of 0 adds no second label, so an item that was not raised shows its level alone.
        ASSERT_EQ(labels.size(), c.plus > 0 ? 2u : 1u);
        // The level has to be added before the plus, as the two are told apart by their order
        // among the children.
        engine::Label* const level = labels[0];
        EXPECT_EQ(level->getString(), "7");
        EXPECT_EQ(level->getFont(), "res/font/xingjian.ttf");
        EXPECT_TRUE(level->isTTF());
        EXPECT_EQ(level->getFontSize(), 18.f);
        EXPECT_EQ(level->getOutlineSize(), 2);
        EXPECT_EQ(level->getPosition(), badge->getPosition());
        // Same order as the badge, which it shares its position with; it shows on top because it
        // is added after it.
        EXPECT_EQ(level->getLocalZOrder(), 11);
        if (c.plus == 0) {
            continue;  // no "+" text
        }
        engine::Label* const plus = labels[1];
        EXPECT_EQ(plus->getString(), "+" + std::to_string(c.plus));
        EXPECT_EQ(plus->getFont(), "Arial");
        EXPECT_EQ(plus->getFontSize(), 16.f);
        EXPECT_EQ(plus->getTextColor().g, 255);
        EXPECT_EQ(plus->getTextColor().r, 0);
        const engine::Size t = plus->getContentSize();
        // Placed by its own size. A text of 20 by 16 would be at (80, 16) in the corner form and
        // at (50, 8) otherwise.
        EXPECT_EQ(plus->getPosition(),
                  c.corner ? engine::Vec2(100 - t.width, t.height) : engine::Vec2(50, t.height / 2));
    }
}

TEST_F(FrameworkTest, SecondaryPropertyWording) {
    struct Case {
        int equip;
        int prefix;
        int value;
        const char* text;
    };
    // The value is printed as it was given; only the maximum in brackets is worked out. With base
    // 10 for prefix 9 the result lies below 1 and shows as 0, while 1115 has a larger base for the
    // same prefix and reaches 8.
    const Case cases[] = {
        // EffectType 1: the value and the table's maximum, both in percent.
        {1001, 1, 4, "Ice attack +4% (up to 6%)"},
        // Otherwise the value and max / 100 x the item's base for the prefix (1101: base 10 for 9).
        {1101, 9, 5, "Attack +5 (up to 0)"},
        {1115, 9, 5, "Attack +5 (up to 8)"},
        {1115, 11, 7, "Blood +7 (up to 0)"},  // no pair for the prefix: base 0
        {1105, 6, 3, "Fire defence +3% (up to 5%)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Form::getSencondPropertyString(c.equip, c.prefix, c.value), c.text);
    }
    // An unknown prefix gives an empty text, not a half-filled sentence.
    EXPECT_EQ(Form::getSencondPropertyString(1001, 999, 1), "");  // no prefix row
}

// A screen whose root holds a tagged node two levels down.
struct TaggedForm : Form {
    static constexpr int kWindowId = WINDOW_BAG;
    TaggedForm() : Form(kWindowId) {}
    bool init() override {
        // The base must be set up first; if it fails, nothing is added to the screen.
        if (!Form::init()) {
            return false;
        }
        engine::Node* const root = engine::Node::create();
        root->setPosition(100, 200);
        addChild(root);
        // Names the node from which the lookups by tag start; adding it as a child does not do
        // that.
        setRootNode(root);
        engine::Node* const panel = engine::Node::create();
        panel->setPosition(10, 20);
        root->addChild(panel);
        engine::Node* const target = engine::Node::create();
        target->setTag(77);
        target->setContentSize(engine::Size(30, 40));
        target->setPosition(5, 6);
        // Two parents with offsets of their own lie above the target, so its own position differs
        // from the world position.
        panel->addChild(target);
        return true;
    }
};

TEST_F(FrameworkTest, TagLookupFindsTheNodeAnywhereBelowTheRoot) {
    TaggedForm* const form = UIFactory::instance()->show<TaggedForm>();
    ASSERT_NE(form, nullptr);
    // The offsets add up along the way: 100 + 10 + 5 = 115 and 200 + 20 + 6 = 226.
    EXPECT_EQ(form->getNodeWorldPosition(77), engine::Vec2(115, 226));
    EXPECT_EQ(form->getNodeSize(77).width, 30.f);
    EXPECT_EQ(form->getNodeSize(77).height, 40.f);
}

// --- The show mechanism: failures and data fetched first --------------------------------------

// A screen whose initialisation fails after Form's own (which put it into the scene).
struct FailingForm : Form {
    static constexpr int kWindowId = WINDOW_SHOP;
    // Counts living objects: the constructor adds one and the destructor takes one off, so 0 after
    // a failed show means the screen was really destroyed.
    static int alive;
    FailingForm() : Form(kWindowId) { ++alive; }
    ~FailingForm() override { --alive; }
    // The base runs first and then the result is false regardless. Written the other way round,
    // the base would be skipped and there would be nothing to undo.
    bool init() override { return Form::init() && false; }
};
int FailingForm::alive = 0;

TEST_F(FrameworkTest, AScreenThatFailsToInitialiseIsReleasedAndUnregistered) {
    // Taken beforehand, because the scene may hold children of its own that have to survive.
    const std::size_t children = scene()->getChildren().size();
    EXPECT_EQ(UIFactory::instance()->show<FailingForm>(), nullptr);
    EXPECT_EQ(FailingForm::alive, 0);
    EXPECT_EQ(open(WINDOW_SHOP), nullptr);
    EXPECT_EQ(scene()->getChildren().size(), children);
    // The count of open screens must fall back too, or later screens would be placed too high.
    EXPECT_EQ(SceneManager::instance()->getOpenFormCount(), 0);
}

TEST_F(FrameworkTest, DataFirstScreensWaitForTheirAnswer) {
    using Mail = PlainForm<WINDOW_MAIL>;
    using Rank = PlainForm<WINDOW_RANK>;
    guiServices().chapterLevelReached = [](int) { return 99; };
    UIFactory* const factory = UIFactory::instance();
    bool loaded = false;
    int requests = 0;
    // The first function tells whether the data is there, the second sends the request. Both work
    // on the locals above, so the test can change the answer between calls.
    const UIFactory::DataFetch fetch{[&] { return loaded; }, [&] { ++requests; }};

    // Not loaded: the waiting form and a request, no screen; asked again, it asks again.
    EXPECT_EQ(factory->showAfterFetch<Rank>(fetch), nullptr);
    EXPECT_EQ(factory->showAfterFetch<Rank>(fetch), nullptr);
    // The second call was not swallowed by the wait already running: two calls, two requests.
    EXPECT_EQ(requests, 2);
    EXPECT_NE(open(WINDOW_WAIT), nullptr);
    EXPECT_EQ(open(WINDOW_RANK), nullptr);

    // The answer arrived: the screen opens without a request, once.
    loaded = true;
    // Opens at once because the data counts as loaded; the second call gets null from the
    // one-screen rule, not from a missing answer.
    EXPECT_NE(factory->showAfterFetch<Mail>(fetch), nullptr);
    EXPECT_EQ(factory->showAfterFetch<Mail>(fetch), nullptr);
    EXPECT_EQ(requests, 2);

    // A locked gate (rankings: 17) neither asks nor waits.
    guiServices().chapterLevelReached = [](int) { return 0; };
    loaded = false;
    EXPECT_EQ(factory->showAfterFetch<Rank>(fetch), nullptr);
    // Still 2 although the data is again not loaded, so the gate is checked before the fetch.
    EXPECT_EQ(requests, 2);
}

TEST_F(FrameworkTest, AWaitingScreenOpensWhenItsWindowsDataArrivesAndOnlyThen) {
    using Rank = PlainForm<WINDOW_RANK>;
    guiServices().chapterLevelReached = [](int) { return 99; };
    UIFactory* const factory = UIFactory::instance();
    bool loaded = false;
    int requests = 0;
    // The request marks the data as loaded at once, yet the call still returns null: the screen
    // comes with the notification, not with the flag.
    const UIFactory::DataFetch fetch{[&] { return loaded; }, [&] { ++requests; loaded = true; }};
    EXPECT_EQ(factory->showAfterFetch<Rank>(fetch), nullptr);
    EXPECT_TRUE(factory->isWaitingForData(WINDOW_RANK));

    // Another window's data opens nothing; the rankings' opens the screen, without a new request.
    notify::post(WINDOW_DATA_ARRIVED, WindowData{WINDOW_MAIL, 0});
    EXPECT_EQ(open(WINDOW_RANK), nullptr);
    notify::post(WINDOW_DATA_ARRIVED, WindowData{WINDOW_RANK, 0});
    EXPECT_NE(open(WINDOW_RANK), nullptr);
    // When the notification opens the screen, the data is already loaded, so it takes the direct
    // way and the count stays at 1.
    EXPECT_EQ(requests, 1);
    EXPECT_FALSE(factory->isWaitingForData(WINDOW_RANK));

    // The wait is used up: closed and arriving again, nothing reopens it.
    open(WINDOW_RANK)->removeFromParentAndCleanup(true);
    step(1);
    ASSERT_EQ(open(WINDOW_RANK), nullptr);
    // The data is loaded and the gate is open, so only the used-up wait keeps the screen closed.
    notify::post(WINDOW_DATA_ARRIVED, WindowData{WINDOW_RANK, 0});
    EXPECT_EQ(open(WINDOW_RANK), nullptr);

    // A wait of its own hands the opener what arrived (a profile's rank position); the newest
    // wait of a window wins.
    std::vector<int> opened;
    // This opener writes the negative index, so that it could be recognised if it ran: -3 in the
    // list would mean the older wait had not been replaced.
    factory->openWhenDataArrives(WINDOW_PLAYER_INFO, [&opened](const WindowData& data) { opened.push_back(-data.index); });
    factory->openWhenDataArrives(WINDOW_PLAYER_INFO, [&opened](const WindowData& data) { opened.push_back(data.index); });
    notify::post(WINDOW_DATA_ARRIVED, WindowData{WINDOW_PLAYER_INFO, 3});
    notify::post(WINDOW_DATA_ARRIVED, WindowData{WINDOW_PLAYER_INFO, 4});
    // The newer opener got index 3 and was used up by it; the second arrival, 4, found no wait.
    EXPECT_EQ(opened, std::vector<int>{3});
}
