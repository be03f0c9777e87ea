/*
 * Empty enter and leave handlers keep these events from QPushButton's handlers.
 */
#include "framework/interactionbtn.h"

interactionbtn::interactionbtn(QWidget* parent)
    : QPushButton(parent)
{
}

void interactionbtn::enterEvent(QEvent*) {}

void interactionbtn::leaveEvent(QEvent*) {}
