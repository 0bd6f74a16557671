// The basic suite and the four suites the host hands out through it.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "Trampolines.h"

namespace kvhost {

namespace {

std::string Hex(A_long value) {
    char text[16];
    // Eight zero-padded hex digits of the bit pattern, so 255 records as 0x000000FF and a negative
    // value shows its full unsigned form.
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(value));
    return text;
}

std::string SizeOf(const PF_EffectWorld* world) {
    // An absent world records as "null", so the call is still logged before Copy rejects it.
    return world ? std::to_string(world->width) + "x" + std::to_string(world->height) : "null";
}

std::string SuiteCall(const char* what, const char* name, A_long version) {
    return std::string(what) + "(" + name + ", " + std::to_string(version) + ")";
}

}  // namespace

// Fills each suite table with trampolines and lists the four suites, each with the one version it
// is offered at.
void EffectHost::InstallSuites() {
    basic_.AcquireSuite = Trampolines::AcquireSuite;
    basic_.ReleaseSuite = Trampolines::ReleaseSuite;
    utilitySuite_.AEGP_RegisterWithAEGP = Trampolines::RegisterWithAEGP;
    pixelFormatSuite_.AddSupportedPixelFormat = Trampolines::AddSupportedPixelFormat;
    pixelFormatSuite_.ClearSupportedPixelFormats = Trampolines::ClearSupportedPixelFormats;
    worldTransformSuite_.copy = Trampolines::Copy;
    memorySuite_.AEGP_NewMemHandle = Trampolines::NewMemHandle;
    memorySuite_.AEGP_FreeMemHandle = Trampolines::FreeMemHandle;
    memorySuite_.AEGP_LockMemHandle = Trampolines::LockMemHandle;
    memorySuite_.AEGP_UnlockMemHandle = Trampolines::UnlockMemHandle;
    suites_ = {
        {kAEGPUtilitySuite, kAEGPUtilitySuiteVersion11, &utilitySuite_},
        {kPFPixelFormatSuite, kPFPixelFormatSuiteVersion1, &pixelFormatSuite_},
        {kPFWorldTransformSuite, kPFWorldTransformSuiteVersion1, &worldTransformSuite_},
        {kAEGPMemorySuite, kAEGPMemorySuiteVersion1, &memorySuite_},
    };
}

SPErr Trampolines::AcquireSuite(const char* name, A_long version, const void** suite) {
    EffectHost& host = Host();
    host.Record(SuiteCall("AcquireSuite", name, version));
    // A suite named through RefuseSuite is turned away before the lookup, even though it is
    // offered.
    if (host.refused_.count(name)) {
        return kSPSuiteNotFoundError;
    }
    for (const EffectHost::Suite& offered : host.suites_) {
        // The version must match exactly, so asking for another version of an offered suite is
        // answered as not found.
        if (std::strcmp(offered.name, name) == 0 && offered.version == version) {
            *suite = offered.table;
            // Counts are kept per name, not per version; outstandingSuites sums them.
            ++host.acquired_[name];
            return kSPNoError;
        }
    }
    return kSPSuiteNotFoundError;
}

SPErr Trampolines::ReleaseSuite(const char* name, A_long version) {
    EffectHost& host = Host();
    host.Record(SuiteCall("ReleaseSuite", name, version));
    auto held = host.acquired_.find(name);
    // A release with no acquire outstanding is rejected, so a count never goes below zero.
    if (held == host.acquired_.end() || held->second == 0) {
        return kSPParameterError;
    }
    --held->second;
    return kSPNoError;
}

A_Err Trampolines::RegisterWithAEGP(void* global_refcon, const A_char* plugin_name,
                                    AEGP_PluginID* plugin_id) {
    EffectHost& host = Host();
    host.Record(std::string("AEGP_RegisterWithAEGP(") + (global_refcon ? "refcon" : "null") +
                ", " + plugin_name + ")");
    *plugin_id = host.pluginId_;
    return PF_Err_NONE;
}

PF_Err Trampolines::AddSupportedPixelFormat(PF_ProgPtr effect_ref, A_long pixel_format) {
    EffectHost& host = Host();
    host.Record("AddSupportedPixelFormat(" + Hex(pixel_format) + ")" + host.Tag(effect_ref));
    return PF_Err_NONE;
}

