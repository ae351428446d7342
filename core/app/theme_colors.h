#pragma once
// The colours the program paints with, shared by the palette, the tab bars and the drawings.

#include <QColor>

namespace quarn::themeColors {

inline const QColor accent{0x00, 0xA0, 0xDF};         // tab bars and drawings
inline const QColor grey{0x77, 0x73, 0x70};           // tab bars and pose drawings
inline const QColor highlight{0x78, 0x12, 0x13};      // selection and visited links
inline const QColor button{0x1E, 0x1C, 0x1A};         // buttons; also the bike drawing
inline const QColor alternateBase{0xAE, 0x70, 0x71};  // alternating rows

}  // namespace quarn::themeColors
