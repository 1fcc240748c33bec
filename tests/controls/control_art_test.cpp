// After the image loader, every picture a control draws is in image group 0 and every
// colour id a control names has a row in the colour-id registry: the drop-downs' own
// tables, and for every control the image ids and colour ids its source gives as
// numbers or as named constants (images chosen by data, such as list items and symbols,
// are not the controls' own).
#include "control_fixture.h"
#include "controls/drop_down/drop_look.h"
#include "graphics/blit/image_lookup.h"
#include "graphics/colors/color_registry.h"
#include "graphics/images/image_group.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

bool HasRegistryRow(u32 id) {
    for (u32 i = 0; i < kColorRowCount; ++i)
        if (kColorRows[i].id == id) return true;
    return false;
}

bool InGroup0(i32 id) {
    tImageToDraw image;
    return LookUpImage(ImageGroupAt(0), id, image) && image.bitmap && image.bitmap->width > 0;
}

// The controls' sources: FF_GOLDEN_DIR is <source>/tests/golden/controls.
std::filesystem::path ControlsSourceDir() {
    return std::filesystem::path(FF_GOLDEN_DIR).parent_path().parent_path().parent_path() / "controls";
}

std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

using ControlArt = ControlTest;

TEST_F(ControlArt, DropDownColoursAndImages) {
    for (u32 id : kDropColorIds) EXPECT_TRUE(HasRegistryRow(id)) << "colour id " << id;
    for (const tDropCornerPixel& c : kDropOpenCorners) EXPECT_TRUE(HasRegistryRow(c.colorId)) << c.colorId;
    for (i32 id : kDropImages) EXPECT_TRUE(InGroup0(id)) << "image " << id;
}

TEST_F(ControlArt, EveryControlsImagesAndNumberedColours) {
    const std::filesystem::path dir = ControlsSourceDir();
    ASSERT_TRUE(std::filesystem::is_directory(dir)) << dir;
    std::map<std::string, std::string> sources;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
        const std::string ext = entry.path().extension().string();
        if (ext == ".cpp" || ext == ".h") sources[entry.path().string()] = ReadAll(entry.path());
    }
    ASSERT_GT(sources.size(), 10u);

    // Named integer constants of every file: `constexpr i32 kName = 123;`.
    std::map<std::string, i64> constants;
    const std::regex constant(R"(constexpr\s+(?:i32|u32|int)\s+(k\w+)\s*=\s*(\d+)\s*;)");
    for (const auto& [path, text] : sources)
        for (std::sregex_iterator m(text.begin(), text.end(), constant), end; m != end; ++m)
            constants[(*m)[1]] = std::stoll((*m)[2]);

    // The image argument of DrawImage (third) and SelectImage: numbers, and constants
    // named in it.
    std::set<i64> images;
    const std::regex drawImage(R"(DrawImage\([^,;]+,[^,;]+,([^,;]+),)");
    const std::regex selectImage(R"(SelectImage\(([^);]+)\))");
    const std::regex token(R"(\b(k\w+|\d+)\b)");
    for (const auto& [path, text] : sources) {
        for (const std::regex* call : {&drawImage, &selectImage}) {
            for (std::sregex_iterator m(text.begin(), text.end(), *call), end; m != end; ++m) {
                const std::string arg = (*m)[1];
                for (std::sregex_iterator t(arg.begin(), arg.end(), token), e; t != e; ++t) {
                    const std::string name = (*t)[1];
                    if (std::isdigit(u8(name[0]))) images.insert(std::stoll(name));
                    else if (constants.count(name)) images.insert(constants[name]);
                }
            }
        }
    }
    // The track tile, scroll arrows, check box, radio and drop-down pictures at least.
    for (i64 id : {0, 14, 15, 16, 17, 28, 29, 34, 35, 301}) EXPECT_TRUE(images.count(id)) << "image " << id << " not found";
    for (i64 id : images) EXPECT_TRUE(InGroup0(i32(id))) << "image " << id << " is not in group 0";

    // Colour ids given as numbers rather than registry names.
    const std::regex numbered(R"(SetSchemeColor\([^,;]+,\s*(\d+)\s*\))");
    for (const auto& [path, text] : sources)
        for (std::sregex_iterator m(text.begin(), text.end(), numbered), end; m != end; ++m)
            EXPECT_TRUE(HasRegistryRow(u32(std::stoul((*m)[1])))) << path << ": colour id " << (*m)[1];
}

} // namespace
