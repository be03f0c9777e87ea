#pragma once

#include <QPushButton>
#include <QString>

// A button whose icon follows the pointer: normal, hover and press pictures.
class MyPushButton : public QPushButton
{
    Q_OBJECT
public:
    explicit MyPushButton(QWidget* parent = nullptr);
    MyPushButton(QString normal, QString press, QString hover);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    // False when a picture of its own failed to load.
    bool showPicture(const QString& path);

    QString normalImage;
    QString pressImage;
    QString hoverImage;
};
