// The front-end screens and overlays the mode table makes.
#pragma once

#include "client/ui/frontend/create_account.h"
#include "client/ui/frontend/login_screen.h"
#include "client/ui/frontend/main_menu.h"
#include "client/ui/frontend/connection_overlays.h"
#include "client/ui/frontend/login_result_overlay.h"
#include "client/ui/frontend/change_password.h"
#include "client/ui/frontend/create_character.h"
#include "client/ui/frontend/query_overlays.h"
#include "client/ui/frontend/screen_quit.h"
#include "client/ui/frontend/screen_select_character.h"
#include "client/ui/frontend/update_notices.h"
#include "client/ui/screen_loading.h"
