#include "entities/world.h"

World world;
