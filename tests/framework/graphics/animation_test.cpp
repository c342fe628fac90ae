// Animation drawn for real on the headless device: which frame shows when, how it fades, and where
// and in which colour it lands.
#include "framework/animation.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/counting_sprite.h"
#include "tests/support/main_window_fixture.h"

namespace {

constexpr int frameSide = 4;

class AnimationTest : public MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        // Frame i is a square of grey level 10 * (i + 1), so that the pixel tells the frame.
        for (int i = 0; i < 7; ++i) {
            std::uint32_t level = 10 * (i + 1);
            frames.push_back(
                solidTexture(frameSide, frameSide, 0xFF000000 | level << 16 | level << 8 | level));
        }
        whiteFrame.push_back(solidTexture(frameSide, frameSide, 0xFFFFFFFF));
    }

    void TearDown() override {
        for (IDirect3DTexture8* texture : frames) texture->Release();
        whiteFrame[0]->Release();
        MainWindowFixture::TearDown();
    }

    // Draws the animation at (x, y) on black and answers the pixel there.
    std::uint32_t drawnAt(Animation& animation, float x, float y) {
        device()->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 0.0f, 0);
        device()->BeginScene();
        const float point[2] = {x, y};
        animation.draw(point);
        device()->EndScene();
        return pixel(static_cast<int>(x), static_cast<int>(y));
    }

    // The frame that the animation shows, from the grey level of its pixel; -1 for none.
    int shownFrame(Animation& animation) {
        int level = drawnAt(animation, 100, 100) & 0xFF;
        return level == 0 ? -1 : level / 10 - 1;
    }

    // The red channel of a white frame drawn over black: the opacity.
    int shownAlpha(Animation& animation) { return (drawnAt(animation, 100, 100) >> 16) & 0xFF; }

    static void run(Animation& animation, int steps, float dt) {
        for (int i = 0; i < steps; ++i) animation.update(dt);
    }

    FrameList frames;
    FrameList whiteFrame;
};

TEST_F(AnimationTest, PassShowsEachFrameInItsTimeAndEndsOnFrameZero) {
    Animation animation;
    animation.setFrames(&frames);
    EXPECT_TRUE(animation.isStopped());
    EXPECT_EQ(shownFrame(animation), 0) << "a stopped animation still draws its frame 0";

    // 7 frames in 0.5 s: a frame lasts 0.0714 s, so steps of 0.016 s advance every 4 or 5 steps.
    animation.play();
    struct Checkpoint {
        int steps;
        int frame;
        bool stopped;
    };
    const Checkpoint checkpoints[] = {
        {4, 0, false},  {5, 1, false}, {9, 2, false},
        {31, 6, false}, {32, 0, true},  // 0.512 s: the pass is over
    };
    int done = 0;
    for (const Checkpoint& c : checkpoints) {
        SCOPED_TRACE(c.steps);
        run(animation, c.steps - done, 0.016f);
        done = c.steps;
        EXPECT_EQ(shownFrame(animation), c.frame);
        EXPECT_EQ(animation.isStopped(), c.stopped);
    }

    run(animation, 10, 0.016f);
    EXPECT_EQ(shownFrame(animation), 0) << "stopped, it does not advance";
    animation.play();
    run(animation, 5, 0.016f);
    EXPECT_EQ(shownFrame(animation), 1) << "played again, the pass starts at frame 0";
}

TEST_F(AnimationTest, StopAndNewListsOfTheSameLength) {
    FrameList reversed(frames.rbegin(), frames.rend());
    Animation animation;
    animation.setFrames(&frames);
    animation.play();
    run(animation, 9, 0.016f);
    ASSERT_EQ(shownFrame(animation), 2);

    // A list of the same length goes on at the same frame and time.
    animation.setFrames(&reversed);
    EXPECT_EQ(shownFrame(animation), 4);
    run(animation, 5, 0.016f);
    EXPECT_EQ(shownFrame(animation), 3) << "frame 3 of the new list";

    animation.stop();
    EXPECT_TRUE(animation.isStopped());
    EXPECT_EQ(shownFrame(animation), 6) << "frame 0 of the reversed list";
}

TEST_F(AnimationTest, DurationAndFramesMayBeSetInEitherOrder) {
    Animation durationFirst;
    durationFirst.setDuration(0.7f);
    durationFirst.setFrames(&frames);
    Animation framesFirst;
    framesFirst.setFrames(&frames);
    framesFirst.setDuration(0.7f);
    for (Animation* animation : {&durationFirst, &framesFirst}) {
        animation->play();
        run(*animation, 3, 0.12f);
        EXPECT_EQ(shownFrame(*animation), 3);
    }
}

