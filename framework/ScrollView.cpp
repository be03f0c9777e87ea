/*
 * Keeps a ring of tiles and moves it past five fixed slots, with currentIndex naming the tile in
 * the middle one. The timer and the wheel both end in scrollPrevious or scrollNext, which start
 * the slide and then move the index. Four animations are made once and get new targets and
 * positions for each slide.
 */
#include "framework/ScrollView.h"

#include "framework/GameButtontwo.h"

#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QTimer>
#include <QWheelEvent>

namespace {
// Distances from the centre: tiles rest in slots 1 to 3, while 0 and 4 are where they come in and
// go out.
constexpr int kSlotOffsets[] = {-260, -130, 0, 130, 260};
constexpr int kSlideMs = 100;
constexpr int kAutoSlideMs = 1000;
} // namespace

ScrollView::ScrollView(int direction, QString* pictureUrls, QString* captions, QWidget* parent)
    : QWidget(parent)
    , slideGroup(new QParallelAnimationGroup(this))
{
    for (int i = 0; pictureUrls && i < kMaxEntries && !pictureUrls[i].isEmpty(); ++i) {
        auto* tile = new GameButtontwo(this);
        tile->setImageUrl(pictureUrls[i], QStringLiteral("穿越火线"), QStringLiteral("1"));
        tile->setText(captions ? captions[i] : QString());
        // A child left unhidden would appear together with its parent; placeInitial shows just the
        // tiles in slots 1 to 3.
        tile->hide();
        buttons.append(tile);
    }
    scrollTimer = new QTimer(this);
    if (direction == 1)
        connect(scrollTimer, &QTimer::timeout, this, &ScrollView::scrollPrevious);
    else
        connect(scrollTimer, &QTimer::timeout, this, &ScrollView::scrollNext);
    scrollTimer->start(kAutoSlideMs);
    setMinimumSize(300, 130);
    placeInitial();
    createAnimations();
}

// Left edge that centres a tile on its slot: in a view 300 wide with tiles 100 wide, slot 2 gives
// 150 + 0 - 50 = 100. The first tile's width stands for all of them.
QPoint ScrollView::slotPosition(int slot) const
{
    const int firstWidth = buttons.isEmpty() ? 0 : buttons.first()->width();
    return QPoint(width() / 2 + kSlotOffsets[qBound(0, slot, 4)] - firstWidth / 2, 0);
}

GameButtontwo* ScrollView::buttonAt(int slot) const
{
    if (buttons.isEmpty())
        return nullptr;
    const int n = buttons.size();
    // The remainder of a negative number is negative in C++, hence the second step: with five
    // tiles and currentIndex 0, slot 0 gives -2, then 3.
    return buttons.at(((currentIndex + slot - 2) % n + n) % n);
}

void ScrollView::placeInitial()
{
    if (buttons.isEmpty())
        return;
    for (int slot = 1; slot <= 3; ++slot) {
        GameButtontwo* tile = buttonAt(slot);
        tile->move(slotPosition(slot));
        tile->show();
    }
}

void ScrollView::createAnimations()
{
    for (int i = 0; i < 4; ++i) {
        auto* animation = new QPropertyAnimation(slideGroup);
        animation->setPropertyName("pos");
        animation->setDuration(kSlideMs);
        slideGroup->addAnimation(animation);
    }
}

void ScrollView::slide(int fromOffset, int toOffset)
{
    // A slide still running is finished first, so no tile stops half-way.
    if (slideGroup->state() == QAbstractAnimation::Running) {
        slideGroup->setCurrentTime(slideGroup->duration());
        slideGroup->stop();
    }
    for (int i = 0; i < 4; ++i) {
        auto* animation = static_cast<QPropertyAnimation*>(slideGroup->animationAt(i));
        GameButtontwo* tile = buttonAt(i + fromOffset);
        tile->show();
        animation->setTargetObject(tile);
        // Both ends come from the slots and not from where the tile is, so an entering tile starts
        // at its outer slot wherever it was left.
        animation->setStartValue(slotPosition(i + fromOffset));
        animation->setEndValue(slotPosition(i + toOffset));
    }
    slideGroup->start();
}

void ScrollView::scrollPrevious()
{
    if (buttons.isEmpty())
        return;
    // slide looks its tiles up through currentIndex, so the index may change only after this call.
    slide(0, 1);
    currentIndex = currentIndex - 1 < 0 ? buttons.size() - 1 : currentIndex - 1;
}

void ScrollView::scrollNext()
{
    if (buttons.isEmpty())
        return;
    slide(1, 0);
    currentIndex = (currentIndex + 1) % buttons.size();
}

void ScrollView::wheelEvent(QWheelEvent* event)
{
    // Accepted even when the turn is dropped during a slide, so that a parent does not scroll
    // instead.
    event->accept();
    if (slideGroup->state() == QAbstractAnimation::Running)
        return;
    if (event->angleDelta().y() < 0)
        scrollNext();
    else
        scrollPrevious();
}

void ScrollView::enterEvent(QEvent*)
{
    scrollTimer->stop();
    emit m_stop_ssssttt();
}

void ScrollView::leaveEvent(QEvent*)
{
    // Starts a full interval again, so the row rests for a second after the pointer leaves.
    scrollTimer->start(kAutoSlideMs);
    emit m_strat_ssssttt();
}
