/*
 * Registers two substitutions with QFont, so the Chinese and the English family name lead to the
 * same font.
 */
#include "platform/Fonts.h"

#include <QFont>
#include <QString>

namespace platform {

void installFontSubstitutions()
{
    const QString target = QStringLiteral("WenQuanYi Micro Hei");
    QFont::insertSubstitution(QStringLiteral("微软雅黑"), target);
    QFont::insertSubstitution(QStringLiteral("Microsoft YaHei"), target);
}

} // namespace platform
