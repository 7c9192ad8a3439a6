// Kept for the includers of the old path; the record lives with the front end.
#pragma once

#include "client/ui/frontend/char_info.h"
