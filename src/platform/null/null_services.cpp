/*
 * Swaps the engine's renderer, audio, GUI, application and adverts for newly made headless ones,
 * whose ownership passes to the engine; the application shares the engine's log.
 */
#include "platform/null/null_services.h"

#include "platform/adverts/local_advert_provider.h"
#include "platform/app/desktop_application.h"
#include "platform/core/engine.h"

namespace tt {

void useNullDevices(Engine& engine) {
    engine.setRenderer(std::make_unique<NullRenderer>());
    engine.setAudio(std::make_unique<NullAudio>());
    engine.setGui(std::make_unique<NullGui>());
    engine.setApplication(std::make_unique<DesktopApplication>(engine.log(), false));
    engine.setAdverts(std::make_unique<LocalAdvertProvider>());
}

} // namespace tt
