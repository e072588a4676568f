/*
 * Runs the windowed game from start-up to exit code. SDL events go through handle() to a handler
 * for their kind, which acts at once or changes state that outlives the event, such as driving
 * controls and held pointers. feed_input() passes that state to the engine before it steps, and
 * draw() reads the pressed and focused buttons from it for highlighting. Pointer conversion and
 * painting both depend on scale_, so update_layout() has to run before either. Every way out of
 * the loop goes through finish().
 */
#include "app/window/WindowRunner.h"

#include "app/GameSetup.h"
#include "app/render/GlyphAtlas.h"
#include "app/render/SceneRenderer.h"
#include "app/render/UiRenderer.h"
#include "app/window/AdOverlay.h"
#include "app/window/GameWindow.h"
#include "app/window/ScreenCapture.h"
#include "app/window/SdlSystem.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/store/Store.h"
#include "platform/ui/RectTransform.h"
#include "platform/vehicle/ChaseCamera.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <limits>
#include <ostream>
#include <thread>

namespace bw {

namespace {
// Mouse and fingers share the same pointer maps, so the mouse takes an id at the far end of the
// range, away from the finger ids SDL hands out.
constexpr std::int64_t mouse_pointer = std::numeric_limits<std::int64_t>::min();
// DejaVu Sans from fonts-dejavu-core; the bold face reads better over a moving scene.
constexpr const char* bold_font = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr const char* plain_font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Only the bold face is checked for existence; the plain path is handed on as it is.
std::unique_ptr<GlyphAtlas> open_font() {
    return std::make_unique<GlyphAtlas>(std::filesystem::exists(bold_font) ? bold_font : plain_font);
}

using SteadyClock = std::chrono::steady_clock;
double seconds_between(SteadyClock::time_point from, SteadyClock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}
}  // namespace

WindowRunner::WindowRunner(const PlayOptions& options, const std::function<void(SceneCatalog&)>& register_scenes,
                           std::ostream& errors)
    : options_(options), errors_(errors) {
    // The script is loaded before the engine and the window are made, so a script that fails to
    // load ends construction early. It receives `this` for screenshots, which need the window and
    // renderers created further down.
    if (options_.script) {
        script_ = std::make_unique<ScriptPlayer>(load_run_script(*options_.script), options_.script->string(),
                                                 options_.fps, ScriptPlayer::WaitClock::real_time, this);
    }
    engine_ = std::make_unique<Engine>(EngineOptions{.headless = false, .platform = options_.platform});
    prepare_engine(*engine_, options_, register_scenes, errors_);
    // From here the order is fixed: SDL before the window, the window before the renderers that
    // take es() from it, and the font before the painter that is built on it.
    sdl_ = std::make_unique<SdlSystem>();
    window_ = std::make_unique<GameWindow>("Busway", glm::ivec2(options_.window_size.width, options_.window_size.height));
    scene_renderer_ = std::make_unique<SceneRenderer>(window_->es());
    ui_renderer_ = std::make_unique<UiRenderer>(window_->es());
    font_ = open_font();
    painter_ = std::make_unique<UiPainter>(*font_);
    audio_ = std::make_unique<AudioOutput>();
    // Missing sound is not fatal: the problem is written to `errors` and construction goes on.
    if (!audio_->open()) errors_ << "busway: " << audio_->problem() << "; playing without sound\n";
    // run() polls events before its own update_layout() call, so the first pointer event needs a
    // scale set here.
    update_layout();
}

// Defined here because the unique_ptr members need complete types to be destroyed. Members go in
// reverse order of declaration, so controllers, renderers and window are released before sdl_
// calls SDL_Quit().
WindowRunner::~WindowRunner() = default;

int WindowRunner::run() {
    // The first frame has no measured predecessor, so it is stepped by the nominal frame time.
    double frame_seconds = 1.0 / options_.fps;
    const double cap_seconds = 1.0 / options_.fps;
    while (true) {
        const SteadyClock::time_point start = SteadyClock::now();
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) handle(event);
        // Checked before the engine steps, so a close request ends the run without another frame.
        if (quit_) break;
        update_layout();
        if (script_) {
            const ScriptPlayer::Step step = script_->before_frame(*engine_);
            if (step == ScriptPlayer::Step::finished) break;
            if (step == ScriptPlayer::Step::failed) {
                // A failed script command skips the rest of this pass but still goes through
                // finish(), which closes the engine down and writes the statistics.
                errors_ << "busway: " << script_->failure() << '\n';
                return finish(1);
            }
        }
        // Has to come before frame(), or the engine would step on the previous pass's input.
        feed_input();
        engine_->frame(frame_seconds);
        store_banner_.follow(engine_->store(), engine_->clock().unscaled_delta_time);
        if (script_) script_->after_frame(frame_seconds);
        // end_frame() comes first in the condition, so it also runs on the frame in which the game
        // asks to quit. That last frame is neither drawn nor heard.
        if (!end_frame(*engine_) || engine_->services().quit_requested()) break;
        audio_->update(*engine_);
        const RenderStats render = draw();
        window_->swap();
        // Taken before the sleep below, so the statistics show the time of the work and the swap,
        // not the idle time that fills up the frame.
        stats_.add(seconds_between(start, SteadyClock::now()), render);
        const double spent = seconds_between(start, SteadyClock::now());
        // At 60 frames a second the cap is about 16.7 ms: after 10 ms of work the thread sleeps
        // about 6.7 ms. After 25 ms it does not sleep, and the next frame is stepped by 0.025 s.
        if (spent < cap_seconds) std::this_thread::sleep_for(std::chrono::duration<double>(cap_seconds - spent));
        frame_seconds = seconds_between(start, SteadyClock::now());
    }
    return finish(0);
}

