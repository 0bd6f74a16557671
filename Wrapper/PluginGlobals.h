#pragma once

#include "hostsdk/Suites.h"

// The host's number for this plug-in: 0 until global set-up registers it, and
// left 0 when the host has no utility suite. Shared by every effect instance;
// commands never overlap, so it is not locked.
extern AEGP_PluginID pluginId;
