/*
 * Draws a 150 by 150 game tile with a cover, a caption and a small delete button. setCoverUrl
 * starts a download whose reply passes through replyFinished to coverStored, which ends in
 * gamebtnfinish or coverFailed; updatePicture takes pictures that are already local files. A press
 * publishes the game to the globals, AsynMgr and DataMgr before the click signal goes out, so the
 * ids and name must be set before the user can press. Hover and press share the highlighted flag
 * that paintEvent reads.
 */
#include "framework/GameButton.h"

#include "core/AsynMgr.h"
#include "core/DataMgr.h"
#include "core/SelectionState.h"
#include "framework/FrameworkResources.h"
#include "framework/StatusMgrTiles.h"
#include "net/HttpMgr.h"
#include "net/WidgetPictureDownload.h"

#include <QFontMetrics>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <utility>

namespace {
const QString kHighlightPicture = QStringLiteral(":/ui/2654.png");
const QString kFavouritesMenuId = QStringLiteral("0");

// Text that is not a whole decimal int gives 0: "12" gives 12, while "", "12a" and the overflowing
// "3000000000" give 0.
int decimalOrZero(const QString& text)
{
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    return ok ? value : 0;
}
} // namespace

GameButton::GameButton(QWidget* parent)
    : QPushButton(parent)
    , coverPath(kHighlightPicture)
    , highlightPath(kHighlightPicture)
    , deleteButton(new QPushButton(this))
    , tag0Path(kHighlightPicture)
    , coverLabel(new QLabel(this))
{
    ensureFrameworkResources();
    registerStatusMgrTiles();
    connect(this, &QPushButton::clicked, this, &GameButton::on_clicked);
    coverLabel->setGeometry(38, 30, 70, 70);
    setCursor(Qt::PointingHandCursor);
    setFixedSize(150, 150);

    // Sits flush in the top right corner, since 133 + 17 equals the tile width of 150.
    deleteButton->setGeometry(133, 0, 17, 17);
    deleteButton->setStyleSheet(QStringLiteral("border-image: url(:/ui/xxx.png);"));
    deleteButton->hide();
    connect(deleteButton, &QPushButton::clicked, this, &GameButton::D_delete_game);
}

void GameButton::setProductId(QString productId)
{
    m_productId = std::move(productId);
}

void GameButton::setGameId(QString gameId)
{
    m_gameId = std::move(gameId);
}

void GameButton::setGameName(QString name)
{
    gameName = std::move(name);
}

void GameButton::setImageUrl(QString url)
{
    imageUrl = std::move(url);
}

void GameButton::setVideoUrl(const QString&) {}

void GameButton::setStatusText(QString statusText)
{
    m_statusText = std::move(statusText);
}

void GameButton::setTag(QString tag)
{
    m_tag = std::move(tag);
}

void GameButton::setSelected(bool value)
{
    selected = value;
    update();
}

bool GameButton::isUrlEmpty() const
{
    // tag1Path is filled by updatePicture for a non-zero tag.
    return tag1Path.isEmpty();
}

bool GameButton::isUrlEmpty2() const
{
    // tag0Path starts as the built-in highlight picture, so this turns true only after an empty
    // path has been stored for tag 0.
    return tag0Path.isEmpty();
}

void GameButton::setCoverUrl(const QString& coverUrl, QString caption, const QString&)
{
    coverCaption = std::move(caption);
    // The reply is also the receiver of the abort timer below, so a reply deleted earlier drops
    // the pending abort.
    QNetworkReply* reply =
        qob::WidgetPictureDownload::start(this, coverUrl, this, &GameButton::replyFinished);
    if (!reply) {
        // Queued: the library connects to the tile only after this call.
        QMetaObject::invokeMethod(this, &GameButton::coverFailed, Qt::QueuedConnection);
        return;
    }
    // A server that trickles bytes never trips the idle bound; the library
    // waits for this cover no longer than the picture bound.
    QTimer::singleShot(qob::WidgetPictureDownload::limits().waitLimitMs, reply, &QNetworkReply::abort);
}

void GameButton::replyFinished(QNetworkReply* reply)
{
    qob::WidgetPictureDownload::finishStillLater(reply, this,
                                                 [this](const QString& path) { coverStored(path); });
}

