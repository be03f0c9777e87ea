#pragma once

#include <QPushButton>
#include <QString>

// Push button painted from a normal and a pressed picture, with an optional
// centred caption.
class exitbottn : public QPushButton
{
    Q_OBJECT
public:
    explicit exitbottn(QWidget* parent = nullptr);

    // Takes the normal picture's size; leaves everything as it was when the
    // picture does not load.
    void setImages(const QString& normalImage, const QString& pressedImage);
    void setImagesKeepSize(const QString& normalImage, const QString& pressedImage);
    void setPressedLook();
    void clearPressedLook();
    bool isPressedLook() const { return pressedLook; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool applyImages(const QString& normal, const QString& pressed, bool takeSize);

    bool pressedLook = false;
    QString normalImage;
    QString pressedImage;
};
