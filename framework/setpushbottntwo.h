#pragma once

#include <QPushButton>
#include <QString>

// A picture button with a caption and a picture of its own while pressed.
class setpushbottntwo : public QPushButton
{
    Q_OBJECT
public:
    explicit setpushbottntwo(QWidget* parent = nullptr);

    void setData(QString normal, QString pressed, QString captionText);
    bool looksPressed() const { return pressedLook; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool pressedLook = false;
    QString normalImage;
    QString pressedImage;
    QString caption;
};