PF_Err Trampolines::ClearSupportedPixelFormats(PF_ProgPtr effect_ref) {
    EffectHost& host = Host();
    host.Record("ClearSupportedPixelFormats()" + host.Tag(effect_ref));
    return PF_Err_NONE;
}

// Copies the rows both worlds have; rectangles other than null are not served.
PF_Err Trampolines::Copy(PF_ProgPtr effect_ref, PF_EffectWorld* src, PF_EffectWorld* dst,
                         PF_Rect* src_r, PF_Rect* dst_r) {
    EffectHost& host = Host();
    host.Record("copy(" + SizeOf(src) + ", " + SizeOf(dst) + ")" + host.Tag(effect_ref));
    // An injected failure is returned before the arguments are checked, so it takes precedence
    // over a bad call.
    if (const A_Err err = host.FailureOf("copy")) {
        return err;
    }
    if (!src || !dst || src_r || dst_r) {
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    // Only the overlap is copied. For example, a 640x480 source into a 320x240 destination copies
    // 320 pixels of each of 240 rows.
    const A_long width = std::min(src->width, dst->width);
    const A_long height = std::min(src->height, dst->height);
    for (A_long y = 0; y < height; ++y) {
        // Each row is addressed by its own world's rowbytes, so padded rows on either side are
        // stepped over correctly.
        std::memcpy(reinterpret_cast<char*>(dst->data) + y * dst->rowbytes,
                    reinterpret_cast<const char*>(src->data) + y * src->rowbytes,
                    static_cast<std::size_t>(width) * sizeof(PF_Pixel));
    }
    return PF_Err_NONE;
}

A_Err Trampolines::NewMemHandle(AEGP_PluginID plugin_id, const A_char* what, A_u_long size,
                                A_long flags, AEGP_MemHandle* handle) {
    EffectHost& host = Host();
    host.Record("AEGP_NewMemHandle(" + std::to_string(plugin_id) + ", " + what + ", " +
                std::to_string(size) + ", " + std::to_string(flags) + ")");
    if (const A_Err err = host.FailureOf("AEGP_NewMemHandle")) {
        return err;
    }
    // Blocks not asked to be cleared start with a pattern, so reliance on zeros shows.
    const unsigned char fill = (flags & AEGP_MemFlag_CLEAR) ? 0 : 0xCD;
    // With no clear flag, the block is filled with 0xCD; with AEGP_MemFlag_CLEAR it is filled with
    // zeros.
    auto block = std::make_unique<std::vector<unsigned char>>(size, fill);
    *handle = reinterpret_cast<AEGP_MemHandle>(block.get());
    // The vector's address is both the handle and the map key, so Free, Lock and Unlock find the
    // block by the handle alone. The map owns the block.
    host.blocks_[block.get()] = std::move(block);
    return PF_Err_NONE;
}

A_Err Trampolines::FreeMemHandle(AEGP_MemHandle handle) {
    EffectHost& host = Host();
    host.Record("AEGP_FreeMemHandle()");
    if (const A_Err err = host.FailureOf("AEGP_FreeMemHandle")) {
        return err;
    }
    // Freeing destroys the vector, so a pointer from an earlier lock no longer points into a live
    // block. An unknown or already freed handle is refused.
    return host.blocks_.erase(handle) ? PF_Err_NONE : PF_Err_BAD_CALLBACK_PARAM;
}

A_Err Trampolines::LockMemHandle(AEGP_MemHandle handle, void** ptr) {
    EffectHost& host = Host();
    host.Record("AEGP_LockMemHandle()");
    if (const A_Err err = host.FailureOf("AEGP_LockMemHandle")) {
        return err;
    }
    const auto block = host.blocks_.find(handle);
    if (block == host.blocks_.end()) {
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    *ptr = block->second->data();
    return PF_Err_NONE;
}

A_Err Trampolines::UnlockMemHandle(AEGP_MemHandle handle) {
    EffectHost& host = Host();
    host.Record("AEGP_UnlockMemHandle()");
    if (const A_Err err = host.FailureOf("AEGP_UnlockMemHandle")) {
        return err;
    }
    return host.blocks_.count(handle) ? PF_Err_NONE : PF_Err_BAD_CALLBACK_PARAM;
}

}  // namespace kvhost
