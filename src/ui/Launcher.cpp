#include "ui/Launcher.h"

namespace mirel {

Launcher::~Launcher() = default;

}  // namespace mirel