// finish_engine() may replace the code it is given. A failure to write the frame statistics is
// only reported and leaves the exit code alone.
int WindowRunner::finish(int code) {
    code = finish_engine(*engine_, options_, code, errors_);
    if (options_.frame_stats) {
        if (const std::string problem = stats_.write_summary(*options_.frame_stats); !problem.empty()) {
            errors_ << "busway: " << problem << '\n';
        }
    }
    return code;
}

void WindowRunner::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT: quit_ = true; break;
        case SDL_APP_WILLENTERBACKGROUND: on_focus(false); break;
        case SDL_APP_DIDENTERFOREGROUND: on_focus(true); break;
        case SDL_WINDOWEVENT: handle_window(event.window); break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: handle_key(event.key); break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: handle_pointer(event); break;
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
        case SDL_CONTROLLERAXISMOTION:
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: handle_controller(event); break;
        default: break;
    }
}

void WindowRunner::handle_window(const SDL_WindowEvent& event) {
    switch (event.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED: on_focus(false); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED: on_focus(true); break;
        case SDL_WINDOWEVENT_CLOSE: quit_ = true; break;
        default: break;
    }
}

void WindowRunner::on_focus(bool focused) {
    // The engine's own answer to losing focus: nothing reaches the game's scripts.
    if (!focused) {
        // Committed at once, since an app sent to the background may be ended by the system
        // without another chance to save.
        engine_->store().commit();
        // Key and finger releases may go elsewhere once focus is lost, so driving input and the
        // primary pointer are dropped here instead of waiting for them.
        controls_.clear();
        primary_.reset();
        engine_->pointer().release();
    }
    audio_->set_suspended(!focused);
}

