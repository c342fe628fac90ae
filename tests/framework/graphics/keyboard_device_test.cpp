// KeyboardDevice on the main window: keys through real SDL events, and the focus going away and
// coming back as the window procedure sees it.
#include "framework/keyboard_device.h"

#include "tests/support/main_window_fixture.h"

namespace {

class KeyboardDeviceTest : public MainWindowFixture {
protected:
    void TearDown() override {
        delete keyboard;
        keyboard = nullptr;
        MainWindowFixture::TearDown();
    }
};

TEST_F(KeyboardDeviceTest, EveryKeyReadsUpBeforeASuccessfulCreate) {
    // Not the global keyboard, which the window procedure would create on activation.
    KeyboardDevice local;
    setFocus(true);
    pushKey(SDL_SCANCODE_ESCAPE, true);
    EXPECT_FALSE(local.isKeyDown(DIK_ESCAPE));

    // Created while another window has the focus: the device cannot be acquired.
    setFocus(false);
    EXPECT_EQ(local.create(gameWindow->getHwnd()), E_FAIL);
    pushKey(SDL_SCANCODE_ESCAPE, true);
    EXPECT_FALSE(local.isKeyDown(DIK_ESCAPE));
}

TEST_F(KeyboardDeviceTest, HeldKeyReadsDownOnEveryCall) {
    keyboard = new KeyboardDevice;
    setFocus(true);
    ASSERT_EQ(keyboard->create(gameWindow->getHwnd()), S_OK);
    pushKey(SDL_SCANCODE_ESCAPE, true);
    for (int call = 0; call < 3; ++call) {
        EXPECT_TRUE(keyboard->isKeyDown(DIK_ESCAPE));
        EXPECT_FALSE(keyboard->isKeyDown(DIK_F1));
    }
    pushKey(SDL_SCANCODE_ESCAPE, false);
    EXPECT_FALSE(keyboard->isKeyDown(DIK_ESCAPE));
    // Codes outside the 256 bytes of the state read as up instead of reading past them.
    EXPECT_FALSE(keyboard->isKeyDown(-1));
    EXPECT_FALSE(keyboard->isKeyDown(256));
}

TEST_F(KeyboardDeviceTest, KeysReadUpWhileAwayAndNormallyAfterReactivation) {
    keyboard = new KeyboardDevice;
    setFocus(true);
    ASSERT_EQ(keyboard->create(gameWindow->getHwnd()), S_OK);
    pushKey(SDL_SCANCODE_LEFT, true);
    ASSERT_TRUE(keyboard->isKeyDown(DIK_LEFT));

    setFocus(false);
    EXPECT_FALSE(keyboard->isKeyDown(DIK_LEFT));
    pushKey(SDL_SCANCODE_LEFT, true);
    EXPECT_FALSE(keyboard->isKeyDown(DIK_LEFT));

    // The activation message makes the window procedure create the device anew.
    setFocus(true);
    pushKey(SDL_SCANCODE_LEFT, true);
    EXPECT_TRUE(keyboard->isKeyDown(DIK_LEFT));
}

}  // namespace
