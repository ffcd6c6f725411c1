#include "support/MainWindowDriver.h"
