/*
 * Cross-fades through a list of picture files and keeps a row of dots in step. Pictures arrive
 * through updatePicture, which calls startPlay once enough have come; startPlay builds the dots
 * and starts the timer. Each timeout moves currentIndex on, loads the outgoing and incoming
 * pictures and restarts the opacity animation, whose value changes trigger the repaints. A click
 * on a dot reuses the timeout step, so there is one path for changing pictures.
 */
#include "framework/CarouselImageWindow.h"

#include "framework/FrameworkResources.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPainter>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

namespace {
constexpr int kChangeMs = 4000;
constexpr char kOpacity[] = "ImageOpacity";
const QString kDotStyle =
    QStringLiteral("QPushButton{border-image:url(:/ui/lunbotubottn.png);}                                "
                   "QPushButton:checked{border-image:url(:/ui/yuandian2.png);}");
} // namespace

CarouselImageWindow::CarouselImageWindow(QWidget* parent)
    : QWidget(parent)
{
    ensureFrameworkResources();
    // The property exists before the animation looks for it.
    setProperty(kOpacity, 1.0);
    opacityAnimation = new QPropertyAnimation(this, kOpacity, this);
    opacityAnimation->setDuration(1000);
    opacityAnimation->setStartValue(1.0);
    opacityAnimation->setEndValue(0.0);
    connect(opacityAnimation, &QPropertyAnimation::valueChanged, this, [this] { update(); });
    connect(&changeTimer, &QTimer::timeout, this, &CarouselImageWindow::onImageChangeTimeout);
    setWindowFlags(Qt::FramelessWindowHint);
}

void CarouselImageWindow::setImageList(QList<QString> list)
{
    images = std::move(list);
}

void CarouselImageWindow::addImage(const QString& path)
{
    images.append(path);
}

void CarouselImageWindow::setExpectedCount(int count)
{
    expectedCount = count;
}

void CarouselImageWindow::updatePicture(QString filePath, int)
{
    // Each delivery counts, duplicates included. With an expected count of 3 the third one starts
    // play, and a fourth calls startPlay again, which restarts the 4000 ms wait.
    ++receivedCount;
    images.append(filePath);
    if (receivedCount >= expectedCount)
        startPlay();
}

void CarouselImageWindow::startPlay()
{
    // The layout check makes this a one-time step: later calls find the layout and keep the
    // existing dots.
    if (switchButtons.isEmpty() && !layout())
        createSwitchButtons();
    if (images.isEmpty())
        return;
    // value() gives null for an index that has no dot, so the pointer is tested before use.
    if (QPushButton* dot = switchButtons.value(currentIndex))
        dot->setChecked(true);
    // A single picture needs no timer or fade; paintEvent draws it directly from its file.
    if (images.size() < 2)
        return;
    currentPixmap = QPixmap(images.at(currentIndex));
    changeTimer.start(kChangeMs);
    update();
}

void CarouselImageWindow::createSwitchButtons()
{
    auto* group = new QButtonGroup(this);
    group->setExclusive(true);
    auto* row = new QHBoxLayout();
    row->setSpacing(10);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch();
    for (int i = 0; i < images.size(); ++i) {
        auto* dot = new QPushButton(this);
        dot->setCheckable(true);
        dot->setFixedSize(8, 8);
        dot->setStyleSheet(kDotStyle);
        group->addButton(dot, i);
        switchButtons.append(dot);
        row->addWidget(dot);
    }
    row->addStretch();
    connect(group, &QButtonGroup::idClicked, this, &CarouselImageWindow::onImageSwitchButtonClicked);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 20);
    column->addStretch();
    column->addLayout(row);
}

void CarouselImageWindow::onImageChangeTimeout()
{
    if (images.isEmpty())
        return;
    // The picture on show becomes the outgoing one before the index moves. The modulo wraps the
    // end: with 4 pictures, index 3 goes to (3 + 1) % 4 = 0.
    currentPixmap = QPixmap(images.value(currentIndex));
    currentIndex = (currentIndex + 1) % images.size();
    nextPixmap = QPixmap(images.at(currentIndex));
    if (QPushButton* dot = switchButtons.value(currentIndex))
        dot->setChecked(true);
    opacityAnimation->start();
}

void CarouselImageWindow::onImageSwitchButtonClicked(int buttonId)
{
    if (images.isEmpty())
        return;
    // Steps back to the predecessor because onImageChangeTimeout moves forward by one. With 4
    // pictures, dot 0 sets 3 and then wraps to 0; dot 2 sets 1 and then shows 2, fading from
    // picture 1.
    currentIndex = buttonId == 0 ? images.size() - 1 : buttonId - 1;
    onImageChangeTimeout();
    changeTimer.start(kChangeMs);
    update();
}

// The empty body leaves the press accepted, so it does not travel on to the parent widget.
void CarouselImageWindow::mousePressEvent(QMouseEvent*) {}

void CarouselImageWindow::paintEvent(QPaintEvent*)
{
    if (images.isEmpty())
        return;
    QPainter painter(this);
    if (images.size() == 1) {
        painter.drawPixmap(rect(), QPixmap(images.first()));
        return;
    }
    // The incoming picture lies underneath at full opacity and the outgoing one fades out above
    // it. When the animation ends at 0.0, only the incoming picture remains visible.
    painter.drawPixmap(rect(), nextPixmap);
    painter.setOpacity(property(kOpacity).toDouble());
    painter.drawPixmap(rect(), currentPixmap);
}
