// How the status holder, a layer below, deals with its bound game tiles.
#include "framework/StatusMgrTiles.h"

#include "core/StatusMgr.h"
#include "framework/GameButton.h"

void registerStatusMgrTiles()
{
    static const bool once = [] {
        qob::StatusMgr::setTileAccess({
            [](const GameButton* tile) { return tile->productId(); },
            [](const GameButton* tile) { return tile->statusText(); },
            [](const GameButton* tile) { return tile->tag(); },
            [](GameButton* tile, bool selected) { tile->setSelected(selected); },
            [](GameButton* tile, const QString& path, int slot) { tile->updatePicture(path, slot); },
        });
        return true;
    }();
    Q_UNUSED(once);
}
