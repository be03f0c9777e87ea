#pragma once

#include <QButtonGroup>
#include <QByteArray>
#include <QList>
#include <QParallelAnimationGroup>
#include <QString>
#include <QWidget>

#include <memory>

class QAbstractButton;
class QLabel;
class QNetworkAccessManager;
class QNetworkReply;
class QPropertyAnimation;
class QTimer;
class Ui_BannaControl;

static const QByteArray kGeometryProperty = "geometry";
static const QString kPictureStyle = QStringLiteral("border-image:url(%1)");
static const QString kPlaceholderBanner = QStringLiteral(":/ui/banner.png");
static const QString kPlaceholderBannerLeft = QStringLiteral(":/ui/banner_left.png");
static const QString kPlaceholderBannerRight = QStringLiteral(":/ui/banner_right.png");

// One slide of the carousel with the places it moves to.
struct BannerItem
{
    QAbstractButton* dot = nullptr;
    QLabel* slide = nullptr;
    QLabel* backwardTarget = nullptr;
    QLabel* forwardTarget = nullptr;
    QPropertyAnimation* animation = nullptr;
};

// The home page's banner strip: three slides that rotate every three seconds
// once their three pictures are in, and open their link when clicked.
class BannaControl : public QWidget
{
    Q_OBJECT
public:
    explicit BannaControl(QWidget* parent = nullptr);
    ~BannaControl() override;

    // Starts the download of one banner's picture and returns at once. The
    // banner joins the carousel when its picture is in and every banner added
    // before it has joined or failed; a picture that has not come within the
    // bound fails.
    void addImage(const QString& imageUrl, QString link);
    // Banners whose turn to join has not come yet.
    int picturesPending() const { return pending.size(); }

    void startSlideAnimation();
    void startSlideAnimationBackward();
    void initSlides();
    void restackSlides(bool forward);
    void applyImages();
    int rightmostIndex(const QList<BannerItem>& list);

public slots:
    void replyFinished(QNetworkReply* reply);

private slots:
    void slot_changeImageTimer();
    void on_pushButtonRight_clicked();
    void on_pushButtonLeft_clicked();
    void on_pushButtonUrl_clicked();

private:
    // A banner on its way, in the order it was added; done once its download
    // ended and its picture was stored, with the stored picture's path when
    // one came. The ticket names it while its picture is being stored.
    struct PendingBanner
    {
        QNetworkReply* reply = nullptr;
        QString link;
        bool done = false;
        QString path;
        quint64 ticket = 0;
    };

    int centreItemIndex() const;
    void listArrivedBanners();

    QTimer* changeTimer = nullptr;
    // One for all pictures: a manager per picture starts a network thread each
    // time. Kept out of the child tree, which holds the carousel's own parts.
    std::unique_ptr<QNetworkAccessManager> network;
    QList<BannerItem> items;
    QButtonGroup buttonGroup;
    QParallelAnimationGroup animationGroup;
    QList<QString> imagePaths;
    QList<QString> links;
    QList<PendingBanner> pending;
    quint64 lastTicket = 0;
    Ui_BannaControl* ui;
};
