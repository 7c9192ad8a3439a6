// Takes over the display choices that the Launcher hands to the client in
// settings.ini: applied once at start-up, saved, and the file deleted.
#pragma once

void import_settings_ini();
