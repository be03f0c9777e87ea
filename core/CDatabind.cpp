#include "core/CDatabind.h"

void CDatabind::init(CPictureUpdata* r, int t)
{
    receiver = r;
    tag = t;
}

void CDatabind::invoke(QString filePath)
{
    if (receiver)
        receiver->updatePicture(filePath, tag);
}
