// Back button, account drop-down, ticker, web links and small handlers.
// Bodies come with their feature; until then each one leaves everything as it is.

#include "mainwindow/Brevanta.h"

GameButton* Brevanta::gameButtonAt(int)
{
    return nullptr;
}

void Brevanta::on_returnmaininterface() {}

void Brevanta::on_pushSetup() {}

void Brevanta::on_login_main() {}

void Brevanta::scrollCaption() {}

void Brevanta::m_phoneErro() {}

void Brevanta::hide_login_in_btn() {}

void Brevanta::on_pushCloudgame(bool) {}

void Brevanta::on_pushagreement() {}
