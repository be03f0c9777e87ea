// A game's detail page: its video, its text and picture lines, and the
// favourite button.

#include "mainwindow/Brevanta.h"
#include "ui_Brevanta.h"

#include "core/AsynMgr.h"
#include "core/SelectionState.h"
#include "dialogs/notice/LoginUseDialog.h"
#include "framework/GameLabel.h"
#include "framework/WebViewSlot.h"
#include "net/HttpMgr.h"
#include "net/ReplyEnvelope.h"
#include "net/ReplyLists.h"

#include <QFileInfo>
#include <QFont>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QScrollBar>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Texts from the service are loaded only when they are web addresses; any
// other text stays text, whatever suffix it carries.
bool isWebAddress(const QString& text)
{
    // Strict parsing makes a text with a raw space invalid, so a sentence that only mentions
    // "cover.png" fails here. The host and scheme tests then drop valid but relative texts such as
    // "cover.png" itself, and schemes such as file.
    const QUrl url(text, QUrl::StrictMode);
    return url.isValid() && !url.host().isEmpty()
           && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"));
}

// Only an exact "success" counts; these replies never reach the shared reply codes.
bool succeeded(const QByteArray& bytes)
{
    return qob::readEnvelope(bytes).succeeded;
}

// Empty text, text that is no number and values beyond the range of int all give 0, so a favourite
// request made with no game selected carries the id 0.
int decimalOrZero(const QString& text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? value : 0;
}

} // namespace

// Returns the suffix's place in the table counted from 1, or 0 for no picture. The suffix may
// stand anywhere and its case matters: "a.png?w=200" gives 2, "A.PNG" gives 0, and "x.gif.png"
// gives 2 because ".png" is tried before ".gif".
int Brevanta::pictureKind(const QString& text)
{
    // The order is part of the result: pictureLine() takes kind 5 to be the animated one, so a new
    // suffix must not move ".gif" away from the fifth place without a change there.
    const char* const suffixes[] = {".bmp", ".png", ".jpg", ".jpeg", ".gif"};
    for (int kind = 0; kind < 5; ++kind)
        if (text.contains(QLatin1String(suffixes[kind])))
            return kind + 1;
    return 0;
}

// Takes the page down completely, so that the next detail starts with no layout and no web view.
// It does nothing when no page has been built.
void Brevanta::clearGameDetail()
{
    if (!gameDetailLayout)
        return;
    // takeAt() hands the item over to the caller, and deleting a widget's item does not delete the
    // widget, so both are deleted here.
    while (QLayoutItem* item = gameDetailLayout->takeAt(0)) {
        // The web view is passed over because it is deleted once below, whether or not it was in
        // the layout; deleting it here as well would free it twice.
        if (item->widget() != ui.m_Video)
            delete item->widget();
        delete item;
    }
    delete ui.m_Video;
    ui.m_Video = nullptr;
    // A widget holds one layout at a time. The old one must go, and the pointer become null,
    // before the next heading or line creates another on the same widget.
    delete gameDetailLayout;
    gameDetailLayout = nullptr;
}

// Opens the page of the game in g_selectedGameId. The slot does not read the id from the tile that
// sent the signal, so the id must be set before this runs.
void Brevanta::on_game_bt()
{
    moduleCode = QStringLiteral("6");
    // The detail reply appends to whatever layout exists, so without this the new game's lines
    // would land below those of the previous one.
    clearGameDetail();
    auto* state = qob::AsynMgr::instance();
    state->setGamePageOpen(true);
    auto* http = qob::HttpMgr::instance();
    http->getGameLibraryGameNodeIdInfoNames(state->sessionToken(), g_selectedGameId);
    http->getGameLibraryGameNodeIdInfo(state->sessionToken(), g_selectedGameId);
    http->getGameLibraryGameDetail(state->sessionToken(), g_selectedGameId);
    state->setGameMode(true);
}

namespace {

// A line's text as a picture when it names one by a web address, else nothing.
GameLabel* pictureLine(const QString& text)
{
    // Both tests are needed: the suffix alone would accept ordinary prose, and the address alone
    // would accept a link to a page.
    const int kind = Brevanta::pictureKind(text);
    if (kind == 0 || !isWebAddress(text))
        return nullptr;
    auto* label = new GameLabel();
    if (kind == 5)
        label->setGifUrl(text);
    else
        label->setImageUrl(text);
    return label;
}

QLabel* textLine(const QString& text, int pixelSize)
{
    auto* label = new QLabel(text);
    QFont font(QStringLiteral("Microsoft YaHei"));
    font.setPixelSize(pixelSize);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: #716f64;"));
    return label;
}

} // namespace

// Adds a line of the given size without word wrap. Like addGameDetailLine(), it creates the layout
// on demand, since either may be the first call after clearGameDetail().
void Brevanta::addGameDetailHeading(const QString& text, int pixelSize)
{
    if (!gameDetailLayout)
        gameDetailLayout = new QVBoxLayout(ui.widget_video);
    if (GameLabel* picture = pictureLine(text)) {
        gameDetailLayout->addWidget(picture);
        return;
    }
    gameDetailLayout->addWidget(textLine(text, pixelSize));
}

