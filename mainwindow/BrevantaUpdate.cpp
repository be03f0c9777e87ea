// Version check and self-update.
// Bodies come with their feature; until then each one leaves everything as it is.

#include "mainwindow/Brevanta.h"

void Brevanta::handleVersionReply(const QByteArray&) {}

void Brevanta::handleUpdateDownloadFailed(const QByteArray&) {}

void Brevanta::startWatchServer() {}
