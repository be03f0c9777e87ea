#pragma once

#include <QPushButton>
#include <QString>

// A button with a picture of its own while pressed.
class twobtn : public QPushButton
{
    Q_OBJECT
public:
    explicit twobtn(QWidget* parent = nullptr);

    void setImages(QString normal, QString press);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool showPicture(const QString& path);

    QString normalImage;
    QString pressImage;
};
