// GameDX and GameWindow together: the device for each window mode, the F1 switch with its
// listener protocol, a failed reset, and the window's way back to its place.
#include <string>
#include <vector>

#include "framework/window_proc.h"
#include "tests/support/main_window_fixture.h"

namespace {

// Writes what it is told, and whether a font existed at that moment, into a shared log.
class RecordingListener : public GameDXListener {
public:
    // The log is held by reference and shared by every listener in a test, so one vector shows the
    // order in which GameDX called them.
    RecordingListener(std::string name, std::vector<std::string>& log) : name(name), log(log) {}

    void onLostDevice() override { record("lost"); }
    void onResetDevice() override { record("reset"); }

private:
    void record(const std::string& what) {
        // Each entry reads "<event> <name>", plus " with font" when GameDX still had a font at
        // that call; the switch test expects no suffix, so the font is gone while listeners are
        // told of both the loss and the reset.
        log.push_back(what + " " + name + (gameDX->getFont() != nullptr ? " with font" : ""));
    }

    std::string name;
    std::vector<std::string>& log;
};

struct BackBufferSize {
    UINT width;
    UINT height;
    D3DFORMAT format;
};

class GameDXTest : public MainWindowFixture {
protected:
    // Reads the description of the device's first back buffer; the surface reference GetBackBuffer
    // hands out is released before the sizes are returned.
    BackBufferSize backBuffer() {
        IDirect3DSurface8* surface = nullptr;
        EXPECT_EQ(device()->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &surface), S_OK);
        D3DSURFACE_DESC desc{};
        surface->GetDesc(&desc);
        surface->Release();
        return {desc.Width, desc.Height, desc.Format};
    }

    // The outer rectangle, frame included, in screen coordinates, which is what the moving tests
    // compare.
    RECT windowRect() {
        RECT rect{};
        GetWindowRect(gameWindow->getHwnd(), &rect);
        return rect;
    }

    std::vector<std::string> log;
};

// Field by field, so that a failure names the side that differs.
void expectRect(const RECT& actual, const RECT& expected) {
    EXPECT_EQ(actual.left, expected.left);
    EXPECT_EQ(actual.top, expected.top);
    EXPECT_EQ(actual.right, expected.right);
    EXPECT_EQ(actual.bottom, expected.bottom);
}

TEST_F(GameDXTest, DeviceIsMadeForTheWindowMode) {
    struct Case {
        int windowed;
        BackBufferSize expected;
    };
    const Case cases[] = {
        {1, {640, 480, D3DFMT_X8R8G8B8}},  // the client size, in the desktop's format
        {0, {800, 600, D3DFMT_A8R8G8B8}},  // full screen is always 800 by 600
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.windowed);
        // The device is built for the mode in force when initDirect3D runs, so the old GameDX goes
        // first and a new one is made after the mode and the 640 by 480 client size are set; the
        // windowed case expects exactly that size back.
        delete gameDX;
        clientWidth = 640;
        clientHeight = 480;
        gameWindow->setWindowed(c.windowed);
        gameDX = new GameDX;
        ASSERT_EQ(gameDX->initDirect3D(), S_OK);
        BackBufferSize size = backBuffer();
        EXPECT_EQ(size.width, c.expected.width);
        EXPECT_EQ(size.height, c.expected.height);
        EXPECT_EQ(size.format, c.expected.format);
        EXPECT_NE(gameDX->getFont(), nullptr);
    }
}

TEST_F(GameDXTest, SwitchTellsListenersAroundTheResetWithoutFont) {
    RecordingListener first("first", log);
    RecordingListener second("second", log);
    gameDX->addListener(&first);
    gameDX->addListener(&second);
    // first is added twice, yet the expected log holds one lost and one reset for it: a repeated
    // add makes no second notification. Listeners are told in the order they were added, all of
    // them lost before any reset.
    gameDX->addListener(&first);

    ASSERT_FALSE(gameWindow->toggleFullscreen());
    EXPECT_EQ(gameWindow->isWindowed(), 0);
    EXPECT_EQ(log, (std::vector<std::string>{"lost first", "lost second", "reset first",
                                             "reset second"}));
    EXPECT_NE(gameDX->getFont(), nullptr);
    EXPECT_EQ(backBuffer().width, 800u);

    log.clear();
    // A second remove of the same listener does no harm; from here on only second is told.
    gameDX->removeListener(&first);
    gameDX->removeListener(&first);
    // The windowed back buffer made by the next switch takes the client size current at that
    // moment, 1024 by 700.
    clientWidth = 1024;
    clientHeight = 700;
    ASSERT_FALSE(gameWindow->toggleFullscreen());
    EXPECT_EQ(gameWindow->isWindowed(), 1);
    EXPECT_EQ(log, (std::vector<std::string>{"lost second", "reset second"}));
    EXPECT_EQ(backBuffer().width, 1024u);
    EXPECT_EQ(backBuffer().height, 700u);
    // Removed before it leaves scope, so GameDX keeps no pointer to a destroyed listener.
    gameDX->removeListener(&second);
}

