#pragma once

#include <QWidget>

// Black layer at 70 % opacity that its owner lays over itself while a popup
// is open.
class zhemuwidget : public QWidget
{
    Q_OBJECT
public:
    explicit zhemuwidget(QWidget* parent = nullptr);
    ~zhemuwidget() override;

    // Lays the layer over the parent window and shows it. Where a compositing
    // manager runs, a window of its own on the parent's geometry, dimmed by
    // its window opacity; where none runs, window opacity is not honoured
    // (the layer would paint the page solid black), so a child of the parent
    // that paints translucent black over its content and follows its size.
    void coverParent();
    bool isChildLayer() const { return childLayer; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setChildLayer(bool child);

    bool childLayer = false;
};
