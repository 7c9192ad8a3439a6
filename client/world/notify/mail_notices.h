// The mailbox's replies, which come with their own message id, and the
// new-mail notice; both reach window 56 whether it is open or not.
#pragma once

#include "client/world/notify/notify_families.h"
