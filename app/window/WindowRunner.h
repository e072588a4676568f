#pragma once

#include "app/CommandLine.h"
#include "app/ScriptPlayer.h"
#include "app/audio/AudioOutput.h"
#include "app/render/UiMesh.h"
#include "app/render/UiPainter.h"
#include "app/render/UiScale.h"
#include "app/window/ButtonShortcuts.h"
#include "app/window/DriverControls.h"
#include "app/window/FrameStats.h"
#include "app/window/GamepadFocus.h"
#include "app/window/GamepadSet.h"
#include "app/window/PointerRouter.h"
#include "app/window/StoreBanner.h"

#include <SDL.h>

#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>

namespace bw {

class Engine;
class GameWindow;
class GlyphAtlas;
class SceneCatalog;
class SceneRenderer;
class SdlSystem;
class UiRenderer;
struct RenderStats;

/// Plays the game in a window: the same engine and scenes as headless, stepped on real frame time,
/// fed by the player's fingers, mouse, keys and controllers (and by a run script when one is given),
/// drawn by the renderer and heard through the mixer.
///
/// Each pass of the loop: window events (input), the script's commands that are due, the driving
/// input into the engine, one engine frame, the sounds of that frame, then the picture. Losing focus
/// commits the store and pauses the sound output; closing the window commits and ends the run. The
/// store's notices are shown over the picture for a few seconds each.
class WindowRunner : public ScreenshotTaker {
public:
    /// Readies the engine first (so a bad command line fails before any window opens), then opens the
    /// window. Throws std::invalid_argument or std::runtime_error with a message.
    WindowRunner(const PlayOptions& options, const std::function<void(SceneCatalog&)>& register_scenes,
                 std::ostream& errors);
    ~WindowRunner() override;

    /// Plays until the window is closed, the game quits or the script ends; 0, or 1 when a script
    /// command failed, the saved progress or the trace could not be written or an error was logged
    /// (the message went to `errors`).
    int run();

    std::string save_screenshot(const std::filesystem::path& file) override;

private:
    void handle(const SDL_Event& event);
    void handle_window(const SDL_WindowEvent& event);
    void handle_key(const SDL_KeyboardEvent& event);
    void handle_pointer(const SDL_Event& event);
    void primary_down(std::int64_t pointer, glm::vec2 at);
    void primary_move(std::int64_t pointer, glm::vec2 at);
    void primary_up(std::int64_t pointer);
    void handle_controller(const SDL_Event& event);
    void on_focus(bool focused);
    glm::vec2 layout_point(float window_x, float window_y) const;
    glm::vec2 finger_point(float x, float y) const;
    void update_layout();
    void feed_input();
    RenderStats draw();
    void draw_store_banner();
    int finish(int code);

    PlayOptions options_;
    std::ostream& errors_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<ScriptPlayer> script_;
    std::unique_ptr<SdlSystem> sdl_;
    std::unique_ptr<GameWindow> window_;
    std::unique_ptr<SceneRenderer> scene_renderer_;
    std::unique_ptr<UiRenderer> ui_renderer_;
    std::unique_ptr<GlyphAtlas> font_;
    std::unique_ptr<UiPainter> painter_;
    std::unique_ptr<AudioOutput> audio_;
    UiMesh ui_mesh_;
    UiScale scale_;
    PointerRouter pointers_;
    /// The mouse or the finger that feeds the engine's primary pointer while it is held.
    std::optional<std::int64_t> primary_;
    DriverControls controls_;
    ButtonShortcuts shortcuts_;
    GamepadFocus focus_;
    GamepadSet pads_;
    FrameStats stats_;
    StoreBanner store_banner_;
    bool overlay_ = false;
    int applied_look_ = 0;
    bool quit_ = false;
};

}  // namespace bw
