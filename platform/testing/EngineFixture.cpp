#include "platform/testing/EngineFixture.h"
