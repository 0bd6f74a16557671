// Fixed scenarios through the engine library's C API, printed as a hash per
// output frame. Every build of the library must print the same lines: the
// 32-bit Windows DLL under Wine is compared with the native library. The
// frames are large enough for a one-ulp slip (x87 arithmetic, another libm)
// to show in some byte.
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "KestroVaskLib.h"

namespace {

// A run of frames at one size with one set of effect parameters, all away
// from their defaults.
struct Take {
    int width, height, frames;
    float vaskIntensity, traceLength, oscillate, frequency, phase, zoomIntensity, desaturate;
    float windIntensity, windDegrees, randomizeZoom, centerX, centerY;
    PF_Pixel key;
    float areaColor;
};

constexpr Take kTakes[] = {
    {61, 37, 8, 0.8f, -1.5f, 4.0f, 0.7f, 0.25f, 0.3f, 0.6f, 0.45f, 140.0f, 0.35f, 20.5f, 13.0f,
     {255, 200, 90, 40}, 0.4f},
    {203, 151, 6, 0.95f, 2.25f, 30.0f, 0.9f, -0.6f, 0.8f, 0.3f, 0.9f, -33.3f, 0.8f, 170.25f, -20.0f,
     {0, 12, 250, 130}, 0.9f},
    {160, 90, 6, 0.5f, -3.0f, 0.0f, 0.2f, 0.0f, -0.4f, 1.0f, 0.2f, 400.0f, 0.1f, 80.0f, 45.0f,
     {0, 0, 0, 0}, 0.05f},
};

constexpr int kClipFrames = 40;
constexpr int kPad = 3;  // rows wider than the frame, as hosts hand them

// Frame f, pixel (x, y) tells where it came from.
struct Clip {
    int width, height, current = 0;
    std::vector<std::vector<PF_Pixel>> frames;

    Clip(int width, int height) : width(width), height(height) {
        for (int f = 0; f < kClipFrames; ++f) {
            std::vector<PF_Pixel>& frame = frames.emplace_back((width + kPad) * height);
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x) {
                    frame[y * (width + kPad) + x] = PF_Pixel{
                        255, static_cast<std::uint8_t>(x * 4 + f * 9),
                        static_cast<std::uint8_t>(y * 6 + f * 5),
                        static_cast<std::uint8_t>((x ^ y) * 3 + f * 11)};
                }
            }
        }
    }

    static std::int32_t FILTER_CALL Fetch(void* context, std::int32_t offset, std::int32_t* width,
                                          std::int32_t* height, std::int32_t* scanline,
                                          PF_Pixel** pixels, void** handle) {
        Clip& clip = *static_cast<Clip*>(context);
        const int f = clip.current + offset;
        if (f < 0 || f >= kClipFrames) return -1;
        *width = clip.width;
        *height = clip.height;
        *scanline = 4 * (clip.width + kPad);
        *pixels = clip.frames[f].data();
        *handle = nullptr;
        return 0;
    }

    static std::int32_t FILTER_CALL Release(void*, void*) { return 0; }
};

// FNV-1a, 64 bits.
std::uint64_t Hash(const std::vector<PF_Pixel>& pixels) {
    std::uint64_t h = 14695981039346656037u;
    for (const PF_Pixel& p : pixels) {
        for (std::uint8_t byte : {p.alpha, p.red, p.green, p.blue}) {
            h = (h ^ byte) * 1099511628211u;
        }
    }
    return h;
}

bool Render(int number, const Take& t) {
    Clip clip(t.width, t.height);
    const int scanline = 4 * (t.width + kPad);
    for (int f = 0; f < t.frames; ++f) {
        if (Filter_SetParameters(t.width, t.height, scanline, t.vaskIntensity, t.traceLength,
                                 t.oscillate, t.frequency, t.phase, t.zoomIntensity, t.desaturate,
                                 t.windIntensity, t.windDegrees * 65536, t.randomizeZoom,
                                 t.centerX * 65536, t.centerY * 65536, &t.key, t.areaColor) != 0) {
            return false;
        }
        std::vector<PF_Pixel> out((t.width + kPad) * t.height, PF_Pixel{1, 2, 3, 4});
        clip.current = 3 * f + 5;
        if (Filter_ProcessFrame(nullptr, out.data(), 0, scanline, t.width, t.height, Clip::Fetch,
                                Clip::Release, &clip, clip.current, kClipFrames) != 0) {
            return false;
        }
        std::printf("take %d frame %d %016" PRIx64 "\n", number, clip.current, Hash(out));
    }
    return true;
}

}  // namespace

int main() {
    if (Filter_InitPlugin(0) != 0) return 1;
    int number = 0;
    for (const Take& take : kTakes) {
        if (!Render(number++, take)) return 1;
    }
    return 0;
}
