/*
 * Passes the one number to format_fields as a one-value list.
 */
#include "client/windows/chat/format_short.h"

std::string format_short(std::string_view format, std::int16_t value) { return format_fields(format, {value}); }