TEST_F(GameDXTest, LeavingFullScreenGivesBackTheWindowsBackBufferAfterTheWindowsMessages) {
    // The switch twice over, the window's own size messages handled in between as the main loop
    // handles them: the desktop's size never reaches the window mode's back buffer.
    auto settle = [this] {
        // Twenty rounds of handling messages with 10 ms pauses give the window's own size messages
        // time to arrive between the switches.
        for (int i = 0; i < 20; ++i) {
            pumpMessages();
            SDL_Delay(10);
        }
    };
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_FALSE(gameWindow->toggleFullscreen());
        settle();
        EXPECT_EQ(clientWidth, 800);
        EXPECT_EQ(clientHeight, 600);
        ASSERT_FALSE(gameWindow->toggleFullscreen());
        settle();
        EXPECT_EQ(backBuffer().width, 800u);
        EXPECT_EQ(backBuffer().height, 600u);
        EXPECT_EQ(clientWidth, 800);
        EXPECT_EQ(clientHeight, 600);
    }
}

TEST_F(GameDXTest, FailedResetLeavesNoFontAndTellsNoReset) {
    RecordingListener listener("listener", log);
    gameDX->addListener(&listener);
    ASSERT_FALSE(gameWindow->toggleFullscreen());
    log.clear();

    // A window with no client area gives no back buffer.
    clientWidth = 0;
    // With a client width of 0 the reset into windowed mode fails and toggleFullscreen answers
    // true; listeners heard the loss but no reset, and the font stays null.
    EXPECT_TRUE(gameWindow->toggleFullscreen());
    EXPECT_EQ(gameWindow->isWindowed(), 1) << "the flag is not changed back";
    EXPECT_EQ(log, std::vector<std::string>{"lost listener"});
    EXPECT_EQ(gameDX->getFont(), nullptr);
    gameDX->removeListener(&listener);
}

TEST_F(GameDXTest, SecondSwitchReturnsTheWindowToWhereItWas) {
    // At 60, 50 with 700 by 500, the outer rectangle is {60, 50, 760, 550}, as checked below.
    MoveWindow(gameWindow->getHwnd(), 60, 50, 700, 500, TRUE);
    RECT before = windowRect();
    ASSERT_FALSE(gameWindow->toggleFullscreen());
    // Whatever becomes of the window while the device covers the screen.
    MoveWindow(gameWindow->getHwnd(), 0, 0, 800, 600, TRUE);
    ASSERT_FALSE(gameWindow->toggleFullscreen());
    expectRect(windowRect(), before);
    expectRect(before, RECT{60, 50, 760, 550});
}

TEST_F(GameDXTest, StartedInFullScreenTheFirstSwitchPutsTheWindowWhereItWasCreated) {
    // The device goes before the window it draws into; a new window is then created already in
    // full-screen mode.
    delete gameDX;
    DestroyWindow(gameWindow->getHwnd());
    delete gameWindow;
    gameWindow = new GameWindow;
    gameWindow->setWindowed(0);
    ASSERT_TRUE(gameWindow->create(GetModuleHandleA(nullptr), SW_SHOWNORMAL, "Super Pyrelle",
                                   "Super Pyrelle"));
    RECT created = windowRect();
    gameDX = new GameDX;
    ASSERT_EQ(gameDX->initDirect3D(), S_OK);
    // Moving the window after creation does not change where the first switch puts it: back to the
    // rectangle from creation, whose top left is 0, 0.
    MoveWindow(gameWindow->getHwnd(), 200, 100, 300, 200, TRUE);

    ASSERT_FALSE(gameWindow->toggleFullscreen());
    expectRect(windowRect(), created);
    EXPECT_EQ(created.left, 0);
    EXPECT_EQ(created.top, 0);
}

TEST_F(GameDXTest, CursorIsHiddenOverTheWindowOnlyInFullScreen) {
    HWND hwnd = gameWindow->getHwnd();
    // WM_SETCURSOR carries the hit-test code in the low word and a mouse message in the high word.
    LPARAM overClient = MAKELPARAM(HTCLIENT, 0x0200);
    windowProc(hwnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(hwnd), overClient);
    // The device's ShowCursor answers the visibility before the call, so TRUE here means the
    // handler left the cursor shown.
    EXPECT_TRUE(device()->ShowCursor(TRUE)) << "in a window the cursor stays";

    ASSERT_FALSE(gameWindow->toggleFullscreen());
    // The cursor is shown again first, so the check below sees only what the handler did.
    device()->ShowCursor(TRUE);
    EXPECT_EQ(windowProc(hwnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(hwnd), overClient), 0);
    EXPECT_FALSE(device()->ShowCursor(TRUE)) << "full screen hides it";
}

}  // namespace
