#pragma once

#include <QLineEdit>

// The custom top-up amount field: a left press marks that the typed amount,
// not a preset option, is chosen.
class mylineedit : public QLineEdit
{
    Q_OBJECT
public:
    explicit mylineedit(QWidget* parent = nullptr);

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};