void WindowRunner::handle_key(const SDL_KeyboardEvent& event) {
    const bool down = event.type == SDL_KEYDOWN;
    const SDL_Scancode key = event.keysym.scancode;
    // Holding a key makes SDL repeat its key-down; without this check a held F11 would keep
    // switching fullscreen.
    if (down && event.repeat != 0) return;
    switch (key) {
        case SDL_SCANCODE_F11:
            if (down) window_->toggle_fullscreen();
            return;
        case SDL_SCANCODE_F12:
            if (down) {
                const std::filesystem::path file = screenshot_name(options_.data_dir / "screenshots");
                const std::string problem = save_screenshot(file);
                errors_ << "busway: " << (problem.empty() ? "screenshot saved to " + file.string() : problem) << '\n';
            }
            return;
        case SDL_SCANCODE_F3:
            if (down) overlay_ = !overlay_;
            return;
        case SDL_SCANCODE_ESCAPE:
        case SDL_SCANCODE_AC_BACK:
            // The ad on screen takes back, as its close button would, and keeps it from the game.
            if (engine_->ads().on_screen()) {
                // Closing happens on key-down only, while the return swallows both down and up as
                // long as the ad is on screen.
                if (down) engine_->ads().close_on_screen();
                return;
            }
            if (down) ButtonShortcuts::back(*engine_);
            return;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
            if (engine_->ads().on_screen()) {
                if (down) engine_->ads().close_on_screen();
                return;
            }
            if (down) ButtonShortcuts::press(*engine_, ButtonRole::confirm);
            return;
        case SDL_SCANCODE_H:
            // Unlike the one-shot shortcuts around it, the horn acts on both edges: it is held on
            // key-down and let go on key-up.
            if (down) shortcuts_.hold_horn(*engine_);
            else shortcuts_.release_horn();
            return;
        case SDL_SCANCODE_F:
            if (down) ButtonShortcuts::press(*engine_, ButtonRole::door);
            return;
        case SDL_SCANCODE_R:
            if (down) ButtonShortcuts::press(*engine_, ButtonRole::reset);
            return;
        // Keys without a shortcut go to the driving controls, with their releases too, so that
        // held keys can end.
        default: controls_.key(key, down);
    }
}

glm::vec2 WindowRunner::layout_point(float window_x, float window_y) const {
    // Mouse positions are in window units, which differ from pixels on high-density displays. With
    // an 800x600 window and a 1600x1200 drawable, (100, 50) becomes pixel (200, 1100), y now
    // counting up. The maximum with 1 avoids a division by zero.
    const glm::vec2 ratio = glm::vec2(window_->drawable_size()) / glm::vec2(glm::max(window_->window_size(), glm::ivec2(1)));
    const glm::vec2 pixels{window_x * ratio.x, static_cast<float>(window_->drawable_size().y) - window_y * ratio.y};
    return scale_.to_layout(pixels);
}

// SDL gives finger positions as shares of the window from 0 to 1, so they scale by the drawable
// size directly; only y has to be flipped.
glm::vec2 WindowRunner::finger_point(float x, float y) const {
    const glm::vec2 drawable(window_->drawable_size());
    return scale_.to_layout({x * drawable.x, (1.0f - y) * drawable.y});
}

void WindowRunner::handle_pointer(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const SDL_MouseButtonEvent& mouse = event.button;
            // Mouse events that SDL makes up from touches are dropped, as the finger events
            // already cover them.
            if (mouse.which == SDL_TOUCH_MOUSEID || mouse.button != SDL_BUTTON_LEFT) return;
            const glm::vec2 at = layout_point(static_cast<float>(mouse.x), static_cast<float>(mouse.y));
            if (event.type == SDL_MOUSEBUTTONDOWN) {
                // An ad gets the press first. When it takes it, no pointer is recorded, so the
                // matching release finds nothing held and does not click.
                if (AdOverlay::press(engine_->ads(), scale_.layout, at)) return;
                pointers_.down(*engine_, mouse_pointer, at);
                primary_down(mouse_pointer, at);
            } else {
                pointers_.up(mouse_pointer, at);
                primary_up(mouse_pointer);
            }
            return;
        }
        case SDL_MOUSEMOTION: {
            if (event.motion.which == SDL_TOUCH_MOUSEID) return;
            const glm::vec2 at = layout_point(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
            pointers_.move(mouse_pointer, at);
            primary_move(mouse_pointer, at);
            return;
        }
        // handle() sends only mouse and finger events here, so what is left is a finger going
        // down, up or moving.
        default: {
            const SDL_TouchFingerEvent& finger = event.tfinger;
            const glm::vec2 at = finger_point(finger.x, finger.y);
            if (event.type == SDL_FINGERDOWN) {
                if (AdOverlay::press(engine_->ads(), scale_.layout, at)) return;
                pointers_.down(*engine_, finger.fingerId, at);
                primary_down(finger.fingerId, at);
            } else if (event.type == SDL_FINGERUP) {
                pointers_.up(finger.fingerId, at);
                primary_up(finger.fingerId);
            } else {
                pointers_.move(finger.fingerId, at);
                primary_move(finger.fingerId, at);
            }
        }
    }
}

// The first finger down (or the mouse) is the primary pointer until it lifts; a second finger
// steering beside it does not turn the view.
void WindowRunner::primary_down(std::int64_t pointer, glm::vec2 at) {
    if (primary_) return;
    primary_ = pointer;
    engine_->pointer().press(at);
}

