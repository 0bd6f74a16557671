// A small clip through the C interface with every effect on. The expected
// bytes come from tests/tools/reference_render.py, an independent model of
// the effect's arithmetic.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "EngineCalls.h"

namespace {

struct Rgb8 {
    int red, green, blue;
};

// 35 pixels, the 7 x 5 frame in row order.
const std::vector<Rgb8> kFrame6 = {{80, 46, 48}, {125, 103, 111}, {138, 94, 59}, {148, 107, 100}, {109, 109, 90}, {126, 126, 113}, {80, 73, 74}, {124, 102, 98}, {95, 123, 120}, {50, 66, 69}, {70, 81, 54}, {19, 73, 49}, {24, 77, 61}, {102, 141, 137}, {99, 132, 133}, {55, 73, 42}, {40, 65, 26}, {17, 66, 30}, {18, 66, 40}, {48, 89, 62}, {34, 88, 71}, {99, 121, 71}, {42, 69, 24}, {19, 71, 28}, {12, 45, 23}, {25, 75, 42}, {30, 31, 54}, {58, 53, 80}, {89, 83, 68}, {46, 47, 36}, {14, 2, 20}, {27, 32, 39}, {32, 35, 51}, {44, 56, 73}, {40, 41, 68}};
const std::vector<Rgb8> kFrame7 = {{108, 126, 107}, {108, 122, 100}, {129, 119, 89}, {126, 123, 101}, {129, 124, 106}, {106, 113, 105}, {48, 84, 79}, {88, 112, 84}, {103, 120, 67}, {68, 106, 59}, {29, 91, 44}, {34, 93, 59}, {57, 111, 76}, {67, 66, 96}, {125, 138, 105}, {45, 94, 35}, {24, 31, 30}, {28, 33, 39}, {30, 34, 44}, {35, 38, 56}, {100, 91, 111}, {83, 82, 60}, {26, 35, 27}, {24, 8, 27}, {26, 9, 33}, {31, 13, 45}, {35, 15, 54}, {40, 19, 66}, {107, 103, 91}, {26, 12, 24}, {30, 15, 33}, {23, 13, 29}, {25, 15, 34}, {39, 21, 56}, {68, 64, 101}};

TEST(EndToEnd, TwoFramesWithZoomWindJitterAndColourTreatment) {
    // Run on a new thread so the jitter sequence starts fresh and the expected bytes do not depend
    // on earlier tests.
    std::thread([] {
        ASSERT_EQ(0, Filter_InitPlugin(0));
        // 12 frames of 7 x 5 pixels, each row padded to 9 pixels.
        FakeClip clip(12, 7, 5, /*scanlinePixels=*/9);
        for (int f = 0; f < 12; ++f)
            for (int y = 0; y < 5; ++y)
                for (int x = 0; x < 7; ++x)
                    clip.At(f, x, y) = PF_Pixel{0, static_cast<std::uint8_t>((f * 37 + x * 11 + y * 23) % 256),
                                                static_cast<std::uint8_t>((f * 53 + x * 7 + y * 31 + 71) % 256),
                                                static_cast<std::uint8_t>((f * 19 + x * 29 + y * 13 + 142) % 256)};
        Params p;
        p.width = 7;
        p.height = 5;
        p.scanline = 36;
        p.vaskIntensity = 0.6f;
        p.traceLength = -1.5f;
        p.oscillate = 7;
        p.frequency = 0.8f;
        p.phase = 0.3f;
        p.zoomIntensity = 0.4f;
        p.desaturate = 0.7f;
        p.windIntensity = 0.3f;
        p.windDirection = 45 * 65536.0f;
        p.randomizeZoom = 0.2f;
        p.zoomCenterX = 3.5f * 65536;
        p.zoomCenterY = 2.25f * 65536;
        p.color = PF_Pixel{255, 200, 60, 90};
        p.areaColor = 0.3f;
        // Frames 6 and 7 are rendered one after the other in the same plug-in session, with the
        // parameters set again before each.
        for (const auto& [frame, expected] : {std::pair{6, &kFrame6}, std::pair{7, &kFrame7}}) {
            ASSERT_EQ(0, Set(p));
            Output out(7, 5, /*pad=*/1);
            ASSERT_EQ(0, Process(clip, out, frame, 12));
            for (int y = 0; y < 5; ++y)
                for (int x = 0; x < 7; ++x) {
                    const Rgb8& e = (*expected)[y * 7 + x];
                    EXPECT_EQ((PF_Pixel{255, static_cast<std::uint8_t>(e.red), static_cast<std::uint8_t>(e.green),
                                        static_cast<std::uint8_t>(e.blue)}),
                              out.At(x, y))
                        << "frame " << frame << " pixel " << x << "," << y;
                }
            // Pixel (7, 4) lies in the padding past the last row's 7 pixels and must still hold
            // the marker.
            EXPECT_EQ(Output::kMarker, out.At(7, 4));
        }
        Filter_FinalizePlugin();
    }).join();
}

}  // namespace