TEST_F(AnimationTest, FadeFollowsThePassAndRestartsFromFullOpacity) {
    struct Case {
        float rate;
        int steps;  // of 0.0625 s in a pass of 1 s
        int alpha;
    };
    const Case cases[] = {
        {1.0f, 4, 191},  // a quarter of the pass: 255 - 63.75
        {1.0f, 8, 127},  // half the pass
        {2.0f, 4, 127},  // twice as fast
        {2.0f, 8, 0},    // at 0 from half the pass on
        {1.0f, 16, 0},   // the step that ends the pass leaves it at 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "rate " << c.rate << ", steps " << c.steps);
        Animation animation;
        FrameList sixteen(16, whiteFrame[0]);
        animation.setFrames(&sixteen);
        animation.setDuration(1.0f);
        animation.setFading(true);
        animation.setFadeRate(c.rate);
        animation.play();
        run(animation, c.steps, 0.0625f);
        EXPECT_NEAR(shownAlpha(animation), c.alpha, 1);
    }

    Animation animation;
    animation.setFrames(&whiteFrame);
    animation.setDuration(1.0f);
    animation.setFading(true);
    animation.play();
    run(animation, 2, 0.5f);
    ASSERT_TRUE(animation.isStopped());
    EXPECT_EQ(shownAlpha(animation), 0);
    animation.setAlpha(100);
    EXPECT_NEAR(shownAlpha(animation), 100, 1);
    // The next fade starts from 255 again, whatever alpha was set.
    animation.play();
    animation.update(0.25f);
    EXPECT_NEAR(shownAlpha(animation), 191, 1);
}

TEST_F(AnimationTest, DrawsAtThePointLessTheOffsetScaledAndTinted) {
    Animation animation;
    animation.setFrames(&whiteFrame);
    animation.setOffset(30, 20);
    animation.setScale(2.0f);
    // Only the low 8 bits of each value reach the sprite: red 255, green 0, blue 1, alpha 255.
    animation.setColour(256 + 255, 256, -255);
    animation.setAlpha(511);

    drawnAt(animation, 100, 80);
    const std::uint32_t tint = 0xFFFF0001;
    EXPECT_EQ(pixel(70, 60), tint);
    EXPECT_EQ(pixel(70 + 2 * frameSide - 1, 60 + 2 * frameSide - 1), tint);
    EXPECT_EQ(pixel(69, 60), 0xFF000000u);
    EXPECT_EQ(pixel(70, 59), 0xFF000000u);
    EXPECT_EQ(pixel(70 + 2 * frameSide, 60), 0xFF000000u);
    EXPECT_EQ(pixel(70, 60 + 2 * frameSide), 0xFF000000u);
}

TEST_F(AnimationTest, WithoutFramesItEndsAtOnceAndDrawsNothing) {
    Animation animation;
    animation.play();
    animation.update(0.016f);
    EXPECT_TRUE(animation.isStopped());
    EXPECT_EQ(shownFrame(animation), -1);

    FrameList empty;
    animation.setFrames(&empty);
    animation.setDuration(0.0f);
    animation.setFading(true);
    animation.play();
    animation.update(0.016f);
    EXPECT_TRUE(animation.isStopped());
    EXPECT_EQ(shownFrame(animation), -1);
}

TEST_F(AnimationTest, ItsSpriteTakesPartInDeviceResetsForTheAnimationsLifetime) {
    using Calls = std::vector<std::string>;
    spritesMade.clear();
    {
        Animation animation;
        ASSERT_EQ(spritesMade.size(), 1u);
        gameDX->notifyLostDevice();
        EXPECT_EQ(spritesMade[0]->calls, Calls{"lost"});
        gameDX->notifyResetDevice();
        EXPECT_EQ(spritesMade[0]->calls, (Calls{"lost", "reset"}));
        // The same sprite draws on after the reset.
        animation.setFrames(&frames);
        EXPECT_EQ(shownFrame(animation), 0);
    }
    EXPECT_EQ(spritesMade[0]->calls, (Calls{"lost", "reset", "released"}));
    // Destroyed, the animation has left the listeners: calling it now would use freed memory.
    gameDX->notifyLostDevice();
    gameDX->notifyResetDevice();
    EXPECT_EQ(spritesMade.size(), 1u);
    EXPECT_EQ(spritesMade[0]->calls.size(), 3u);
}

}  // namespace
