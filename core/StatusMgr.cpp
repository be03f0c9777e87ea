/*
 * Passes texts and pictures on to whichever tiles, labels and banner widgets are bound at that
 * moment. A setImage call either starts a download or hands over a path kept from an earlier one;
 * a finished download enters through updatePicture, where its tag picks the member that keeps the
 * path and the widget that gets it. Tiles are reached through a function table shared by all
 * holders, which must be set before a tile is bound.
 */
#include "core/StatusMgr.h"

#include "core/WebAddress.h"
#include "net/HttpMgr.h"
#include "platform/Logging.h"

#include <QLabel>

namespace qob {

namespace {
// Set by the framework before it makes its first tile; no tile can be bound
// before that.
StatusMgr::TileAccess g_tiles{};
} // namespace

void StatusMgr::setTileAccess(const TileAccess& access)
{
    // The table is copied, so the caller's may go away. Its functions are called without a null
    // test: all five must be filled in.
    g_tiles = access;
}

StatusMgr::StatusMgr(QObject* parent)
    : QObject(parent)
{
}

QString StatusMgr::fieldText1() const
{
    return mainButton ? g_tiles.productId(mainButton) : QString();
}

QString StatusMgr::fieldText2() const
{
    return mainButton ? g_tiles.statusText(mainButton) : QString();
}

QString StatusMgr::fieldText3() const
{
    return mainButton ? g_tiles.tag(mainButton) : QString();
}

// Acts on the index tile; setMainSelected is its counterpart for the main tile.
void StatusMgr::setWidgetState(bool value)
{
    if (indexButton)
        g_tiles.setSelected(indexButton, value);
}

void StatusMgr::setMainSelected(bool value)
{
    if (mainButton)
        g_tiles.setSelected(mainButton, value);
}

void StatusMgr::giveTile(GameButton* tile, const QString& path, int slot)
{
    if (tile)
        g_tiles.givePicture(tile, path, slot);
}

void StatusMgr::setName(const QString& name)
{
    m_name = name;
}

QString StatusMgr::name() const
{
    return m_name;
}

// Without a label the text is dropped, not kept: a label bound later shows nothing of it until the
// next call.
void StatusMgr::setLabelText(QLabel* label, const QString& text)
{
    if (label)
        label->setText(text);
}

void StatusMgr::setText1(const QString& text)
{
    setLabelText(label1, text);
}
void StatusMgr::setText2(const QString& text)
{
    setLabelText(label2, text);
}
void StatusMgr::setText3(const QString& text)
{
    setLabelText(label3, text);
}
void StatusMgr::setText4(const QString& text)
{
    setLabelText(label4, text);
}
void StatusMgr::setText5(const QString& text)
{
    setLabelText(label5, text);
}
void StatusMgr::setText6(const QString& text)
{
    setLabelText(label6, text);
}

void StatusMgr::requestPicture(const QString& url, int tag)
{
    // Addresses come from the service: only web addresses are fetched.
    if (!isWebAddress(QUrl(url, QUrl::TolerantMode))) {
        qCDebug(lcPicture) << "status picture" << tag << "has no web address, nothing fetched";
        return;
    }
    // The binding carries this holder and the tag, which is how the finished file finds its case
    // in updatePicture.
    auto* binding = new CDatabind();
    binding->init(this, tag);
    if (HttpMgr::instance()->downloadPicture(url, binding) != 0)
        delete binding; // refused: the binding was not taken over
}

// Unbound entries are skipped; a widget held in both entries is called twice.
void StatusMgr::givePair(CPictureUpdata* const pair[2], const QString& path, int slot)
{
    for (int i = 0; i < 2; ++i)
        if (pair[i])
            pair[i]->updatePicture(path, slot);
}

void StatusMgr::setImage0(const QString& url)
{
    requestPicture(url, 0);
}
void StatusMgr::setImage1(const QString& url)
{
    requestPicture(url, 1);
}

// The path stays empty until updatePicture stores one, so two calls before the first arrival start
// two requests. A call after it ignores the address and gives the kept file to the tile as slot 0.
void StatusMgr::setImage2(const QString& url)
{
    if (indexPicturePath.isEmpty())
        requestPicture(url, 2);
    else
        giveTile(indexButton, indexPicturePath, 0);
}

// Shares the index tile with setImage2 but keeps its own path and fills slot 1, so neither picture
// replaces the other's path.
void StatusMgr::setImage3(const QString& url)
{
    if (chargingPicturePath.isEmpty())
        requestPicture(url, 3);
    else
        giveTile(indexButton, chargingPicturePath, 1);
}

// A stored banner goes out with slot 1, as on its arrival: the widget then
// treats a reused picture exactly like a fresh one.
void StatusMgr::setImage4(const QString& url)
{
    if (bannerPicturePath1.isEmpty())
        requestPicture(url, 4);
    else
        givePair(bannerWidgets1, bannerPicturePath1, 1);
}

void StatusMgr::setImage5(const QString& url)
{
    if (bannerPicturePath2.isEmpty())
        requestPicture(url, 5);
    else
        givePair(bannerWidgets2, bannerPicturePath2, 1);
}

void StatusMgr::setImage6(const QString& url)
{
    if (bannerPicturePath3.isEmpty())
        requestPicture(url, 6);
    else
        givePair(bannerWidgets3, bannerPicturePath3, 1);
}

// Tag and slot are different numbers: tag 3 goes to slot 1 of the index tile, tag 4 to slot 1 of
// the first banner pair. For tags 2 to 6 the path is kept even when no widget is bound, so a later
// setImage call can deliver it; for tags 0 and 1 it is lost without a main tile. Other tags are
// ignored.
void StatusMgr::updatePicture(QString filePath, int tag)
{
    switch (tag) {
    case 0:
        giveTile(mainButton, filePath, 0);
        break;
    case 1:
        giveTile(mainButton, filePath, 1);
        break;
    case 2:
        indexPicturePath = filePath;
        giveTile(indexButton, filePath, 0);
        break;
    case 3:
        chargingPicturePath = filePath;
        giveTile(indexButton, filePath, 1);
        break;
    case 4:
        bannerPicturePath1 = filePath;
        givePair(bannerWidgets1, filePath, 1);
        break;
    case 5:
        bannerPicturePath2 = filePath;
        givePair(bannerWidgets2, filePath, 1);
        break;
    case 6:
        bannerPicturePath3 = filePath;
        givePair(bannerWidgets3, filePath, 1);
        break;
    default:
        break;
    }
}

// Binding just stores the pointer, without taking ownership or delivering pictures that arrived
// earlier; null unbinds.
void StatusMgr::bindMainButton(GameButton* button)
{
    mainButton = button;
}
void StatusMgr::bindIndexButton(GameButton* button)
{
    indexButton = button;
}

void StatusMgr::bindBannerPair1(CPictureUpdata* widget)
{
    bannerWidgets1[0] = bannerWidgets1[1] = widget;
}

void StatusMgr::bindBannerPair2(CPictureUpdata* widget)
{
    bannerWidgets2[0] = bannerWidgets2[1] = widget;
}

void StatusMgr::bindBannerPair3(CPictureUpdata* widget)
{
    bannerWidgets3[0] = bannerWidgets3[1] = widget;
}

void StatusMgr::bindLabel1(QLabel* label)
{
    label1 = label;
}

// One label serves both texts, so of setText2 and setText3 the later call is what shows.
void StatusMgr::bindLabels2And3(QLabel* label)
{
    label2 = label3 = label;
}

void StatusMgr::bindLabel4(QLabel* label)
{
    label4 = label;
}
void StatusMgr::bindLabel5(QLabel* label)
{
    label5 = label;
}
void StatusMgr::bindLabel6(QLabel* label)
{
    label6 = label;
}

void StatusMgr::setSpare(const QString&, int) {}
void StatusMgr::setSpare(const QString&) {}

} // namespace qob
