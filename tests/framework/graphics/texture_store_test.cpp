// TextureManager and TextureSet loading from a small image tree made in a temporary directory.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "framework/texture_manager.h"
#include "framework/texture_set.h"
#include "framework/tez_exception.h"
#include "tests/support/main_window_fixture.h"

namespace {

namespace fs = std::filesystem;

// Appends the low size bytes of value, least significant first: 0x0102 with size 2 gives 0x02 then
// 0x01.
void putLe(std::vector<std::uint8_t>& bytes, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// A 24-bit BMP of one colour (0xRRGGBB). D3DX tells the file type from the content, so the
// frame groups' ".dds" files may hold one as well.
void writeBmp(const fs::path& path, int width, int height, std::uint32_t colour) {
    // BMP rows are padded to a multiple of 4 bytes: a width of 3 gives 9 bytes, rounded up to 12.
    int rowSize = (width * 3 + 3) / 4 * 4;
    std::vector<std::uint8_t> bytes = {'B', 'M'};
    // File size: the 14-byte file header and 40-byte info header make 54, then the padded rows.
    putLe(bytes, 54 + rowSize * height, 4);
    putLe(bytes, 0, 4);
    // Pixels start right after both headers, at offset 54; the next value is the info header's own
    // size, 40.
    putLe(bytes, 54, 4);
    putLe(bytes, 40, 4);
    putLe(bytes, width, 4);
    putLe(bytes, height, 4);
    // One plane, 24 bits per pixel.
    putLe(bytes, 1, 2);
    putLe(bytes, 24, 2);
    // Six zero fields: no compression, image size, both resolutions, colours used and colours
    // important.
    for (int i = 0; i < 6; ++i) putLe(bytes, 0, 4);
    for (int y = 0; y < height; ++y) {
        // Three bytes of the colour with the low byte first, so blue, green, red; a colour of i
        // puts i in blue.
        for (int x = 0; x < width; ++x) putLe(bytes, colour, 3);
        // Pads the row up to rowSize with zeros.
        bytes.resize(bytes.size() + rowSize - width * 3, 0);
    }
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// A printf pattern for the frame paths and the frame count; a pattern without %d names one file,
// and snprintf ignores the unused frame argument.
struct Group {
    const char* pattern;
    int frames;
};

// The frame groups in load order.
const Group groups[] = {
    {"grfx/BodySuit/DownRight%d.dds", 12}, {"grfx/Face/DownRightFace%d.dds", 12},
    {"grfx/BodySuit/DownLeft%d.dds", 12},  {"grfx/Face/DownLeftFace%d.dds", 12},
    {"grfx/BodySuit/UpLeft%d.dds", 12},    {"grfx/Face/UpLeftFace%d.dds", 12},
    {"grfx/BodySuit/UpRight%d.dds", 12},   {"grfx/Face/UpRightFace%d.dds", 12},
    {"grfx/Bomb/BDL%d.dds", 12},           {"grfx/Bomb/BDR%d.dds", 12},
    {"grfx/Bomb/BUR%d.dds", 12},           {"grfx/Bomb/BUL%d.dds", 12},
    {"grfx/BombFeet/FDL%d.dds", 12},       {"grfx/BombFeet/FDR%d.dds", 12},
    {"grfx/BombFeet/FUR%d.dds", 12},       {"grfx/BombFeet/FUL%d.dds", 12},
    {"grfx/Explosion/Exp%d.dds", 7},       {"grfx/PowerUps/HP.dds", 1},
    {"grfx/PowerUps/HB.dds", 1},           {"grfx/PowerUps/Bomb.dds", 1},
    {"grfx/PowerUps/Power.dds", 1},        {"grfx/PowerUps/Radius.dds", 1},
    {"grfx/PowerUps/Speed.dds", 1},        {"grfx/PowerUps/Size.dds", 1},
    {"grfx/HomingArrow/Arrow%d.dds", 5},
};
// 25 groups, indexed 0 to 24 by the tests and by groupWidth and groupHeight.
constexpr int groupCount = sizeof groups / sizeof groups[0];

std::string framePath(int group, int frame) {
    char path[64];
    // snprintf cuts a path that does not fit the 64 bytes rather than writing past them.
    std::snprintf(path, sizeof path, groups[group].pattern, frame);
    return path;
}

// Group g's images are 2^(g % 5) by 2^(g / 5) pixels, so that each list shows where it came from;
// frame i has the colour i, so that the order shows too.
int groupWidth(int group) {
    // Since g % 5 and g / 5 together give back g, the 25 groups all differ in size: group 17, the
    // HP icon, is 4 by 8, and group 24, the arrow, is 16 by 16.
    return 1 << (group % 5);
}
int groupHeight(int group) {
    return 1 << (group / 5);
}

class TextureStoreTest : public MainWindowFixture {
protected:
    // Every test works in a fresh temporary directory made current, since the loaders open
    // relative "grfx/..." paths; mkdtemp fills in the XXXXXX in place.
    void SetUp() override {
        MainWindowFixture::SetUp();
        previous = fs::current_path();
        char pattern[] = "/tmp/pyrelle-textures-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        directory = pattern;
        fs::current_path(directory);
    }

    void TearDown() override {
        // The old working directory comes back before the temporary one is removed.
        fs::current_path(previous);
        fs::remove_all(directory);
        MainWindowFixture::TearDown();
    }

    // Rewriting the whole tree also puts back files that an earlier case removed or spoiled.
    void writeFrameGroups() {
        for (int g = 0; g < groupCount; ++g) {
            for (int i = 0; i < groups[g].frames; ++i) {
                writeBmp(framePath(g, i), groupWidth(g), groupHeight(g), i);
            }
        }
    }

    // Constructing a TextureManager loads every group; the answer is the thrown TezException's
    // message, or an empty string when the load succeeds.
    std::string loadFailure() {
        try {
            TextureManager manager;
        } catch (const TezException& exception) {
            return exception.getMessage();
        }
        return "";
    }

    // Checks that the list holds the frames of the group, in file order.
    void expectGroup(FrameList* list, int group) {
        SCOPED_TRACE(groups[group].pattern);
        // These ASSERTs end only this helper, not the test that called it.
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->size(), static_cast<size_t>(groups[group].frames));
        for (int i = 0; i < groups[group].frames; ++i) {
            D3DSURFACE_DESC desc{};
            (*list)[i]->GetLevelDesc(0, &desc);
            EXPECT_EQ(desc.Width, static_cast<UINT>(groupWidth(group)));
            EXPECT_EQ(desc.Height, static_cast<UINT>(groupHeight(group)));
            // Frame i was written with colour i, so the texel's low byte tells the frame's place
            // in the list.
            EXPECT_EQ(texel(*(*list)[i]) & 0xFF, static_cast<std::uint32_t>(i));
        }
    }

    // Reads the first 32 bits of mip level 0 through a lock, unlocked before returning.
    static std::uint32_t texel(IDirect3DTexture8& texture) {
        D3DLOCKED_RECT locked;
        texture.LockRect(0, &locked, nullptr, 0);
        std::uint32_t value = *static_cast<const std::uint32_t*>(locked.pBits);
        texture.UnlockRect(0);
        return value;
    }

    fs::path previous;
    fs::path directory;
};

TEST_F(TextureStoreTest, EveryGetterHandsOutItsGroupInFileOrder) {
    writeFrameGroups();
    TextureManager manager;
    for (int direction = 0; direction < 4; ++direction) {
        // Body and face groups stand in the order DownRight, DownLeft, UpLeft, UpRight; bombs and
        // feet in DownLeft, DownRight, UpRight, UpLeft. Directions: UpLeft, UpRight, DownRight,
        // DownLeft.
        const int bodyGroup[] = {4, 6, 0, 2};
        // The face group follows its body group and the feet group lies four after its bomb group:
        // direction 0, UpLeft, checks body 4, face 5, bomb 11 (BUL) and feet 15 (FUL).
        const int bombGroup[] = {11, 10, 9, 8};
        SCOPED_TRACE(direction);
        expectGroup(manager.getCharacterFrames(direction, false), bodyGroup[direction]);
        expectGroup(manager.getCharacterFrames(direction, true), bodyGroup[direction] + 1);
        expectGroup(manager.getBombFrames(direction), bombGroup[direction]);
        expectGroup(manager.getBombFeetFrames(direction), bombGroup[direction] + 4);
    }
    expectGroup(manager.getExplosionFrames(), 16);
    expectGroup(manager.getHitPointIcon(), 17);
    expectGroup(manager.getHomingBombIcon(), 18);
    expectGroup(manager.getMaxBombsIcon(), 19);
    expectGroup(manager.getPowerIcon(), 20);
    expectGroup(manager.getBlastRadiusIcon(), 21);
    expectGroup(manager.getSpeedIcon(), 22);
    expectGroup(manager.getSizeIcon(), 23);
    expectGroup(manager.getHomingArrowFrames(), 24);

    // Direction indices outside 0 to 3 give null rather than a list.
    for (int direction : {-1, 4}) {
        EXPECT_EQ(manager.getCharacterFrames(direction, false), nullptr);
        EXPECT_EQ(manager.getCharacterFrames(direction, true), nullptr);
        EXPECT_EQ(manager.getBombFrames(direction), nullptr);
        EXPECT_EQ(manager.getBombFeetFrames(direction), nullptr);
    }
}

TEST_F(TextureStoreTest, FirstImageThatFailsEndsTheLoadWithItsGroupsMessage) {
    struct Case {
        // Cases list files in load order, so the first missing one picks the message: removing
        // DownRight0 and Arrow4 fails at group 0.
        std::vector<std::string> missing;  // the first one is met first
        std::string message;
    };
    const Case cases[] = {
        {{"grfx/BodySuit/DownRight0.dds", "grfx/HomingArrow/Arrow4.dds"},
         "Error creating tezman downRight textures"},
        {{"grfx/Bomb/BUR5.dds", "grfx/Bomb/BUL0.dds"}, "Error creating Bomb UpRight textures"},
        {{"grfx/PowerUps/Size.dds"}, "Error creating Size PowerUp texture"},
        {{"grfx/HomingArrow/Arrow4.dds"}, "Error creating Homing Arrow texture"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        writeFrameGroups();
        // Only this case's files are missing, since writeFrameGroups restored the previous case's.
        for (const std::string& path : c.missing) fs::remove(path);
        EXPECT_EQ(loadFailure(), c.message);
    }

    // A file that is there but holds no image fails alike.
    writeFrameGroups();
    // Truncating overwrites the BMP of explosion frame 3 with text that is no image.
    std::ofstream("grfx/Explosion/Exp3.dds", std::ios::trunc) << "not an image";
    EXPECT_EQ(loadFailure(), "Error creating Explosion textures");
}

TEST_F(TextureStoreTest, SetEndsAtTheFirstMissingNumber) {
    struct Case {
        std::vector<int> present;
        std::vector<bool> loaded;  // for numbers 0, 1, 2 ...
        std::string said;
    };
    // A missing number after the first is the set's normal end: nothing to report. Without its
    // first image the set has none.
    const Case cases[] = {
        {{0, 1, 3}, {true, true, false, false}, ""},
        {{1, 2},
         {false, false, false},
         "Texture set \"grfx/tiles\" has no images: \"grfx/tiles/0.bmp\" is missing (the game's "
         "data is looked up in the working directory \"" +
             fs::current_path().string() + "\")\n"},
        {{0, 1, 2, 3, 4}, {true, true, true, true, true, false}, ""},
    };
    for (const Case& c : cases) {
        // The tile directory is cleared so that one case's images do not leak into the next.
        fs::remove_all("grfx/tiles");
        for (int n : c.present) writeBmp("grfx/tiles/" + std::to_string(n) + ".bmp", 2, 2, n);
        ::testing::internal::CaptureStderr();
        TextureSet set("grfx/tiles", "bmp", device());
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.said);
        // Each loaded list reaches one number past the set's last image, so the end itself reads
        // null.
        for (size_t n = 0; n < c.loaded.size(); ++n) {
            SCOPED_TRACE(n);
            IDirect3DTexture8* texture = set.get(static_cast<int>(n));
            ASSERT_EQ(texture != nullptr, c.loaded[n]);
            if (texture != nullptr) {
                EXPECT_EQ(texel(*texture) & 0xFF, n);
            }
        }
        // A negative index reads null too.
        EXPECT_EQ(set.get(-1), nullptr);
    }
}

TEST_F(TextureStoreTest, SetEndsAtAFileThatDoesNotLoadAndNamesItOnStandardError) {
    writeBmp("grfx/HUD/0.png", 2, 2, 0);
    // A file that is present but unreadable stops the set even though 2.png is valid, and both
    // lines below go to standard error.
    std::ofstream("grfx/HUD/1.png") << "not an image";
    writeBmp("grfx/HUD/2.png", 2, 2, 2);
    ::testing::internal::CaptureStderr();
    TextureSet set("grfx/HUD", "png", device());
    const std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(set.get(0), nullptr);
    EXPECT_EQ(set.get(1), nullptr);
    EXPECT_EQ(set.get(2), nullptr);
    EXPECT_EQ(errors,
              "D3DXCreateTextureFromFileA: \"grfx/HUD/1.png\": not a DDS, BMP, PNG or JPEG image\n"
              "Texture set \"grfx/HUD\" ends before \"grfx/HUD/1.png\", which does not load\n");
}

TEST_F(TextureStoreTest, GameDataLoadsWithTheCanvasSizesOfEachGroup) {
    // Loads the real game data from the directory in PYRELLE_RUN_DIR; TearDown still restores the
    // earlier working directory and removes the temporary one.
    const char* runDirectory = std::getenv("PYRELLE_RUN_DIR");
    ASSERT_NE(runDirectory, nullptr);
    fs::current_path(runDirectory);
    TextureManager manager;
    struct Case {
        FrameList* list;
        size_t frames;
        UINT width;
        UINT height;
    };
    const Case cases[] = {
        {manager.getCharacterFrames(0, false), 12, 64, 128},
        {manager.getCharacterFrames(3, true), 12, 64, 128},
        {manager.getBombFrames(1), 12, 64, 128},
        {manager.getBombFeetFrames(2), 12, 64, 128},
        {manager.getExplosionFrames(), 7, 64, 64},
        {manager.getSizeIcon(), 1, 64, 64},
        {manager.getHomingArrowFrames(), 5, 32, 32},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(c.list->size(), c.frames);
        D3DSURFACE_DESC desc{};
        // The last frame stands for each list's canvas size.
        c.list->back()->GetLevelDesc(0, &desc);
        EXPECT_EQ(desc.Width, c.width);
        EXPECT_EQ(desc.Height, c.height);
    }

    TextureSet tiles("grfx/tiles", "bmp", device());
    EXPECT_NE(tiles.get(0), nullptr);
    TextureSet hud("grfx/HUD", "png", device());
    // The HUD set holds 17 images, numbered 0 to 16.
    EXPECT_NE(hud.get(16), nullptr);
    EXPECT_EQ(hud.get(17), nullptr);
}

}  // namespace
