// Game actions that no control of the window starts: the look-up of a shown
// game, a confirmation box of the window's own, the game's desktop shortcut
// and the game's unlock.

#include "mainwindow/Brevanta.h"

#include "core/AsynMgr.h"
#include "framework/MessageYesNoDialog.h"
#include "net/ReplyEnvelope.h"
#include "platform/DesktopShortcut.h"
#include "platform/Logging.h"

#include <QLoggingCategory>

#include <memory>

std::optional<GameButtonInfo> Brevanta::on_gamebtnClicked(const QString& gameId) const
{
    for (const GameButtonInfo& game : shownGames)
        if (game.gameId == gameId)
            return game;
    return std::nullopt;
}

void Brevanta::show_messagebox_for_yesno()
{
    // No feature gives it a question: it asks with its form's own texts.
    const auto box = std::make_unique<MessageYesNoDialog>();
    placePopup(box.get(), true);
    box->exec();
    hideMask();
}

// The game page's reply has no effect.
void Brevanta::handleGamePageReply(const QByteArray&) {}

void Brevanta::handleGameShortcutReply(const QByteArray& bytes)
{
    const qob::ReplyEnvelope reply = qob::readEnvelope(bytes);
    if (!reply.succeeded)
        return;
    const QString gameName = records::text(reply.data.toObject(), QStringLiteral("gameName"));
    if (platform::removeDesktopShortcut(gameName))
        qCDebug(lcGameActions) << "the game's desktop shortcut removed";
}

// The unlock state is asked for nowhere; its reply has no effect.
void Brevanta::handleUnlockStatusReply(const QByteArray&) {}

void Brevanta::handleUnlockGameReply(const QByteArray& bytes)
{
    if (!qob::readEnvelope(bytes).succeeded)
        return;
    // A late unlock connects nobody who has left or signed in since.
    if (!qob::AsynMgr::instance()->isLoggedIn())
        return;
    on_pushConnectWI_1(false);
}