// Body text differs from a heading in its fixed 16 pixel size and its word wrap, which lets long
// descriptions flow inside the page.
void Brevanta::addGameDetailLine(const QString& text)
{
    if (!gameDetailLayout)
        gameDetailLayout = new QVBoxLayout(ui.widget_video);
    if (GameLabel* picture = pictureLine(text)) {
        gameDetailLayout->addWidget(picture);
        return;
    }
    QLabel* label = textLine(text, 16);
    label->setWordWrap(true);
    gameDetailLayout->addWidget(label);
}

// Fills the page from one reply, from top to bottom. An empty or failed reply returns before
// anything is touched, so the page stays as it was.
void Brevanta::handleGameDetailReply(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return;
    const qob::ReplyEnvelope reply = qob::readEnvelope(bytes);
    if (reply.failed)
        return;
    const QJsonObject data = reply.data.toObject();
    const QString gameName = records::text(data, QStringLiteral("gameName"));
    const QString videoUrl = records::text(data, QStringLiteral("videoUrl"));
    const QString productId = records::numberText(data, QStringLiteral("productId"));
    const QString gameInfo = records::text(data, QStringLiteral("gameInfo"));
    const QString introduction = records::text(data, QStringLiteral("gameIntroduction"));
    const QJsonArray pictures = qob::listEntries(data.value(QStringLiteral("imageUrlList")));
    const QString deploy = records::text(data, QStringLiteral("gameDeploy"));
    const QString tips = records::text(data, QStringLiteral("gameTips"));
    const int collected = records::number(data, QStringLiteral("colletFlag"));

    // Index 1 is the page for a game that is already a favourite, the same one that
    // handleCollectGameReply() shows; a flag other than 1 counts as not collected.
    ui.stackedWidget_18->setCurrentIndex(collected == 1 ? 1 : 0);
    auto* state = qob::AsynMgr::instance();
    state->setProductId(productId.toInt());
    ui.stackedWidget_6->setCurrentIndex(6);
    qob::HttpMgr::instance()->getProductDeployDetail(productId, state->sessionToken());

    gameVideoUrl = videoUrl;
    const QUrl video(gameVideoUrl, QUrl::TolerantMode);
    if (!gameVideoUrl.isEmpty() && isWebAddress(gameVideoUrl)
        && QFileInfo(video.path()).fileName().contains(QLatin1String(".webm"))) {
        // The web engine starts only for a detail that plays a video.
        if (!ui.m_Video)
            ui.m_Video = new WebViewSlot();
        ui.widget_video->setFixedWidth(825);
        if (!gameDetailLayout)
            gameDetailLayout = new QVBoxLayout(ui.widget_video);
        ui.m_Video->load(video);
        // Index 0 keeps the video above the text, even when the layout already holds lines.
        gameDetailLayout->insertWidget(0, ui.m_Video);
    }

    addGameDetailHeading(gameName, 32);
    addGameDetailLine(QString(82, QLatin1Char('-')));
    // Empty lines serve as vertical gaps here and below.
    addGameDetailLine(QString());
    addGameDetailLine(gameInfo);
    addGameDetailLine(QString());
    // Each optional section is skipped together with its title and gaps, so a missing text leaves
    // no bare heading.
    if (!introduction.isEmpty()) {
        addGameDetailHeading(QStringLiteral("【游戏介绍】"), 20);
        addGameDetailLine(QString());
        addGameDetailLine(introduction);
        addGameDetailLine(QString());
    }
    if (!pictures.isEmpty()) {
        addGameDetailHeading(QStringLiteral("【游戏截图】"), 20);
        addGameDetailLine(QString());
        // Entries take the same path as text: a picture address becomes a picture, other text is
        // shown as it is, and an entry that is no string gives an empty line.
        for (const QJsonValue& picture : pictures)
            addGameDetailLine(picture.toString());
    }
    if (!deploy.isEmpty()) {
        addGameDetailHeading(QStringLiteral("【游戏配置】"), 20);
        addGameDetailLine(QString());
        addGameDetailHeading(deploy, 20);
        addGameDetailLine(QString());
    }
    if (!tips.isEmpty()) {
        addGameDetailHeading(tips, 16);
        addGameDetailLine(QString());
    }
    on_jumpdetailspagevideo();
    // The scroll area is shared by all games, so the position left by the previous one is reset.
    ui.scrollArea_2->verticalScrollBar()->setValue(0);
}

// Only sends the request; the button changes once handleCollectGameReply() sees a success, so a
// refused request leaves it as it was.
void Brevanta::Collection_game()
{
    qob::HttpMgr::instance()->postGameLibraryGameCollect(decimalOrZero(g_selectedGameId), getToken());
}

void Brevanta::Delete_collection_game()
{
    qob::HttpMgr::instance()->deleteGameLibraryGameCollect(decimalOrZero(g_selectedGameId), getToken());
}

void Brevanta::handleCollectGameReply(const QByteArray& bytes)
{
    if (succeeded(bytes))
        ui.stackedWidget_18->setCurrentIndex(1);
}

void Brevanta::handleUncollectGameReply(const QByteArray& bytes)
{
    if (!succeeded(bytes))
        return;
    ui.stackedWidget_18->setCurrentIndex(0);
    // Loads the current list again from page 1, so that an open favourites list drops the game
    // just removed.
    on_game_menu(true);
}

void Brevanta::handleGameFeedbackReply(const QByteArray& bytes)
{
    if (!succeeded(bytes))
        return;
    if (taskBox)
        taskBox->hide();
    showMessageDialog(QString(), QStringLiteral("反馈成功"), QString());
}
