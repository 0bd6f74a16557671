#pragma once

// Everything an effect shares with its host.

#include "hostsdk/Constants.h"
#include "hostsdk/EntryPoint.h"
#include "hostsdk/Suites.h"
