#pragma once
// Surface flood fill on an image: the 4-connected area around a seed that has exactly the seed
// pixel's colour takes the new colour. A scan-line fill with an explicit stack, so a large area
// cannot overflow the call stack.
#include <QImage>
#include <QPoint>

namespace kl::wubi {

// Returns the number of pixels changed: 0 for a seed outside the image or an area that already
// has the colour. Images that are not 32-bit are converted to ARGB32_Premultiplied first.
int floodFill(QImage &image, QPoint seed, QRgb colour);

} // namespace kl::wubi
