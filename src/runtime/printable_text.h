#pragma once

#include <string>
#include <string_view>

// Outside input as a message shows it (a listing's field, a file name, an argument): valid
// UTF-8 text as it is, and every control character (C0, DEL, C1 in its byte and its UTF-8
// forms), the byte-order mark (which shows nothing) and every byte that is not valid UTF-8 as
// \xNN, so that no byte of it can act on the terminal the message is read on or hide there.
std::string printableText(std::string_view bytes);

// The same between single quotes, as messages name what they refuse.
std::string quotedText(std::string_view bytes);
