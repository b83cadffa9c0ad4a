/*
 * Opens an SDL window with an OpenGL context, boots the engine and runs the game in real time
 * until it quits or reaches a frame or time limit. Each pass of the loop turns pending SDL events
 * into engine input, runs the script lines that are due, steps the engine by the measured time,
 * then swaps buffers and waits out the rest of the frame. Drawing is hooked in through the
 * engine's onRender callback, which shares the window size with the event loop. Checks that need
 * no window come first, and whatever has been created is released again on each way out.
 */
#include "app/window/window_host.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <cstdlib>
#include <iostream>
#include <memory>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "app/headless_host.h"
#include "app/window/gl_renderer.h"
#include "app/window/imgui_layer.h"
#include "app/window/sdl_audio.h"
#include "app/window/ui_renderer.h"
#include "platform/core/engine.h"
#include "platform/device/os_bridge.h"
#include "platform/device/screen.h"
#include "platform/host/host_script.h"
#include "platform/input/input.h"
#include "platform/log/log.h"
#include "platform/scenes/scene.h"
#include "scenes/editor_scene.h"

namespace app {

namespace {

// Translates an SDL key to the engine's code, giving None for a key the game doesn't know, which
// the event loop then drops.
eng::KeyCode MapKey(SDL_Keycode k) {
    switch (k) {
        case SDLK_ESCAPE: return eng::KeyCode::Escape;
        case SDLK_RETURN: return eng::KeyCode::Return;
        case SDLK_BACKSPACE: return eng::KeyCode::Backspace;
        case SDLK_TAB: return eng::KeyCode::Tab;
        case SDLK_SPACE: return eng::KeyCode::Space;
        case SDLK_DELETE: return eng::KeyCode::Delete;
        case SDLK_UP: return eng::KeyCode::UpArrow;
        case SDLK_DOWN: return eng::KeyCode::DownArrow;
        case SDLK_LEFT: return eng::KeyCode::LeftArrow;
        case SDLK_RIGHT: return eng::KeyCode::RightArrow;
        case SDLK_HOME: return eng::KeyCode::Home;
        case SDLK_END: return eng::KeyCode::End;
        case SDLK_PAGEUP: return eng::KeyCode::PageUp;
        case SDLK_PAGEDOWN: return eng::KeyCode::PageDown;
        case SDLK_LSHIFT: return eng::KeyCode::LeftShift;
        case SDLK_RSHIFT: return eng::KeyCode::RightShift;
        case SDLK_LCTRL: return eng::KeyCode::LeftControl;
        case SDLK_RCTRL: return eng::KeyCode::RightControl;
        case SDLK_LALT: return eng::KeyCode::LeftAlt;
        case SDLK_RALT: return eng::KeyCode::RightAlt;
        case SDLK_LGUI: return eng::KeyCode::LeftCommand;
        case SDLK_RGUI: return eng::KeyCode::RightCommand;
        case SDLK_KP_ENTER: return eng::KeyCode::KeypadEnter;
        // the editor's grid step, test speed, turns and lane snaps
        case SDLK_MINUS: return eng::KeyCode::Minus;
        case SDLK_EQUALS: return eng::KeyCode::Equals;
        case SDLK_COMMA: return eng::KeyCode::Comma;
        case SDLK_PERIOD: return eng::KeyCode::Period;
        case SDLK_LEFTBRACKET: return eng::KeyCode::LeftBracket;
        case SDLK_RIGHTBRACKET: return eng::KeyCode::RightBracket;
        default: break;
    }
    // Letters and digits are cast straight across, so the engine's codes for them must keep SDL's
    // values, which are the ASCII ones ('a' is 97).
    if ((k >= SDLK_a && k <= SDLK_z) || (k >= SDLK_0 && k <= SDLK_9)) return static_cast<eng::KeyCode>(k);
    // SDL numbers F1 to F12 in one unbroken run, so the offset from F1 carries over: F5 becomes
    // the engine's F1 plus 4. The engine's codes must be consecutive too.
    if (k >= SDLK_F1 && k <= SDLK_F12)
        return static_cast<eng::KeyCode>(static_cast<int>(eng::KeyCode::F1) + (k - SDLK_F1));
    return eng::KeyCode::None;
}

// Writes the current framebuffer to a PNG and returns false if the file can't be written. The
// buffer takes 4 bytes a pixel, so 720 by 1280 needs 3,686,400 bytes.
bool SaveScreenshot(const std::string& file, int w, int h) {
    std::vector<unsigned char> pixels(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    // Rows are packed without padding, to match the stride of w * 4 given to the PNG writer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // OpenGL returns the bottom row first while PNG stores the top row first, so without the flip
    // the picture would be upside down.
    stbi_flip_vertically_on_write(1);
    return stbi_write_png(file.c_str(), w, h, 4, pixels.data(), w * 4) != 0;
}

// Without a display SDL falls back to a driver that draws nowhere, and the game would run
// unseen until killed; only a driver asked for by name may be one of those.
bool NoDisplay() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    // An empty variable counts as unset, here and for the two below.
    if (driver && *driver) return false;
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // One of the two is enough: DISPLAY=":0" without WAYLAND_DISPLAY gives false.
    return !(x && *x) && !(wayland && *wayland);
}

bool DrawsNowhere(const char* driver) {
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (asked && *asked) return false;
    // A std::string can't be built from a null pointer, so a missing driver name becomes empty and
    // matches none of the names below.
    std::string d = driver ? driver : "";
    return d == "offscreen" || d == "dummy" || d == "evdev";
}

}  // namespace

// Returns 2 when the run can't start. Once the loop has run, a script error or a failed screenshot
// passes 1 to Finish, which settles the final code.
int RunWindowed(const HostOptions& o) {
    if (NoDisplay()) {
        std::cerr << "lanerunner: no display (DISPLAY and WAYLAND_DISPLAY are not set); run with --headless, "
                     "or name a video driver in SDL_VIDEODRIVER\n";
        return 2;
    }
    GameSceneNames();  // registers the game's script commands before the script is read
    eng::HostScript script;
    if (!LoadScript(o, script)) return 2;
    for (const auto& l : script.Lines())
        if (l.command == "clock") {
            std::cerr << "lanerunner: script line " << l.lineNumber << " (" << l.text
                      << "): the window runs on the real clock; clock commands need --headless\n";
            return 2;
        }
    // Only a frame limit is checked against the script here; a run limited by seconds alone skips
    // this.
    if (o.frames && !CheckScriptFitsRun(script, *o.frames, 1e300)) return 2;
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0) {
        std::cerr << "lanerunner: cannot open a window (" << SDL_GetError() << "); try --headless\n";
        return 2;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    if (DrawsNowhere(driver)) {
        std::cerr << "lanerunner: no display (SDL chose the '" << (driver ? driver : "") << "' video driver); "
                  << "run with --headless, or name a video driver in SDL_VIDEODRIVER\n";
        SDL_Quit();
        return 2;
    }
    // SDL reads these attributes when the window and context are created, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_Window* window = SDL_CreateWindow("Lane Runner", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width,
                                          o.height, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
    if (!window) {
        std::cerr << "lanerunner: cannot open a window (" << SDL_GetError() << "); try --headless\n";
        SDL_Quit();
        return 2;
    }
    // Creating the context also makes it current on this thread, which the renderers made further
    // down rely on.
    SDL_GLContext gl = SDL_GL_CreateContext(window);
    if (!gl) {
        std::cerr << "lanerunner: no OpenGL context (" << SDL_GetError() << ")\n";
        SDL_DestroyWindow(window);
        SDL_Quit();
        return 2;
    }
    // Asks for vsync. The result isn't checked, because the wait at the end of the loop paces the
    // frames if the driver refuses.
    SDL_GL_SetSwapInterval(1);

    std::string err;
    if (!Boot(o, false, err)) {
        std::cerr << "lanerunner: " << err << "\n";
        SDL_GL_DeleteContext(gl);
        SDL_DestroyWindow(window);
        SDL_Quit();
        return 2;
    }
    eng::Engine& engine = eng::Engine::Get();
    eng::Log::Info(std::string("Window: video driver ") + (driver ? driver : ""));
    // the scene loads with the first frame, so its sounds already find the device
    std::shared_ptr<SdlAudioOutput> audio = OpenAudio();
    auto renderer = std::make_unique<GlRenderer>();
    auto ui = std::make_unique<UiRenderer>();
    // the editor's GUI is drawn over the scene and the canvas
    auto imgui = std::make_unique<ImGuiLayer>(window, gl);
    // the window may be resized: the scene, the canvas and taps follow its current size
    int winW = o.width, winH = o.height;
    // The locals are captured by reference, so a resize handled in the event loop shows in the
    // next draw. For the same reason the callback must be cleared before the renderers are
    // released.
    engine.onRender = [&renderer, &ui, &imgui, &winW, &winH, &engine] {
        // the game is a portrait one: in a window of another shape it is drawn in the centred
        // portrait frame, the rest left black; the editor uses the whole window
        const eng::Scene* scene = engine.Scenes().ActiveScene();
        // With no active scene this is false, and the portrait frame is used.
        const bool editor = scene && scene->Name() == scenes::kEditorScene;
        renderer->Render(winW, winH, editor ? Viewport{0, 0, winW, winH} : PortraitViewport(winW, winH));
        ui->Render(winW, winH);
        imgui->Render();
    };
    eng::OsBridge::SetUrlOpener([](const std::string& url) { SDL_OpenURL(url.c_str()); });
    SDL_StartTextInput();

    // SDL measures y down from the top and the engine up from the bottom, so mouse positions are
    // flipped with this height: at 720, a y of 100 becomes 620.
    float h = static_cast<float>(o.height);
    // True while the left button is held.
    bool dragging = false;
    Uint64 last = SDL_GetPerformanceCounter();
    // Counts finished frames, so the script is asked for frame + 1 and the first pass runs the
    // lines of frame 1.
    long long frame = 0;
    bool scriptFailed = false, shotFailed = false;
    while (!engine.QuitRequested()) {
        SDL_Event ev;
        while (SDL_PollEvent(&ev)) {
            // The GUI layer sees each event first, but the switch below still handles it, so the
            // game gets it as well.
            imgui->ProcessEvent(ev);
            switch (ev.type) {
                // The loop condition is only read at the top, so the current pass still runs to
                // its end.
                case SDL_QUIT: engine.Quit(); break;
                case SDL_WINDOWEVENT:
                    if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) engine.SetFocus(false);
                    if (ev.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) engine.SetFocus(true);
                    // The window size is held in several places, and they must change together or
                    // drawing, taps and scripted input would disagree.
                    if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                        winW = ev.window.data1;
                        winH = ev.window.data2;
                        h = static_cast<float>(winH);
                        eng::Screen::SetSize(winW, winH);
                        eng::HostScript::SetScreenSize(static_cast<float>(winW), h);
                    }
                    break;
                case SDL_KEYDOWN:
                case SDL_KEYUP: {
                    // A held key repeats its key-down event; skipping those gives one press and
                    // one swipe per real press. Typed text arrives separately as SDL_TEXTINPUT.
                    if (ev.key.repeat) break;
                    eng::KeyCode k = MapKey(ev.key.keysym.sym);
                    if (k == eng::KeyCode::None) break;
                    eng::Input::FeedKey(k, ev.type == SDL_KEYDOWN);
                    // arrow keys swipe, so the run can be played from a keyboard
                    if (ev.type == SDL_KEYDOWN && !dragging) {
                        // Swipes start from the window's centre, (360, 640) in a 720 by 1280
                        // window, with positive y upwards. None is queued during a drag, when the
                        // mouse is already feeding a touch.
                        float cx = static_cast<float>(winW) / 2, cy = h / 2;
                        if (k == eng::KeyCode::LeftArrow) eng::QueueSwipe(-1, 0, cx, cy);
                        if (k == eng::KeyCode::RightArrow) eng::QueueSwipe(1, 0, cx, cy);
                        if (k == eng::KeyCode::UpArrow) eng::QueueSwipe(0, 1, cx, cy);
                        if (k == eng::KeyCode::DownArrow) eng::QueueSwipe(0, -1, cx, cy);
                    }
                    break;
                }
                case SDL_TEXTINPUT: eng::Input::FeedText(ev.text.text); break;
                case SDL_MOUSEMOTION: {
                    eng::Vector2 p{static_cast<float>(ev.motion.x), h - static_cast<float>(ev.motion.y)};
                    eng::Input::FeedMouseMove(p);
                    // Without a held button the pointer only hovers, and a finger can't move
                    // before it has touched down.
                    if (dragging) eng::Input::FeedTouch(0, eng::TouchPhase::Moved, p);
                    break;
                }
                case SDL_MOUSEBUTTONDOWN:
                case SDL_MOUSEBUTTONUP: {
                    eng::Vector2 p{static_cast<float>(ev.button.x), h - static_cast<float>(ev.button.y)};
                    // Left is 0, right is 1, and the middle and side buttons share 2.
                    int b = ev.button.button == SDL_BUTTON_LEFT ? 0 : (ev.button.button == SDL_BUTTON_RIGHT ? 1 : 2);
                    bool down = ev.type == SDL_MOUSEBUTTONDOWN;
                    eng::Input::FeedMouseButton(b, down, p);
                    if (b == 0) {
                        // the left button doubles as a finger
                        eng::Input::FeedTouch(0, down ? eng::TouchPhase::Began : eng::TouchPhase::Ended, p);
                        dragging = down;
                    }
                    break;
                }
                case SDL_MOUSEWHEEL: eng::Input::FeedWheel(static_cast<float>(ev.wheel.y) * kWheelUnitsPerNotch); break;
                default: break;
            }
        }
        // the script's lines run before the frame they are timed for, as in the headless host
        script.RunDue(frame + 1, eng::Time::GameTime());
        // An error doesn't stop the run; it is remembered for the exit code.
        if (ReportScriptErrors(script)) scriptFailed = true;
        Uint64 now = SDL_GetPerformanceCounter();
        // Measured from step to step, so it includes the previous frame's swap and delay.
        double dt = static_cast<double>(now - last) / static_cast<double>(SDL_GetPerformanceFrequency());
        last = now;
        engine.Step(dt);
        ++frame;
        // Whichever limit is reached first ends the run; with neither set, only a quit does.
        bool lastFrame = (o.frames && frame >= *o.frames) || (o.seconds && eng::Time::GameTime() >= *o.seconds);
        if (lastFrame && !o.screenshot.empty()) {
            // The picture must be read before the swap, after which the back buffer's contents are
            // undefined. A run that quits before its limit saves none.
            if (!SaveScreenshot(o.screenshot, winW, winH)) {
                eng::Log::Error("Could not save screenshot " + o.screenshot);
                std::cerr << "lanerunner: could not save the screenshot " << o.screenshot << "\n";
                shotFailed = true;
            }
        }
        SDL_GL_SwapWindow(window);
        if (lastFrame) break;
        // keep to the target frame rate when vsync is not there to do it
        int fps = eng::Application::TargetFrameRate() > 0 ? eng::Application::TargetFrameRate() : 60;
        double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) /
                       static_cast<double>(SDL_GetPerformanceFrequency());
        // At 60 frames a second with 4 ms spent, about 12.67 ms remain and the delay is cut to 12
        // whole milliseconds. With vsync working, the swap has already used up the time and little
        // or nothing is left.
        double wait = 1.0 / fps - spent;
        // The test also keeps a negative wait, from a slow frame, out of the unsigned cast.
        if (wait > 0.001) SDL_Delay(static_cast<Uint32>(wait * 1000.0));
    }
    // Cleared first, since it refers to the renderers released below.
    engine.onRender = nullptr;
    eng::OsBridge::SetUrlOpener(nullptr);
    ui.reset();
    int code = Finish(o, scriptFailed || shotFailed ? 1 : 0);
    CloseAudio(audio);
    renderer.reset();
    imgui.reset();
    SDL_StopTextInput();
    // The context goes only after the renderers, because freeing GL objects needs it, and before
    // the window it was made for.
    SDL_GL_DeleteContext(gl);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return code;
}

}  // namespace app
