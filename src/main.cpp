/*
 * Starts the game through runGame, with device hooks when built with TT_WITH_DEVICE, and returns
 * its result as the exit code.
 */
#include "runner/game_runner.h"

#ifdef TT_WITH_DEVICE
#include "platform/device/device_hooks.h"
#endif

int main(int argc, char** argv) {
#ifdef TT_WITH_DEVICE
    const tt::DeviceHooks hooks = tt::makeDeviceHooks();
    return tt::runGame(argc, argv, &hooks);
#else
    return tt::runGame(argc, argv);
#endif
}
