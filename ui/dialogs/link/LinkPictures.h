// The pictures of the link dialogs, drawn in code: one for each link type (a serial cable, a
// network cable through a switch, a direct cable from the computer to the card, a GPRS mast),
// and a magnifier over a card for the card search. They hold no text, so they read the same in
// every language.
#pragma once

#include <QPixmap>
#include <QSize>

#include <cstdint>

namespace LinkPictures {

// The logical size of a link-type picture and of the search picture.
constexpr QSize kLinkTypeSize(150, 84);
constexpr QSize kSearchSize(96, 96);

// The picture of a link type (TCommunicationParameter's kinds); an unknown kind draws the
// computer and the card alone. The pixmap is drawn for the given device pixel ratio.
QPixmap LinkType(uint8_t type, qreal devicePixelRatio = 1.0);
// A magnifier over a control card.
QPixmap CardSearch(qreal devicePixelRatio = 1.0);

} // namespace LinkPictures
