#pragma once

#include <QByteArray>

namespace standin {

// The home banner 1, 2 or 3 (1280 x 340 PNG): three distinct pictures.
QByteArray bannerPicture(int number);
// A game's cover (300 x 300 PNG), its look chosen by the game's id.
QByteArray coverPicture(int gameId);

} // namespace standin
