// The status holder's dealings with its bound game tiles. The holder lives
// with the session state, below the framework, so it names its tiles without
// knowing them; these members are defined here, where the tile is known.
#include "core/StatusMgr.h"
#include "framework/GameButton.h"

namespace qob {

QString StatusMgr::fieldText1() const
{
    return mainButton ? mainButton->productId() : QString();
}

QString StatusMgr::fieldText2() const
{
    return mainButton ? mainButton->statusText() : QString();
}

QString StatusMgr::fieldText3() const
{
    return mainButton ? mainButton->tag() : QString();
}

void StatusMgr::setWidgetState(bool value)
{
    if (indexButton)
        indexButton->setSelected(value);
}

void StatusMgr::setMainSelected(bool value)
{
    if (mainButton)
        mainButton->setSelected(value);
}

void StatusMgr::giveTile(GameButton* tile, const QString& path, int slot)
{
    if (tile)
        tile->updatePicture(path, slot);
}

} // namespace qob
