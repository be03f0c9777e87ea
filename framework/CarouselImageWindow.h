#pragma once

#include "core/CDatabind.h"

#include <QList>
#include <QPixmap>
#include <QString>
#include <QTimer>
#include <QWidget>

class QPropertyAnimation;
class QPushButton;

// A picture carousel fed by delivered picture files: once the expected
// number has arrived it cross-fades to the next picture every 4000 ms; a row
// of dots jumps to a picture.
class CarouselImageWindow : public QWidget, public CPictureUpdata
{
    Q_OBJECT
public:
    explicit CarouselImageWindow(QWidget* parent = nullptr);

    void setImageList(QList<QString> list);
    void addImage(const QString& path);
    void setExpectedCount(int count);
    void startPlay();

    void updatePicture(QString filePath, int tag) override;

    // For the owner and for tests: what is shown and what comes next.
    QList<QString> imageList() const { return images; }
    int shownIndex() const { return currentIndex; }
    QList<QPushButton*> dots() const { return switchButtons; }
    QTimer& changeTimerForTesting() { return changeTimer; }
    QPropertyAnimation* fadeAnimation() const { return opacityAnimation; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private slots:
    void onImageChangeTimeout();
    void onImageSwitchButtonClicked(int buttonId);

private:
    void createSwitchButtons();

    QList<QString> images;
    QTimer changeTimer;
    int currentIndex = 0;
    QPixmap currentPixmap;
    QPixmap nextPixmap;
    QPropertyAnimation* opacityAnimation = nullptr;
    QList<QPushButton*> switchButtons;
    int expectedCount = 0;
    int receivedCount = 0;
};
