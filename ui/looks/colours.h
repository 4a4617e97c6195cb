#pragma once

#include <QColor>

// The program's colours, by what they colour. The converter window keeps
// them whatever the desktop's colour scheme (ui/looks/fixed_looks.h).
namespace Colours {

// The converter window, and so the background of its captions and radio
// buttons; the close box is filled with it too. The close box is a bitmap of
// 16 bits a pixel, 5 bits a channel, which ui/pictures/bitfield_bmp widens by
// repeating the bits (level v gives 8v + v div 4): so every channel of this
// colour must be such a widened level, here 30, 30, 29 (the close box's
// generator, tools/pictures/closebox.cpp, refuses any other). The JPEG pictures
// are drawn on a background of their own, 247, 247, 237 (PictureBackground
// in tools/pictures/drawings.cpp): a JPEG keeps no colour exactly (their
// backgrounds come out a level either side of it), and they keep the look
// they were drawn with; only the close box meets the window seamlessly.
inline constexpr QColor Window(247, 247, 239);
// The backdrop that fills the screen behind the converter window.
inline constexpr QColor Backdrop(0, 0, 0);

// The selection in the field, Windows' blue with white text.
inline constexpr QColor Highlight(0, 120, 215);
inline constexpr QColor HighlightedText(255, 255, 255);
// Hints: black on pale yellow.
inline constexpr QColor HintBackground(255, 255, 225);
inline constexpr QColor HintText(0, 0, 0);
// Roles that no control of the window shows, fixed so that no desktop's
// scheme fills them in.
inline constexpr QColor PlaceholderText(109, 109, 109);
inline constexpr QColor Link(0, 0, 238);
inline constexpr QColor LinkVisited(85, 26, 139);

// The field's sunken frame: each side has an outer and an inner line,
// shadowed at the top and left, lit at the bottom and right.
inline constexpr QColor FrameOuterShadow(160, 160, 160);
inline constexpr QColor FrameInnerShadow(105, 105, 105);
inline constexpr QColor FrameOuterLight(255, 255, 255);
inline constexpr QColor FrameInnerLight(227, 227, 227);

// The radio buttons' circles, as dark as the close box's frame: more than
// 4 : 1 against the window, where a control's boundary needs 3 : 1.
inline constexpr QColor RadioCircle(115, 115, 115);

} // namespace Colours