void WindowRunner::primary_move(std::int64_t pointer, glm::vec2 at) {
    // With no primary pointer, any move passes, which lets a hovering mouse update the position.
    // Once one is held, the others are ignored.
    if (!primary_ || *primary_ == pointer) engine_->pointer().move_to(at);
}

void WindowRunner::primary_up(std::int64_t pointer) {
    // An empty primary_ also differs from `pointer`, so a lift that follows a loss of focus does
    // not release the engine's pointer a second time.
    if (primary_ != pointer) return;
    primary_.reset();
    engine_->pointer().release();
}

void WindowRunner::handle_controller(const SDL_Event& event) {
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED: pads_.added(event.cdevice.which); return;
        case SDL_CONTROLLERDEVICEREMOVED:
            // A pad unplugged with its stick pushed over sends nothing more to centre it, so the
            // driving input is cleared. Devices that were not opened here leave it alone.
            if (pads_.removed(event.cdevice.which)) controls_.clear();
            return;
        case SDL_CONTROLLERAXISMOTION:
            controls_.axis(static_cast<SDL_GameControllerAxis>(event.caxis.axis), event.caxis.value);
            return;
        default: break;
    }
    // Only button events get this far; the other controller events have returned above.
    const bool down = event.type == SDL_CONTROLLERBUTTONDOWN;
    const auto button = static_cast<SDL_GameControllerButton>(event.cbutton.button);
    switch (button) {
        case SDL_CONTROLLER_BUTTON_B:
        case SDL_CONTROLLER_BUTTON_START:
            if (down) ButtonShortcuts::back(*engine_);
            return;
        case SDL_CONTROLLER_BUTTON_A:
            // A button the D-pad picked is the player's choice; without one, A answers the panel.
            if (down && !focus_.press()) ButtonShortcuts::press(*engine_, ButtonRole::confirm);
            return;
        case SDL_CONTROLLER_BUTTON_Y:
            if (down) shortcuts_.hold_horn(*engine_);
            else shortcuts_.release_horn();
            return;
        case SDL_CONTROLLER_BUTTON_BACK:
            if (down) ButtonShortcuts::press(*engine_, ButtonRole::door);
            return;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: {
            if (!down) return;
            // Directions use the layout's y-up axis, so up on the D-pad is +1.
            const glm::vec2 way = button == SDL_CONTROLLER_BUTTON_DPAD_UP     ? glm::vec2(0, 1)
                                  : button == SDL_CONTROLLER_BUTTON_DPAD_DOWN ? glm::vec2(0, -1)
                                  : button == SDL_CONTROLLER_BUTTON_DPAD_LEFT ? glm::vec2(-1, 0)
                                                                               : glm::vec2(1, 0);
            focus_.move(*engine_, way);
            return;
        }
        default: controls_.button(button, down);
    }
}

void WindowRunner::update_layout() {
    // Recomputed on each pass, so a resize or a fullscreen switch needs no event of its own. The
    // engine's screen and the pointer conversion take the same layout size.
    scale_ = UiScale::for_window(window_->drawable_size());
    engine_->screen() = scale_.layout;
}

void WindowRunner::feed_input() {
    DriveInput input = controls_.input();
    if (script_ && script_->input()) {
        const DriveInput& held = *script_->input();
        // Player and script add up within the control's range: a throttle of 0.7 from the player
        // and 0.6 from the script gives 1, not 1.3. The brake has no negative side, so it stops at
        // 0.
        input.throttle = std::clamp(input.throttle + held.throttle, -1.0f, 1.0f);
        input.steer = std::clamp(input.steer + held.steer, -1.0f, 1.0f);
        input.brake = std::clamp(input.brake + held.brake, 0.0f, 1.0f);
        input.handbrake = input.handbrake || held.handbrake;
    }
    engine_->input() = input;
    // Looking aside is the chase camera's own input, like the pedals are the vehicle's.
    // Only a change is passed on, so a look the game itself asks for is not overridden.
    const int side = controls_.look_side() != 0 ? controls_.look_side() : pointers_.edge_look();
    // Going back to 0 is a change as well, so letting go sends the cameras look_side(0) once.
    if (side == applied_look_) return;
    applied_look_ = side;
    for (Behaviour* behaviour : engine_->behaviours()) {
        if (auto* chase = dynamic_cast<ChaseCamera*>(behaviour)) chase->look_side(side);
    }
}

