#pragma once
// Font style sets, shared by the model's settings (the styles of bad and good values) and the
// report engine's fonts.

namespace lumo {

/// A set of font style bits.
using TFontStyles = unsigned;
inline constexpr TFontStyles fsBold = 1;
inline constexpr TFontStyles fsItalic = 2;
inline constexpr TFontStyles fsUnderline = 4;
inline constexpr TFontStyles fsStrikeOut = 8;

} // namespace lumo
