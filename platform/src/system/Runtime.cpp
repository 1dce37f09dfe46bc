#include "plat/system/Runtime.h"

#include <atomic>
#include <mutex>

#include "plat/core/AutoreleasePool.h"
#include "plat/graph/Director.h"
#include "plat/graph/FrameCache.h"
#include "plat/graph/Scene.h"
#include "plat/graph/SpriteFrame.h"
#include "plat/graph/View.h"
#include "plat/input/KeyDispatcher.h"
#include "plat/input/TouchDispatcher.h"
#include "plat/media/AudioPlayer.h"
#include "plat/render/TextRaster.h"
#include "plat/render/Texture.h"
#include "plat/render/TextureCache.h"
#include "system/RuntimeParts.h"

namespace plat {

namespace {

// Read by the hosts' download workers when they log, so it is atomic.
std::atomic<Runtime*> currentRuntime{nullptr};

}  // namespace

Runtime::Current::Current(Runtime* runtime)
    : self(runtime), previous(currentRuntime.exchange(runtime)) {}

Runtime::Current::~Current() {
    Runtime* expected = self;
    currentRuntime.compare_exchange_strong(expected, previous);
}

Runtime::Runtime() : Runtime(ProcessWide{}) {
    // It starts with the handlers in use, so that a log installed around a game hears it.
    HostHandlers& before = hostHandlersInUse();
    {
        std::lock_guard<std::mutex> lock(before.mutex);
        host_->message = before.message;
        host_->log = before.log;
    }
    installedHost_ = true;
    previousHost_ = useHostHandlers(host_.get());
}

Runtime::Runtime(ProcessWide)
    : current_(this),
      clock_(std::make_unique<ClockSetting>()),
      host_(std::make_unique<HostHandlers>()),
      files_(std::make_unique<FileSettings>()),
      device_(std::make_unique<DeviceState>()),
      pool_(new AutoreleasePool()),
      audio_(new AudioPlayer()),
      textures_(new TextureCache()),
      frames_(new FrameCache()),
      keys_(new KeyDispatcher()),
      touches_(new TouchDispatcher()),
      view_(std::make_unique<View>()),
      director_(new Director()) {}

Runtime::~Runtime() {
    // The scenes end properly (onExit, cleanup) while everything they reach is still here;
    // the members then go in reverse order.
    director_->end();
    releaseTextFonts();
    if (installedHost_) useHostHandlers(previousHost_);
}

Runtime& Runtime::current() {
    if (Runtime* runtime = currentRuntime.load()) return *runtime;
    // Never ended: nodes released during process exit still reach it.
    static Runtime* process = new Runtime(ProcessWide{});
    return *process;
}

}  // namespace plat
