// Configurations, games, queue and the cloud session.
// Bodies come with their feature; until then each one leaves everything as it is.

#include "mainwindow/Brevanta.h"

void Brevanta::on_gamebtnClicked(QString) {}

void Brevanta::show_messagebox_for_yesno() {}

void Brevanta::handleGamePageReply(const QByteArray&) {}

void Brevanta::handleGameShortcutReply(const QByteArray&) {}

void Brevanta::handleUnlockStatusReply(const QByteArray&) {}

void Brevanta::handleUnlockGameReply(const QByteArray&) {}
