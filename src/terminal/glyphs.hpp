#pragma once
// The bytes each code page 437 code is sent to the terminal as.

#include <cstdint>
#include <string_view>

namespace tarbelo::terminal {

// The bytes that show `code`: its UTF-8 form, or for a locale without UTF-8 a plain ASCII
// stand-in. 0 and 255 show as a space; the result is never a control byte.
std::string_view GlyphBytes(std::uint8_t code, bool utf8);

}  // namespace tarbelo::terminal
