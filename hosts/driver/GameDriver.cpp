/*
 * Forwards CoreDriver calls to the game's C functions, turning strings into C strings and flags
 * into 0 or 1 and back. The object holds nothing but its settings; the running game lives behind
 * those functions, which take no handle, so two drivers at once would act on the same game. start
 * passes on the settings before it initialises the renderer, and the destructor ends the game.
 */
#include "CoreDriver.h"
#include "shell/HostEntries.h"

namespace driver {

namespace {

// Thin adapter onto the C entry points, as the Android host has.
class GameDriver : public CoreDriver {
public:
    // Takes its own copy, so the caller's settings need not outlive the call.
    explicit GameDriver(GameSettings settings) : settings_(std::move(settings)) {}
    // The game and everything it kept end with the driver; the platform stays the host's.
    ~GameDriver() override { tessarion_end_game(); }

    bool start(int width, int height, std::string& /*error*/) override {
        // An empty address is not passed on, which leaves the address from the build in force.
        if (!settings_.catalogueUrl.empty()) {
            tessarion_set_catalogue_url(settings_.catalogueUrl.c_str());
        }
        tessarion_set_environment(settings_.storageRoot.c_str(), settings_.packageName.c_str(),
                                  settings_.userId.c_str());
        tessarion_set_animations(settings_.animations ? 1 : 0);
        // Comes last so that the address, folders, user and animation choice are already set when
        // the game initialises. No result is checked: start returns true and leaves error
        // untouched.
        tessarion_renderer_init(width, height);
        return true;
    }
    void frame() override { tessarion_frame(); }
    void touchBegan(int id, float x, float y) override { tessarion_touch_began(id, x, y); }
    void touchMoved(int id, float x, float y) override { tessarion_touch_moved(id, x, y); }
    void touchEnded(int id, float x, float y) override { tessarion_touch_ended(id, x, y); }
    void touchCancelled(int id, float x, float y) override { tessarion_touch_cancelled(id, x, y); }
    void wheel(float x, float y, float steps) override { tessarion_wheel(x, y, steps); }
    // Any nonzero answer counts as consumed.
    bool keyDown(int key) override { return tessarion_key_down(key) != 0; }
    void enterBackground() override { tessarion_enter_background(); }
    void enterForeground() override { tessarion_enter_foreground(); }
    void surfaceRecreated(int width, int height) override {
        // The same entry point as in start, with only the new size; the settings are not sent
        // again.
        tessarion_renderer_init(width, height);
    }
    void downloadProgress(const std::string& url, int progress) override {
        tessarion_download_progress(url.c_str(), progress);
    }
    void downloadComplete(const std::string& url, bool success) override {
        tessarion_download_complete(url.c_str(), success ? 1 : 0);
    }
    void photosProgress(const std::string& name, int done, int total,
                        const std::string& file) override {
        tessarion_photos_progress(name.c_str(), done, total, file.c_str());
    }
    void photosAskReplace(const std::string& name) override {
        tessarion_photos_ask_replace(name.c_str());
    }
    void photosFinished(const std::string* record, const std::string& title,
                        const std::string& detail) override {
        // A missing record is passed as null and not as "", so the game can tell it from an empty
        // one.
        tessarion_photos_finished(record ? record->c_str() : nullptr, title.c_str(),
                                  detail.c_str());
    }
    bool showMessage(const std::string& title, const std::string& text) override {
        tessarion_show_message(title.c_str(), text.c_str());
        // Reports the message as shown without asking the game, so a host that tries this first
        // does not open its own box as well.
        return true;
    }
    void setResourcesPending(bool pending) override {
        tessarion_set_resources_pending(pending ? 1 : 0);
    }
    int pictureScale() const override { return tessarion_picture_scale(); }
    std::string selfStorageDir() const override { return tessarion_self_storage_dir(); }
    bool readFirstPlay(bool& firstPlay) const override {
        // Carries three answers: 1 is a first start, 0 is not, and a negative value means the
        // state is unknown. In that last case firstPlay is still set to false, so callers must
        // look at the return value before using it.
        const int flag = tessarion_first_play();
        firstPlay = flag == 1;
        return flag >= 0;
    }

private:
    GameSettings settings_;
};

}  // namespace

std::unique_ptr<CoreDriver> makeGameDriver(const GameSettings& settings) {
    // The settings are copied into the constructor's parameter and moved from there into the
    // driver. No game function is called until start.
    return std::make_unique<GameDriver>(settings);
}

}  // namespace driver
