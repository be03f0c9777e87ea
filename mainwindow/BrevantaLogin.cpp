// Phone, QQ and WeChat log-in, the kept token and log-out.
// Bodies come with their feature; until then each one leaves everything as it is.

#include "mainwindow/Brevanta.h"

QString Brevanta::getToken()
{
    return QString();
}

QString Brevanta::getUserId()
{
    return QString();
}

void Brevanta::storeLoginToken(const QString&) {}

void Brevanta::loadAccountExtras() {}

void Brevanta::clearSessionOnLogout() {}

void Brevanta::releaseOwnedObjects() {}

void Brevanta::setAppFolder(const QByteArray&) {}

void Brevanta::handleLoginReply(const QByteArray&) {}

void Brevanta::handleAuthBindReply(const QByteArray&) {}

void Brevanta::handlePhoneCodeReply(const QByteArray&) {}

void Brevanta::handleUserInfoReply(const QByteArray&) {}

void Brevanta::handleAutoLoginReply(const QByteArray&) {}

void Brevanta::handleWechatUserInfoReply(const QByteArray&) {}

void Brevanta::handleQqUserInfoReply(const QByteArray&) {}

void Brevanta::handleCaptchaReply(const QByteArray&) {}

void Brevanta::handleLastProductReply(const QByteArray&) {}

void Brevanta::handleLogoutReply(const QByteArray&) {}

void Brevanta::handleQqAuthReply(const QByteArray&) {}

void Brevanta::handleWechatAuthReply(const QByteArray&) {}

void Brevanta::handleWechatAuthInfoReply(const QByteArray&) {}

void Brevanta::handleQqAuthInfoReply(const QByteArray&) {}
