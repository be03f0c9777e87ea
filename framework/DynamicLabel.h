#pragma once

#include "core/CDatabind.h"

#include <QLabel>
#include <QString>

// A label that paints one picture stretched over itself; a delivered path, or
// one of the short codes "0", "1", "2", chooses the picture.
class DynamicLabel : public QLabel, public CPictureUpdata
{
    Q_OBJECT
public:
    explicit DynamicLabel(QWidget* parent = nullptr);

    void setAutoResize(bool value);
    QString picture() const { return picturePath; }

    void updatePicture(QString filePath, int tag) override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString picturePath = QStringLiteral(":/ui/0banner3.jpg");
    bool autoResize = false;
};
