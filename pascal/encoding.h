// The text encoding of a source file: UTF-8 when its bytes are valid UTF-8, else Windows-1252.
#ifndef KAVRIN2A_PASCAL_ENCODING_H_
#define KAVRIN2A_PASCAL_ENCODING_H_

#include <string>
#include <string_view>

// Whether BYTES are valid UTF-8: no stray continuation byte, no sequence cut short, no overlong
// form, no surrogate and nothing past U+10FFFF. Bytes below 128 alone are valid.
bool VALIDUTF8(std::string_view BYTES);

// BYTES read as Windows-1252, in UTF-8. The five bytes that code page leaves undefined (0x81,
// 0x8D, 0x8F, 0x90, 0x9D) stand for the control characters of the same number.
std::string WINDOWS1252TOUTF8(std::string_view BYTES);

// The text of a source file in UTF-8: BYTES as they are when they are valid UTF-8, else BYTES
// read as Windows-1252. CONVERTED tells which.
std::string SOURCETEXT(std::string_view BYTES, bool& CONVERTED);

#endif  // KAVRIN2A_PASCAL_ENCODING_H_
