// The golden-picture helper itself: a match passes, a difference fails naming the first
// differing pixel and leaves the picture made as <case>_err.png, and the update mode
// rewrites the reference.
#include "graphics_fixture.h"
#include "tests/support/golden.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest-spi.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

// References go to a "ref" folder inside the temporary folder and error pictures straight into it,
// so the committed pictures are never touched.
class Golden : public GraphicsTest {
protected:
    // The variable belongs to the whole process. Clearing it here keeps update mode from leaking
    // into later tests when an assertion ends a test early.
    void TearDown() override {
        unsetenv("FF_UPDATE_GOLDEN");
        GraphicsTest::TearDown();
    }
    tTempFolder folder_{"ff-golden-"};
    tGoldenPlace Place() const { return {folder_ / "ref", folder_.Path()}; }
};

TEST_F(Golden, ADifferenceFailsNamingThePixelAndWritesTheErrorPicture) {
    std::unique_ptr<tCanvas> canvas(new tCanvas(6, 4, false, 0, false));
    canvas->SetColorSlot(0, 15);
    canvas->SetPixel(1, 1);

    EXPECT_FALSE(MatchesGolden(*canvas, "sample", Place())); // no reference yet
    setenv("FF_UPDATE_GOLDEN", "1", 1);
    EXPECT_TRUE(MatchesGolden(*canvas, "sample", Place()));
    unsetenv("FF_UPDATE_GOLDEN");
    EXPECT_TRUE(std::filesystem::exists(folder_ / "ref/sample.png"));
    // The failed match above may have left an error picture. It is removed so that the check after
    // the next match proves that a match writes none.
    std::filesystem::remove(folder_ / "sample_err.png");

    EXPECT_TRUE(MatchesGolden(*canvas, "sample", Place()));
    EXPECT_FALSE(std::filesystem::exists(folder_ / "sample_err.png"));

    canvas->SetColorSlot(0, 4);
    // Two pixels now differ. Rows are searched from the top, so (3, 2) must be named and not (5,
    // 3).
    canvas->SetPixel(3, 2);
    canvas->SetPixel(5, 3);
    const ::testing::AssertionResult result = MatchesGolden(*canvas, "sample", Place());
    EXPECT_FALSE(result);
    EXPECT_NE(std::string(result.message())
                  .find("first differing pixel (3, 2): #909090, reference #000000"),
              std::string::npos)
        << result.message();
    std::vector<u8> rgb;
    int w = 0, h = 0;
    ASSERT_TRUE(ReadPngRgbFile(folder_ / "sample_err.png", rgb, w, h));
    EXPECT_EQ(w, 6);
    EXPECT_EQ(h, 4);
    // Three bytes a pixel and six pixels a row put the red byte of (3, 2) at (2 * 6 + 3) * 3 = 45.
    EXPECT_EQ(rgb[(2 * 6 + 3) * 3], 0x90);
}

// EXPECT_NONFATAL_FAILURE's statement sees no locals.
tGoldenPlace gPlace;
// Fails on purpose, as no reference exists. It takes the place from gPlace, which must be set
// before the call.
void ExpectMissingReferenceToMatch() {
    std::unique_ptr<tCanvas> canvas(new tCanvas(2, 2, false, 0, true));
    EXPECT_TRUE(MatchesGolden(*canvas, "missing", gPlace));
}

TEST_F(Golden, TheFailureReachesTheTest) {
    gPlace = Place();
    // Passes only if the statement produces exactly one nonfatal failure containing this text.
    EXPECT_NONFATAL_FAILURE(ExpectMissingReferenceToMatch(), "no readable reference");
    EXPECT_TRUE(std::filesystem::exists(folder_ / "missing_err.png"));
}

// A canvas without 8-bit pixels has its grey levels widened, 1 becoming 0x30, while an 8-bit
// canvas gives its value unchanged, 200 staying 200.
TEST_F(Golden, PicturesOfEachSource) {
    std::unique_ptr<tCanvas> flat(new tCanvas(2, 1, false, 0, false));
    flat->SetColorSlot(0, 1);
    flat->SetPixel(0, 0);
    const tGoldenPicture a = GoldenPictureOf(*flat);
    EXPECT_EQ(a.rgb, (std::vector<u8>{0x30, 0x30, 0x30, 0, 0, 0})); // LCD grey 1, grey 0

    std::unique_ptr<tCanvas> deep(new tCanvas(2, 1, false, 0, true));
    deep->SetColorSlot(0, 200);
    deep->SetPixel(1, 0);
    const tGoldenPicture b = GoldenPictureOf(*deep);
    EXPECT_EQ(b.rgb, (std::vector<u8>{0, 0, 0, 200, 200, 200}));

    // The frame shown: after start-up the backlight is off and black stays black.
    std::vector<u8> frame(kLcdFrameBytes, 0);
    // One byte holds two pixels, the left one in the high half: the first is white and the second
    // black.
    frame[0] = 0xF0;
    UpdateLcdFrame(frame.data());
    const tGoldenPicture c = GoldenPictureOfLcd();
    EXPECT_EQ(c.width, 480);
    // 255 - 96 = 159, which is 0x9F.
    EXPECT_EQ(c.rgb[0], 0x9F); // white 96 darker
    EXPECT_EQ(c.rgb[3], 0x00);
}

} // namespace
