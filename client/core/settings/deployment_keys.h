// The built-in keys a deployment may replace through the settings (the
// session master key and the archive key), put in force at start-up.
#pragma once

class ConfigManager;

// Each key present in the settings replaces its built-in value; a malformed
// one is logged by name (never its value) and the built-in key stays. Call
// before any connection or archive reader starts.
void apply_deployment_keys(const ConfigManager& config);
