// Back button, account drop-down, ticker, web links and small handlers.
// Bodies come with their feature; until then each one leaves everything as it is.

#include "mainwindow/Brevanta.h"

#include "SiteSettings.h"

#include <QDesktopServices>
#include <QUrl>

namespace {

// The site's pages open in the user's browser; what becomes of them there is
// not watched.
void openSitePage(const QString& pattern)
{
    QDesktopServices::openUrl(QUrl(pattern.arg(QStringLiteral(LUMORA_SITE_URL)), QUrl::TolerantMode));
}

} // namespace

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

void Brevanta::on_pushagreement()
{
    openSitePage(QStringLiteral("%1/agree/recharge-agreement"));
}

void Brevanta::on_pushagreement2()
{
    openSitePage(QStringLiteral("%1/agree/registration-agreement"));
}

void Brevanta::on_pushWebsite()
{
    openSitePage(QStringLiteral("%1/"));
}

void Brevanta::on_pushService()
{
    QDesktopServices::openUrl(QUrl(QStringLiteral(LUMORA_CHAT_ORIGIN "/wapchat.html?accessId=" LUMORA_CHAT_ACCESS_ID),
                                   QUrl::TolerantMode));
}
