#include "runner/game_runner.h"

#ifdef TT_WITH_DEVICE
#if __has_include("platform/device/device_hooks.h")
#include "platform/device/device_hooks.h"
#define TT_HAVE_DEVICE_HOOKS 1
#endif
#endif

int main(int argc, char** argv) {
#ifdef TT_HAVE_DEVICE_HOOKS
    const tt::DeviceHooks hooks = tt::makeDeviceHooks();
    return tt::runGame(argc, argv, &hooks);
#else
    return tt::runGame(argc, argv);
#endif
}
