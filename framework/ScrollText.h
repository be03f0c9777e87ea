#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

class QLabel;
class QPropertyAnimation;
class QTimer;

// One-line notice that shows its lines in turn, each sliding up into view
// every three seconds.
class ScrollText : public QWidget
{
    Q_OBJECT
public:
    explicit ScrollText(QWidget* parent = nullptr);

    // The rotation goes on from its position; nothing changes until the next tick.
    void setTexts(QStringList texts);
    void setCurrentText(QString text);
    QString getCurrentText() const { return currentText; }
    QStringList texts() const { return lines; }
    // As wide as the longest line, so that a layout gives it the room.
    QSize sizeHint() const override;

public slots:
    void scrollPre();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* makeLabel(const char* name);
    // A line wider than the widget ends in an ellipsis; the whole line is
    // the label's tool tip.
    void showLine(QLabel* label, const QString& line);

    QStringList lines;
    QTimer* timer;
    QLabel* outLabel;
    QLabel* inLabel;
    QString currentText;
    // The whole of the line on show, which its label may shorten.
    QString shownLine;
    int index = 0;
    QPropertyAnimation* outAnimation;
    QPropertyAnimation* inAnimation;
};
