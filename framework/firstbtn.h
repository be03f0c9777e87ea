#pragma once

#include <QPushButton>
#include <QString>

// A picture button that swaps between two pictures at every press.
class firstbtn : public QPushButton
{
    Q_OBJECT
public:
    explicit firstbtn(QWidget* parent = nullptr);

    void setImages(QString normal, QString alternate);
    bool showsAlternate() const { return alternate; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool alternate = false;
    QString alternateImage;
    QString normalImage;
};
