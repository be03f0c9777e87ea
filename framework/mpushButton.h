/*
 * Combines a caption and two pictures with a hover flag and one tracked slide; setData() supplies
 * the strings that painting reads.
 */
#pragma once

#include <QPointer>
#include <QPushButton>
#include <QString>

class QPainter;
class QPropertyAnimation;

// A 140 x 40 picture button with a caption and a hover picture that dips
// 3 pixels while pressed.
class mpushButton : public QPushButton
{
    Q_OBJECT
public:
    explicit mpushButton(QWidget* parent = nullptr);

    void setData(QString normal, QString captionText, QString hover);
    void paintLargeCaption(QPainter& painter);
    void animateDown();
    void animateUp();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void slide(int dy);

    bool hovered = false;
    QString normalImage;
    QString hoverImage;
    QString caption;
    // The latest slide. It deletes itself when it stops, and this guarded pointer then turns null,
    // so slide() can test it without dangling.
    QPointer<QPropertyAnimation> running;
};
