// Crossing the library boundary safely: reading a property name of bounded length and writing
// a value as NUL-terminated UTF-16 decimal text that never passes the end of its buffer.
#pragma once

#include <optional>
#include <string>

namespace velmora::osconf {

// The ASCII name at `name`, read no further than the name bound (and its terminator); nullopt
// for a null, unterminated within the bound, or non-ASCII name.
std::optional<std::string> ReadPropertyName(const char16_t* name);

// Writes `text` as UTF-16 into the buffer of kOsConfBufferBytes bytes, cut so that its
// terminator fits.
void WriteValueText(void* buffer, const std::string& text);

// A level as decimal text: up to six significant digits ("0.37", "-12.5", "1").
std::string FormatLevel(double value);

}  // namespace velmora::osconf
