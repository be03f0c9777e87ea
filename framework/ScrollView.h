#pragma once

#include <QList>
#include <QPoint>
#include <QString>
#include <QWidget>

class GameButtontwo;
class QParallelAnimationGroup;
class QTimer;

// A row of game tiles: three shown, the middle one centred, sliding one
// place every second; the wheel slides them by hand and hovering pauses the
// automatic slide.
class ScrollView : public QWidget
{
    Q_OBJECT
public:
    // pictureUrls and captions are parallel arrays; the entries end at the
    // first empty picture address, and at most 99 are read, so an array of
    // fewer than 99 entries must end with an empty one.
    ScrollView(int direction, QString* pictureUrls, QString* captions, QWidget* parent = nullptr);

    static constexpr int kMaxEntries = 99;

    void scrollPrevious();
    void scrollNext();

    QPoint slotPosition(int slot) const;
    GameButtontwo* buttonAt(int slot) const;
    QList<GameButtontwo*> tiles() const { return buttons; }
    int centreIndex() const { return currentIndex; }
    QTimer* timer() const { return scrollTimer; }
    QParallelAnimationGroup* slideAnimation() const { return slideGroup; }

signals:
    void m_stop_ssssttt();
    void m_strat_ssssttt();

protected:
    void wheelEvent(QWheelEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void placeInitial();
    void createAnimations();
    // Slides the tiles of slots first..first+3 by one place.
    void slide(int fromOffset, int toOffset);

    QTimer* scrollTimer = nullptr;
    QList<GameButtontwo*> buttons;
    QParallelAnimationGroup* slideGroup = nullptr;
    int currentIndex = 0;
};
