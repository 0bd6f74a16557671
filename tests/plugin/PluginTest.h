#pragma once

#include <gtest/gtest.h>

#include "kvhost/EffectHost.h"
#include "kvhost/ModuleLoader.h"

// Drives the built module only through its exported entry point, with a
// fresh host for every test, which records the module's calls.
class PluginTest : public ::testing::Test {
protected:
    PluginTest() { host.RecordCalls(); }

    static PF_EntryPointFunc Entry() {
        static const PF_EntryPointFunc entry = kvhost::LoadEffectModule(KV_PLUGIN_PATH);
        return entry;
    }

    kvhost::EffectHost host{Entry()};
};