RenderStats WindowRunner::draw() {
    RenderStats stats;
    font_->begin_frame();
    const GraphicsProfile profile = GraphicsProfile::for_quality(engine_->graphics_quality());
    const Camera* minimap = ViewPoint::minimap_camera(*engine_);
    // Stands unless the minimap camera has a display object with a RectTransform, whose layout
    // rectangle is then converted to window pixels.
    ScreenRect minimap_rect = UiPainter::default_minimap_rect(scale_);
    if (minimap != nullptr) {
        if (const Object* display = minimap->display.get()) {
            if (const auto* rect = display->get<RectTransform>()) minimap_rect = scale_.to_window(rect->screen_rect());
        }
    }
    // The scene is rendered before the UI is built, because the minimap picture read below comes
    // out of this call.
    scene_renderer_->render(*engine_, window_->drawable_size(), glm::ivec2(minimap_rect.size), profile, stats);
    UiHighlights highlights{pointers_.pressed(), focus_.focused()};
    // A generation of 0 means that no horn button is held by key or controller.
    if (const Id horn = shortcuts_.held(); horn.generation != 0) highlights.pressed.push_back(horn);
    ui_mesh_.clear();
    const auto picture = scene_renderer_->minimap();
    painter_->paint(*engine_, scale_, highlights, picture ? picture->camera : nullptr, ui_mesh_);
    // The mesh is filled from back to front: the game's UI, then an ad, the store banner and last
    // the statistics overlay.
    if (const std::optional<AdOnScreen> ad = engine_->ads().on_screen()) AdOverlay::draw(*ad, scale_, *painter_, ui_mesh_);
    draw_store_banner();
    if (overlay_) {
        const float f = scale_.factor;
        // The band is 32 units high and starts 40 below the top edge, which leaves a margin of 8,
        // all scaled by the factor.
        const ScreenRect band{{8.0f * f, static_cast<float>(scale_.window.y) - 40.0f * f}, {560.0f * f, 32.0f * f}};
        ui_mesh_.box(band, {0.0f, 0.0f, 0.0f, 0.6f}, 6.0f * f);
        painter_->text(ui_mesh_, stats_.overlay_text(), band, {1.0f, 1.0f, 0.6f, 1.0f}, static_cast<int>(18.0f * f));
    }
    // Texture 0 stands for no minimap, and the painter was given a null camera in the same case.
    ui_renderer_->draw(ui_mesh_, *font_, picture ? picture->texture : 0, window_->drawable_size(), stats);
    return stats;
}

// Across the top, clear of the pause button, above everything the scene shows.
void WindowRunner::draw_store_banner() {
    const std::string* text = store_banner_.text();
    if (text == nullptr) return;
    const float f = scale_.factor;
    // At factor 1, a window 1280 wide gets a banner of 900 starting at x 190; one 800 wide gets
    // 768 starting at x 16, so 16 units stay free on each side.
    const glm::vec2 size{std::min(900.0f * f, static_cast<float>(scale_.window.x) - 32.0f * f), 92.0f * f};
    const glm::vec2 at{(static_cast<float>(scale_.window.x) - size.x) * 0.5f,
                       static_cast<float>(scale_.window.y) - 110.0f * f - size.y};
    ui_mesh_.box({at, size}, {0.55f, 0.07f, 0.05f, 0.94f}, 10.0f * f);
    const ScreenRect inside{at + glm::vec2(16.0f * f, 8.0f * f), size - glm::vec2(32.0f * f, 16.0f * f)};
    painter_->text(ui_mesh_, *text, inside, {1.0f, 1.0f, 1.0f, 1.0f}, static_cast<int>(22.0f * f));
}

std::string WindowRunner::save_screenshot(const std::filesystem::path& file) {
    // Draws the frame afresh, because the back buffer's contents are undefined after a swap.
    // Reading follows directly, with no swap in between, and the statistics draw() returns are
    // dropped so that the extra picture does not count.
    draw();
    return Picture::read_window(window_->drawable_size()).save_png(file);
}

}  // namespace bw
