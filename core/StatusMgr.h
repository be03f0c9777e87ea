#pragma once

#include "core/CDatabind.h"

#include <QObject>
#include <QString>

class GameButton;
class QLabel;

namespace qob {

// The texts and pictures of one product (configuration), for the widgets
// that show them. The session-state store keeps one per product id; the
// product-detail reply fills it and the connect flows read its texts.
// Pictures arrive through the picture delivery, tagged 0 to 6.
class StatusMgr : public QObject, public CPictureUpdata
{
    Q_OBJECT
public:
    explicit StatusMgr(QObject* parent = nullptr);

    void setName(const QString& name);
    QString name() const;

    void setText1(const QString& text);
    void setText2(const QString& text);
    void setText3(const QString& text);
    void setText4(const QString& text);
    void setText5(const QString& text);
    void setText6(const QString& text);

    // Product id, status text and tag text of the main tile; empty without one.
    QString fieldText1() const;
    QString fieldText2() const;
    QString fieldText3() const;

    void setWidgetState(bool selected);
    void setMainSelected(bool selected);

    // Tags 0 and 1 are always downloaded; tags 2 to 6 reuse a picture the
    // holder already has, whatever address the call names.
    void setImage0(const QString& url);
    void setImage1(const QString& url);
    void setImage2(const QString& url);
    void setImage3(const QString& url);
    void setImage4(const QString& url);
    void setImage5(const QString& url);
    void setImage6(const QString& url);

    void updatePicture(QString filePath, int tag) override;

    void bindMainButton(GameButton* button);
    void bindIndexButton(GameButton* button);
    void bindBannerPair1(CPictureUpdata* widget);
    void bindBannerPair2(CPictureUpdata* widget);
    void bindBannerPair3(CPictureUpdata* widget);
    void bindLabel1(QLabel* label);
    void bindLabels2And3(QLabel* label);
    void bindLabel4(QLabel* label);
    void bindLabel5(QLabel* label);
    void bindLabel6(QLabel* label);

    // The tiles are framework widgets, a layer above this one: the framework
    // tells the holder how to read, select and feed them before the first
    // tile exists (framework/StatusMgrTiles.cpp).
    struct TileAccess
    {
        QString (*productId)(const GameButton*);
        QString (*statusText)(const GameButton*);
        QString (*tag)(const GameButton*);
        void (*setSelected)(GameButton*, bool);
        void (*givePicture)(GameButton*, const QString& path, int slot);
    };
    static void setTileAccess(const TileAccess& access);

    // Kept from the original design; nothing calls them.
    void setSpare(const QString& key, int value);
    void setSpare(const QString& key);
    bool isSpare1() const { return false; }
    bool isSpare2() const { return false; }

private:
    void requestPicture(const QString& url, int tag);
    static void giveTile(GameButton* tile, const QString& path, int slot);
    static void givePair(CPictureUpdata* const pair[2], const QString& path, int slot);
    static void setLabelText(QLabel* label, const QString& text);

    GameButton* mainButton = nullptr;
    GameButton* indexButton = nullptr;
    CPictureUpdata* bannerWidgets1[2] = {nullptr, nullptr};
    CPictureUpdata* bannerWidgets2[2] = {nullptr, nullptr};
    QLabel* label1 = nullptr;
    QLabel* label2 = nullptr;
    QLabel* label3 = nullptr;
    QLabel* label4 = nullptr;
    QLabel* label5 = nullptr;
    CPictureUpdata* bannerWidgets3[2] = {nullptr, nullptr};
    QLabel* label6 = nullptr;
    QString m_name;
    QString indexPicturePath;
    QString chargingPicturePath;
    QString bannerPicturePath1;
    QString bannerPicturePath2;
    QString bannerPicturePath3;
};

} // namespace qob
