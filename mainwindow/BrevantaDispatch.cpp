// Replies of the web API: the dispatcher, downloaded pictures, the shared
// reply codes and the home banners.
// Bodies come with their feature; until then each one leaves everything as it is.

#include "mainwindow/Brevanta.h"

void Brevanta::savePicture(QByteArray, CDatabind*) {}

void Brevanta::handleReplyCode(int, const QString&) {}

void Brevanta::on_receiveUrlData(qob::MessageCatetory, const QByteArray&) {}

void Brevanta::on_pictureMessage(QObjectUserData*, const QByteArray&) {}

void Brevanta::on_pictureError(QObjectUserData*, const QString&) {}

void Brevanta::updateDataReadProgress(qlonglong, qlonglong) {}

void Brevanta::on_receiveError(qob::MessageCatetory, const QByteArray&) {}

void Brevanta::handleBannerReply(const QByteArray&) {}

void Brevanta::handleIndexNoticeReply(const QByteArray&) {}
