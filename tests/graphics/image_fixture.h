// Image-group tests: every group empty before and after each test, and raw images made
// from literal bytes.
#pragma once

#include "graphics/images/image_group.h"
#include "graphics/images/image_groups.h"
#include "graphics/images/raw_image.h"
#include "graphics_fixture.h"

#include <cstring>
#include <initializer_list>

class ImageGroupsTest : public GraphicsTest {
protected:
    void SetUp() override {
        GraphicsTest::SetUp();
        ClearAllImageGroups();
    }
    void TearDown() override {
        ClearAllImageGroups();
        GraphicsServer().SetSchemeChangedHook(nullptr);
        GraphicsTest::TearDown();
    }

    // A w x h image of the bytes given, rows packed.
    static void MakeRaw(tRawImage& image, u32 w, u32 h, std::initializer_list<u8> bytes) {
        ASSERT_TRUE(image.SetPackedSize(PackImageSize(w, h)));
        ASSERT_EQ(bytes.size(), size_t(w) * h);
        if (bytes.size()) std::memcpy(image.data.Get(), bytes.begin(), bytes.size());
    }

    static void SwitchScheme(u16 scheme) {
        tDisplayOptions d = DefaultDisplayOptions();
        d.words[tDisplayOptions::kScheme] = scheme;
        GraphicsServer().ApplyDisplayOptions(d);
    }

    static const tImageRecord& Record(u32 group, u32 index) {
        return *ImageGroupAt(group)->images.At(index);
    }
    // Byte i of the record's rendered bitmap.
    static u8 RenderedByte(u32 group, u32 index, u32 i) {
        return Record(group, index).rendered->data.Get()[i];
    }
};
