#pragma once

// What each screen's picture shows besides its fields: cards, heading, brand, hints and
// illustrations. Drawn in design pixels, before the fields and captions.

#include "app/pictures/canvas.h"

class QPainter;

namespace tovel::pictures {

void decorate(QPainter& p, const Canvas& s);

} // namespace tovel::pictures
