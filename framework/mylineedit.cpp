/*
 * Reports left presses and otherwise behaves as a plain line edit.
 */
#include "framework/mylineedit.h"

#include "core/AsynMgr.h"

#include <QMouseEvent>

mylineedit::mylineedit(QWidget* parent)
    : QLineEdit(parent)
{
}

void mylineedit::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        // Cleared before clicked() is emitted, so its slots already see the typed amount chosen.
        qob::AsynMgr::instance()->flagMap[QStringLiteral("moneyLine")] = false;
        emit clicked();
    }
    QLineEdit::mousePressEvent(event);
}

void mylineedit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
}
