#pragma once

// Tells the status holder how to deal with game tiles; every tile calls it
// before it can be bound.
void registerStatusMgrTiles();