void GameButton::coverStored(const QString& path)
{
    // An empty path means the download gave no file; the tile keeps the cover it had.
    if (path.isEmpty()) {
        emit coverFailed();
        return;
    }
    // Path and style are set before the signal, so its slots already see the new cover.
    coverPath = path;
    coverLabel->setStyleSheet(QStringLiteral("border-image: url(%1);border-radius:16px;").arg(path));
    emit gamebtnfinish();
    update();
}

void GameButton::showDeleteButton()
{
    if (g_gameMenuId == kFavouritesMenuId)
        deleteButton->show();
}

void GameButton::hideDeleteButton()
{
    // Does nothing under other menu ids, unlike leaveEvent, which hides the button whatever the
    // menu is.
    if (g_gameMenuId == kFavouritesMenuId)
        deleteButton->hide();
}

void GameButton::on_clicked()
{
    emit gamebtnClicked(clickMessage);
}

void GameButton::D_delete_game()
{
    // Only sends the request; the tile does not remove itself. A left press on the delete button
    // stays with that button, so it does not select the game.
    qob::HttpMgr::instance()->deleteGameLibraryGameCollect(decimalOrZero(m_gameId),
                                                           qob::AsynMgr::instance()->sessionToken());
}

void GameButton::updatePicture(QString filePath, int tag)
{
    // Tag 0 replaces the picture painted as the highlight and the cover path handed to DataMgr on
    // a press. Other tags share the second pair of paths.
    if (tag == 0) {
        coverPath = filePath;
        highlightPath = filePath;
        tag0Path = filePath;
    } else {
        tag1HighlightPath = filePath;
        tag1Path = filePath;
    }
    update();
}

void GameButton::mousePressEvent(QMouseEvent* event)
{
    // The selection is written before the base handler runs, so slots on pressed() and clicked()
    // already find this game. The globals keep the ids as text, while AsynMgr gets the number, or
    // 0 if the text is not one.
    g_selectedProductId = m_productId;
    g_selectedGameId = m_gameId;
    qob::AsynMgr::instance()->setGameId(decimalOrZero(g_selectedGameId));
    qob::DataMgr::instance()->setSelectedGame(coverPath, gameName);
    highlighted = true;
    QPushButton::mousePressEvent(event);
}

void GameButton::mouseReleaseEvent(QMouseEvent* event)
{
    // Cleared before the base handler emits clicked(). The highlight then stays off, even with the
    // pointer still over the tile, until the next enter or press.
    highlighted = false;
    QPushButton::mouseReleaseEvent(event);
}

void GameButton::enterEvent(QEvent* event)
{
    highlighted = true;
    hovered = true;
    if (g_gameMenuId == kFavouritesMenuId)
        deleteButton->show();
    update();
    QPushButton::enterEvent(event);
}

void GameButton::leaveEvent(QEvent* event)
{
    highlighted = false;
    hovered = false;
    deleteButton->hide();
    update();
    QPushButton::leaveEvent(event);
}

void GameButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The base paintEvent is not called, so no button frame appears; the cover label and delete
    // button are child widgets and paint themselves on top.
    if (highlighted)
        painter.drawPixmap(QRect(0, 0, 150, 150), QPixmap(highlightPath));
    const QString caption = text();
    if (caption.isEmpty())
        return;
    QFont font(QStringLiteral("Microsoft YaHei"));
    font.setPixelSize(14);
    painter.setFont(font);
    const QFontMetrics metrics(font);
    // Centres the caption: one 70 pixels wide starts at (150 - 70) / 2 = 40. One of 170 starts at
    // -10 and loses both ends.
    const int x = (width() - metrics.horizontalAdvance(caption)) / 2;
    // drawText takes the baseline, not the top. With an ascent of 15 and a descent of 4 it lies at
    // 150 + 15 - 4 - 40 = 121.
    const int y = height() + metrics.ascent() - metrics.descent() - 40;
    painter.setPen(QColor(highlighted ? QStringLiteral("#ffde2c") : QStringLiteral("#f7f3ea")));
    painter.drawText(x, y, caption);
}
