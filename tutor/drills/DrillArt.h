#pragma once
// Pictures of the fingering window, drawn by us: the keyboard with its finger zones and home-row
// marks, the legend strip under it, and the 27 frames of the hands animation (frame 0 at rest,
// frame k showing the finger that strikes letter k − 1).
#include "KeyboardMap.h"

#include <QColor>
#include <QImage>
#include <QSize>

namespace kl::drills {

constexpr int kHandsFrames = 27;
// One frame of the hands animation, the size of the hands panel (10635 × 3570 twips).
constexpr QSize kHandsFrameSize{709, 238};

// Colour of a finger's zone on the keyboard.
QColor fingerColor(Finger f);

// The keyboard picture, the size of the keyboard panel (10635 × 3180 twips): the three letter
// rows with their keys centred on the letter marks, the rows around them and the space bar.
QImage drawKeyboard(QSize size);
// The strip under the hands: finger colours and a short reminder.
QImage drawLegendStrip(QSize size);

QImage drawHandsFrame(int frame, QSize size = kHandsFrameSize);
// All frames side by side, frame k at x = k × frame width.
QImage drawHandsStrip(QSize frameSize = kHandsFrameSize);

// Where letter 0..25's key lies in a hands frame of the standard size (key centre).
QPointF handsKeyCentre(QChar key);
// Fingertip of a finger in frame `frame` (rest position unless it is the finger of the letter).
QPointF fingertip(Finger f, int frame);

} // namespace kl::drills
