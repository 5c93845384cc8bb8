#include "GUI/Play/GameOverForm.h"

#include "GUI/UIFactory.h"

GameOverForm* UIFactory::showGameOverForm(bool win) { return show<GameOverForm>(win); }

GameOverForm::GameOverForm(bool win) : Form(kWindowId), win_(win) {}

bool GameOverForm::init() { return Form::init(); }
void GameOverForm::initData() {}
void GameOverForm::onSelectButtonClicked(engine::ui::Widget*) {}
void GameOverForm::onBattleInfoButtonClicked(engine::ui::Widget*) {}
void GameOverForm::onCloseButtonClicked() {}
void GameOverForm::setUpVictory(engine::ui::Widget*, int) {}
void GameOverForm::setUpDefeat() {}
void GameOverForm::bindBattleInfo(engine::ui::Widget*) {}
